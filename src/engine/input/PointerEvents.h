#pragma once
// Pointer event data and the handler interfaces a component implements to
// receive pointer events from the event dispatcher (EventSystem).

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Node;

struct PointerEventData {
    int pointerId = 0;
    /// Screen pixels, origin top-left.
    Vector2 position{};
    Vector2 pressPosition{};
    Vector2 delta{};
    /// The handler node that received the press, and the one being dragged.
    Handle<Node> pointerPress;
    Handle<Node> pointerDrag;
    /// The node whose hit area was under the pointer at the press.
    Handle<Node> rawPointerPress;
    /// The node whose hit area is under the pointer now.
    Handle<Node> pointerCurrentRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    /// The pointer position in world space.
    Vector2 WorldPosition() const;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
