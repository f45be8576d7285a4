/*
 * Turns pointer and focus events into a pressed look and into clicks. A pointer press only changes
 * scale and tint, and release or disabling puts them back; a pointer click or a keyboard submit
 * reaches Click while the button is interactable. Click raises the event, then resolves each
 * binding by name.
 */
#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/input/HitArea.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::Interactable(GetNode());
}

void Button::Click() {
    onClick.Raise();
    for (const auto& b : bindings) {
        // The last dot splits the name: "UIController.OnPlayButton" gives dot = 12, so type
        // "UIController" and method "OnPlayButton".
        const auto dot = b.handler.rfind('.');
        Node* target = b.target.Get();
        if (!target || dot == std::string::npos) {
            Log::Errorf("[Button] '{}': binding \"{}\" has no target or no handler", Name(),
                        b.handler);
            continue;
        }
        const std::string typeName = b.handler.substr(0, dot);
        const std::string method = b.handler.substr(dot + 1);
        const ComponentType* type = ComponentRegistry::Get().Find(typeName);
        // The empty iterator stands in when the type is unknown; the !type test below
        // short-circuits before it is compared.
        auto it = type ? type->handlers.find(method) : decltype(type->handlers.end()){};
        if (!type || it == type->handlers.end()) {
            Log::Errorf("[Button] '{}': no handler \"{}\" is registered", Name(), b.handler);
            continue;
        }
        Component* receiver = nullptr;
        // Types are compared by address, and with several matches the last component in the list
        // receives the call.
        for (auto& c : target->Components()) {
            if (&c->Type() == type) receiver = c.get();
        }
        if (!receiver) {
            Log::Errorf("[Button] '{}': target {} has no {}", Name(), target->Path(), typeName);
            continue;
        }
        try {
            it->second(*receiver, b.argument);
        } catch (const std::exception& ex) {
            Log::Errorf("[Button] '{}': handler \"{}\" threw: {}", Name(), b.handler, ex.what());
        }
    }
}

void Button::SetPressed(bool pressed) {
    // A second press would save the tinted colour as the normal one, and a release without a press
    // would write back a look that was not saved.
    if (pressed == pressed_) return;
    pressed_ = pressed;
    if (pressedScale != 1.0f) {
        RectTransform& t = GetTransform();
        if (pressed) normalScale_ = t.LocalScale();
        t.SetLocalScale(pressed ? normalScale_ * pressedScale : normalScale_);
    }
    if (Graphic* g = targetGraphic.Get()) {
        if (pressed) {
            normalColor_ = g->color;
            g->color = {normalColor_.r * pressedColor.r, normalColor_.g * pressedColor.g,
                        normalColor_.b * pressedColor.b, normalColor_.a * pressedColor.a};
        } else {
            g->color = normalColor_;
        }
    }
}

void Button::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) SetPressed(true);
}

// Not gated by IsInteractable, so a button switched off while held still gets its look back.
void Button::OnPointerUp(PointerEventData&) {
    SetPressed(false);
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Click();
}

bool Button::CanFocus() const {
    return IsActiveAndEnabled() && IsInteractable();
}

Rect Button::FocusRect() const {
    const HitArea* hit = GetComponent<HitArea>();
    return WorldBounds(*GetNode(), hit ? hit->LocalRect() : GetTransform().GetRect());
}

void Button::OnSubmit() {
    if (IsInteractable()) Click();
}

void Button::OnDisable() {
    SetPressed(false);
}

}  // namespace engine
