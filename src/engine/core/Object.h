#pragma once
// Base of everything the engine can destroy (nodes and components) and the
// generation-free handle that reads as null once its target is gone.
// A handle shares a small life record with its target; the target clears the
// record when it is destroyed, so handles never dangle.

#include <memory>
#include <string>

namespace engine {

class Object;
class TimeLine;

/// Shared between an object and every handle to it.
struct ObjectLife {
    Object* object = nullptr;
    /// The time its delayed calls and routines count; none: the frame's scaled time.
    std::shared_ptr<const TimeLine> timeLine;
};

class Object {
public:
    Object() : life_(std::make_shared<ObjectLife>(ObjectLife{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->object = nullptr; }

    /// True once the object has been destroyed (or its destruction has been
    /// carried out at the end of the frame); handles read null from then on.
    bool IsDestroyed() const { return life_->object == nullptr; }
    /// True between a Destroy() call and the end of that frame.
    bool IsPendingDestroy() const { return pendingDestroy_; }

    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

protected:
    friend class SceneGraph;
    void MarkPendingDestroy() { pendingDestroy_ = true; }
    /// Called by the engine when destruction is carried out; handles read null afterwards.
    void Invalidate() { life_->object = nullptr; }

private:
    std::shared_ptr<ObjectLife> life_;
    bool pendingDestroy_ = false;
};

/// Weak reference to a node or component. Copyable; compares by target.
/// Reads as null once the target is destroyed (never dangles).
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : life_(target ? target->Life() : nullptr) {}
    template <class U>
    requires std::is_base_of_v<T, U> Handle(const Handle<U>& other) : life_(other.RawLife()) {}

    T* Get() const {
        if (!life_ || !life_->object) return nullptr;
        return static_cast<T*>(life_->object);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// Compares targets; both null when both targets are gone.
    bool operator==(const Handle& o) const { return Raw() == o.Raw(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { life_.reset(); }

    const std::shared_ptr<ObjectLife>& RawLife() const { return life_; }

private:
    const Object* Raw() const { return life_ ? life_->object : nullptr; }

public:
private:
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
