#pragma once
// Base of every behaviour attached to a node. The engine calls its hooks at
// fixed moments; the order is part of the engine's contract and is tested:
//
//   Awake       once, when its node first becomes active in the hierarchy
//               (or when it is added to an active node). Parents before children.
//   OnEnable    right after Awake, and whenever the component becomes active
//               and enabled again. Parents before children.
//   Start       once, at the beginning of the first frame's update phase in
//               which the component is active and enabled, before its first Update.
//   Update      every frame, while active and enabled (only for types that override it).
//   LateUpdate  every frame after timers and routines (only for types that override it).
//   OnDisable   when it stops being active and enabled, including before
//               destruction. Children before parents.
//   OnDestroy   when its destruction is carried out at the end of the frame,
//               for components that were awoken. Children before parents.
//   OnApplicationPause / OnApplicationFocus / OnApplicationQuit
//               for active and enabled components, in creation order.
//
// Within one node, components are called in the order they were added
// (disable and destroy in reverse order). Frame order: see Application.h.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/schedule/Routine.h"

namespace engine {

class Node;
class RectTransform;
struct ComponentType;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    Node* GetNode() const { return node_; }
    RectTransform& GetTransform() const;
    /// Name of the node (components share their node's name).
    const std::string& Name() const;
    const ComponentType& Type() const { return *type_; }
    std::string_view TypeName() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and its node active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    /// Lists the serialisable fields once (content loading, Instantiate, dumps).
    virtual void Reflect(FieldVisitor&) {}

    // Named delayed calls in scaled time; they end with this component's destruction.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    /// Counts the seconds of this component's delayed calls and routines on `line` from now on
    /// (null: the frame's scaled time again); calls already scheduled keep their clock.
    void FollowTimeLine(std::shared_ptr<const TimeLine> line);

    /// Starts a timed routine owned by this component; refused (logged, no
    /// handle) while the component is not active and enabled.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// The base versions mark the type as not ticking; overriding opts in.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneGraph;
    friend class Node;

    Node* node_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool live_ = false;  // OnEnable called and OnDisable not yet
    bool ticksUpdate_ = true;
    bool ticksLateUpdate_ = true;
};

}  // namespace engine

#include "engine/scene/Node.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return node_ ? node_->GetComponent<T>() : nullptr;
}
}  // namespace engine
