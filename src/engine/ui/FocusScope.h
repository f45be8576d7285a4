#pragma once
// A panel's wishes for the keyboard, on the panel's own node: the controls
// that take the focus first when keys come to the panel (the first of them
// that can), and the button that Back (Escape or B) presses on a panel that
// has no back action of its own. Without one, a panel's first control in
// reading order takes the focus and Back presses nothing.

#include <vector>

#include "engine/ui/Button.h"

namespace engine {

class FocusScope : public Component {
public:
    std::vector<Handle<Node>> preferred;
    Handle<Button> cancelButton;

    void Reflect(FieldVisitor& v) override {
        v.Field("preferred", preferred);
        v.Field("cancelButton", cancelButton);
    }
};

}  // namespace engine
