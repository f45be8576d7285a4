/*
 * Lets the focus system use a tray slot by passing its questions and presses to KeyboardPlay,
 * under the index found for the ShapeContainer on this node.
 */
#include "core/TraySlotFocus.h"

#include "core/KeyboardPlay.h"
#include "core/ShapeContainer.h"
#include "engine/scene/Node.h"

void TraySlotFocus::Reflect(engine::FieldVisitor& v) {
    v.Field("keyboardPlay", keyboardPlay);
}

int TraySlotFocus::Slot() const {
    KeyboardPlay* play = keyboardPlay.Get();
    // Looked up on every call, so no stored index can go stale.
    return play ? play->SlotIndexOf(GetComponent<ShapeContainer>()) : -1;
}

bool TraySlotFocus::CanFocus() const {
    KeyboardPlay* play = keyboardPlay.Get();
    return IsActiveAndEnabled() && play && play->CanPick(Slot());
}

engine::Rect TraySlotFocus::FocusRect() const {
    return engine::WorldBounds(*GetNode(), GetTransform().GetRect());
}

void TraySlotFocus::OnSubmit() {
    if (KeyboardPlay* play = keyboardPlay.Get()) play->Pick(Slot());
}
