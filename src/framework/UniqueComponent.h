#pragma once
// Base of components that exist once per game screen and are reached through
// a global accessor (derive as `class X : public UniqueComponent<X>`). The
// first one created becomes the instance; later ones leave it alone. Unlike
// Singleton, nothing is found or created on demand: Instance() is null until
// the content has made one. Derived Awake overrides must call this one. `Base` is a
// component base of its own for a type that is also known through one.

#include "engine/scene/Component.h"

template <class T, class Base = engine::Component>
class UniqueComponent : public Base {
public:
    static T* Instance() { return instance_.Get(); }

protected:
    void Awake() override {
        if (!instance_) instance_ = static_cast<T*>(this);
    }
    bool IsTheInstance() const { return instance_.Get() == static_cast<const T*>(this); }

private:
    static inline engine::Handle<T> instance_;
};
