#pragma once
// Base of the tag components: while enabled they follow both theme events
// and paint their target with the current theme's colour or sprite for their
// tag, at once when the theme service is ready. The target defaults to the
// component of that kind on the same node.

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

class ThemeManager;

class ThemeTag : public engine::Component {
public:
    /// Paints now with the running theme service, when there is one that has initialised.
    void Repaint();

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void Paint(ThemeManager& theme) = 0;

private:
    engine::Event<std::string>::Subscription initialised_;
    engine::Event<std::string>::Subscription changed_;
};

/// The target handle, or the same node's component of its type.
template <class T>
T* TagTarget(engine::Handle<T>& target, const engine::Component& self) {
    if (!target) target = self.GetComponent<T>();
    return target.Get();
}
