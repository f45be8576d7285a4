#pragma once
// A clickable control. Content binds clicks to handlers by name
// ({"target": "/Canvas/UI", "handler": "UIController.OnPlayButton"}); code
// subscribes to `onClick`. While pressed the target graphic is tinted. It
// takes the keyboard's focus while interactable, and Enter or A clicks it.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// One persistent click binding: a handler registered for a component type,
/// on the target node, called with an optional text argument.
struct ButtonBinding {
    Handle<Node> target;
    std::string handler;  // "ComponentType.Method"
    std::string argument;

    void Reflect(FieldVisitor& v) {
        v.Field("target", target);
        v.Field("handler", handler);
        v.Field("argument", argument);
    }
};

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IFocusable {
public:
    bool interactable = true;
    std::vector<ButtonBinding> bindings;
    Handle<Graphic> targetGraphic;
    Color pressedColor{0.85f, 0.85f, 0.85f, 1};
    /// Scale of the button's node while it is held down (1: unchanged).
    float pressedScale = 1.0f;

    Event<> onClick;

    void Reflect(FieldVisitor& v) override {
        v.Field("interactable", interactable);
        v.Field("onClick", bindings);
        v.Field("targetGraphic", targetGraphic);
        v.Field("pressedColor", pressedColor);
        v.Field("pressedScale", pressedScale);
    }

    bool IsInteractable() const;
    /// What a click does: code listeners first, then the content bindings in order.
    void Click();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    /// Interactable, active and enabled.
    bool CanFocus() const override;
    /// Its hit area's rectangle when it has one, else its node's.
    Rect FocusRect() const override;
    /// A click, when interactable.
    void OnSubmit() override;

protected:
    void OnDisable() override;

private:
    void SetPressed(bool pressed);
    bool pressed_ = false;
    Color normalColor_{};
    Vector2 normalScale_{1, 1};
};

}  // namespace engine
