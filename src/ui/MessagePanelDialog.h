#pragma once
// The desktop's "native" two-button dialog: the game's own common message
// panel as a confirmation, each button closing the panel before it runs the
// chosen action.

#include "platform/NativeDialog.h"

class MessagePanelDialog final : public platform::NativeDialog {
public:
    void Show(const std::string& title, const std::string& message, Choice positive,
              Choice negative) override;
};
