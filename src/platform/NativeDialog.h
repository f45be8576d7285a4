#pragma once
// The platform's own two-button dialog (a phone shows its system alert). The
// desktop has none: the shell installs one drawn with the game's own dialog
// panel. Without an installed dialog a request is logged and no button runs.

#include <functional>
#include <memory>
#include <string>

namespace platform {

class NativeDialog {
public:
    struct Choice {
        std::string label;
        /// Runs after the dialog is gone; may be empty.
        std::function<void()> onChosen;
    };

    virtual ~NativeDialog() = default;
    virtual void Show(const std::string& title, const std::string& message, Choice positive,
                      Choice negative) = 0;
    /// A dialog with one button (an alert). By default the two-button form with no
    /// second button.
    virtual void ShowOne(const std::string& title, const std::string& message, Choice button) {
        Show(title, message, std::move(button), {});
    }

    /// Shows through the installed dialog; false (logged) when none is installed.
    static bool ShowTwoButtons(const std::string& title, const std::string& message,
                               Choice positive, Choice negative);
    /// The one-button form through the installed dialog; false (logged) as above.
    static bool ShowOneButton(const std::string& title, const std::string& message, Choice button);
    /// Replaces the dialog; null removes it.
    static void Install(std::unique_ptr<NativeDialog> dialog);
};

}  // namespace platform
