#pragma once
// A tray slot as a control the keyboard's focus can rest on: it can take the
// focus while its piece can be picked, and Enter or A picks the piece (see
// KeyboardPlay). The slot is the ShapeContainer on the same node.

#include "engine/scene/Component.h"
#include "engine/ui/Focusable.h"

class KeyboardPlay;

class TraySlotFocus : public engine::Component, public engine::IFocusable {
public:
    engine::Handle<KeyboardPlay> keyboardPlay;

    void Reflect(engine::FieldVisitor& v) override;

    bool CanFocus() const override;
    /// The slot's plate.
    engine::Rect FocusRect() const override;
    void OnSubmit() override;

private:
    int Slot() const;
};
