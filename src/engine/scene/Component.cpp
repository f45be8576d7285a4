/*
 * Passes a component's requests on to the objects that carry them out: enabling goes to the scene
 * graph, delayed calls and routines to the scheduler of the current application. The component
 * keeps no list of its timers or routines; they are registered under its Life() object, and
 * cancelling or querying hands the scheduler that same pointer. Name and transform are read from
 * the owning node, so the component must be attached before either is used.
 */
#include "engine/scene/Component.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneGraph.h"
#include "engine/schedule/Scheduler.h"

namespace engine {

RectTransform& Component::GetTransform() const {
    return node_->transform;
}

const std::string& Component::Name() const {
    return node_->name;
}

std::string_view Component::TypeName() const {
    return type_ ? std::string_view(type_->name) : "Component";
}

void Component::SetEnabled(bool enabled) {
    SceneGraph::Get().SetEnabled(this, enabled);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && node_ && node_->ActiveInHierarchy() && !IsDestroyed();
}

// The flag starts out true, so a type that does not override this hook clears it on the first
// call; an override that calls the base version clears it too.
void Component::Update() {
    ticksUpdate_ = false;
}

void Component::LateUpdate() {
    ticksLateUpdate_ = false;
}

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
    Application::Current().GetScheduler().Invoke(Life(), std::move(name), delay, std::move(fn));
}

void Component::InvokeRepeating(std::string name, float delay, float rate,
                                std::function<void()> fn) {
    Application::Current().GetScheduler().InvokeRepeating(Life(), std::move(name), delay, rate,
                                                          std::move(fn));
}

// Does nothing when no application is current, since there is then no scheduler to ask.
void Component::CancelInvoke() {
    if (Application::HasCurrent()) Application::Current().GetScheduler().CancelInvoke(Life().get());
}

void Component::CancelInvoke(std::string_view name) {
    Application::Current().GetScheduler().CancelInvoke(Life().get(), name);
}

bool Component::IsInvoking() const {
    return Application::Current().GetScheduler().IsInvoking(Life().get());
}

bool Component::IsInvoking(std::string_view name) const {
    return Application::Current().GetScheduler().IsInvoking(Life().get(), name);
}

void Component::FollowTimeLine(std::shared_ptr<const TimeLine> line) {
    Life()->timeLine = std::move(line);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!IsActiveAndEnabled()) {
        Log::Warningf("[Engine] Coroutine couldn't be started because '{}' ({}) is inactive",
                      Name(), TypeName());
        return {};
    }
    return Application::Current().GetScheduler().Start(Life(), std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    // An empty handle, as a refused StartCoroutine returns, is ignored.
    if (handle) Application::Current().GetScheduler().Stop(handle.id);
}

void Component::StopAllCoroutines() {
    if (Application::HasCurrent()) Application::Current().GetScheduler().StopAll(Life().get());
}

}  // namespace engine
