/*
 * Turns a frame's raw events into calls on the handlers of scene nodes. Process takes the events
 * in order: pointer events go to Press, Move or Release, key and button presses to the focus
 * navigator. The three pointer methods share one record per pointer id in pointers_: Press fills
 * it and picks the press and drag targets, Move may turn the press into a drag, Release takes the
 * record out and finishes it. A move or release without a record is ignored, so a press has to
 * come first.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/HitArea.h"
#include "engine/scene/Node.h"
#include "engine/ui/Camera.h"
#include "engine/ui/FocusNavigator.h"

namespace engine {
namespace {

std::vector<Handle<EventSystem>>& EnabledSystems() {
    static std::vector<Handle<EventSystem>> systems;
    return systems;
}

template <class H>
Node* HandlerNode(Node* from) {
    // A node whose only H handler is disabled is passed over, so the event climbs to the next
    // ancestor that can take it.
    for (Node* n = from; n; n = n->Parent()) {
        for (auto& c : n->Components()) {
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return n;
        }
    }
    return nullptr;
}

/// Calls `fn` on every active handler of type H on the node.
template <class H, class F>
bool Execute(Node* node, F&& fn) {
    if (!node) return false;
    // The targets are collected first because a handler may add or remove components, which would
    // upset a loop over the node's own list.
    std::vector<Handle<Component>> targets;
    for (auto& c : node->Components()) {
        if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
    }
    for (auto& t : targets) {
        Component* c = t.Get();
        if (!c) continue;
        try {
            fn(*dynamic_cast<H*>(c));
        } catch (const std::exception& ex) {
            Log::Errorf("[EventSystem] handler on '{}' threw: {}", node->name, ex.what());
        }
    }
    return !targets.empty();
}

}  // namespace

Vector2 PointerEventData::WorldPosition() const {
    return Camera::ScreenToWorldPoint(position);
}

EventSystem* EventSystem::current() {
    auto& list = EnabledSystems();
    std::erase_if(list, [](const Handle<EventSystem>& h) { return !h; });
    return list.empty() ? nullptr : list.front().Get();
}

void EventSystem::OnEnable() {
    EnabledSystems().push_back(Handle<EventSystem>(this));
}

void EventSystem::OnDisable() {
    std::erase_if(EnabledSystems(),
                  [this](const Handle<EventSystem>& h) { return !h || h.Get() == this; });
    // The later release of a pointer held now finds no record, so its target gets no up, click or
    // end-drag.
    pointers_.clear();
}

Node* EventSystem::ProbeNode(Vector2 screen) const {
    HitArea* hit = HitArea::Probe(Camera::ScreenToWorldPoint(screen), raycastMask);
    return hit ? hit->GetNode() : nullptr;
}

void EventSystem::Process(const std::vector<InputEvent>& events) {
    for (const auto& e : events) {
        // A handler may disable the dispatcher (the input gate): stop at once.
        if (!IsActiveAndEnabled()) return;
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                Press(e);
                break;
            case InputEvent::Type::PointerMove:
                Move(e);
                break;
            case InputEvent::Type::PointerUp:
                Release(e);
                break;
            case InputEvent::Type::KeyDown:
            case InputEvent::Type::ButtonDown:
                if (FocusNavigator* navigator = FocusNavigator::current()) navigator->HandleKey(e);
                break;
            default:
                break;
        }
    }
}

void EventSystem::Press(const InputEvent& e) {
    PointerEventData& d = pointers_[e.pointerId];
    // A second press with the same id starts over, without an up for the earlier target.
    d = PointerEventData{};
    d.pointerId = e.pointerId;
    d.position = d.pressPosition = e.position;
    Node* hit = ProbeNode(e.position);
    d.rawPointerPress = hit;
    d.pointerCurrentRaycast = hit;
    d.eligibleForClick = true;
    // The nearest press handler wins; without one the nearest click handler becomes the target, so
    // a node that only takes clicks can still match at release.
    Node* press = HandlerNode<IPointerDownHandler>(hit);
    if (press)
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    else
        press = HandlerNode<IPointerClickHandler>(hit);
    d.pointerPress = press;
    d.pointerDrag = HandlerNode<IDragHandler>(hit);
}

void EventSystem::Move(const InputEvent& e) {
    auto it = pointers_.find(e.pointerId);
    if (it == pointers_.end()) return;  // hovering without a press
    PointerEventData& d = it->second;
    d.delta = e.position - d.position;
    d.position = e.position;
    d.pointerCurrentRaycast = ProbeNode(e.position);
    Node* drag = d.pointerDrag.Get();
    if (!drag) return;
    // Distance counts from the press, not from the last move: with a threshold of 10, a press at x
    // 100 moved to 104 and 108 is no drag yet, at 110 it is.
    if (!d.dragging && Vector2::Distance(d.pressPosition, e.position) >= pixelDragThreshold) {
        // A press target other than the drag target gets its up now and is forgotten, so the
        // release sends it nothing more.
        if (d.pointerPress.Get() != drag) {
            Execute<IPointerUpHandler>(d.pointerPress.Get(),
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.pointerPress.Reset();
            d.rawPointerPress.Reset();
        }
        d.eligibleForClick = false;
        d.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    if (d.dragging && (drag = d.pointerDrag.Get())) {
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
    }
}

void EventSystem::Release(const InputEvent& e) {
    auto it = pointers_.find(e.pointerId);
    if (it == pointers_.end()) return;
    // Handlers get a copy with the record already erased, so clearing pointers_ in OnDisable does
    // not touch it.
    PointerEventData d = it->second;
    pointers_.erase(it);
    d.delta = e.position - d.position;
    d.position = e.position;
    Node* hit = ProbeNode(e.position);
    d.pointerCurrentRaycast = hit;
    Node* press = d.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    Node* clickTarget = HandlerNode<IPointerClickHandler>(hit);
    // A click needs press and release to find the same node, still there after its up handler, and
    // no drag in between.
    if (press && press == d.pointerPress.Get() && clickTarget == press && d.eligibleForClick) {
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.dragging) {
        Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
}

}  // namespace engine
