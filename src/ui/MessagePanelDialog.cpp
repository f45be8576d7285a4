/*
 * Builds the native dialog from CommonDialogueInfo, wrapping each choice's action in CloseThen.
 */
#include "ui/MessagePanelDialog.h"

#include "core/UIExtentions.h"
#include "ui/CommonDialogueInfo.h"
#include "ui/UIController.h"

namespace {

// Closing comes first so that an action which opens the same panel again is not hidden afterwards.
// An empty action just closes; without a UIController the action still runs.
CommonDialogueInfo::Action CloseThen(std::function<void()> chosen) {
    return [chosen = std::move(chosen)] {
        if (UIController* ui = UIController::ExistingInstance())
            UIExtentions::Deactivate(ui->commonMessageScreen.Get());
        if (chosen) chosen();
    };
}

}  // namespace

void MessagePanelDialog::Show(const std::string& title, const std::string& message, Choice positive,
                              Choice negative) {
    CommonDialogueInfo()
        .SetMessageType(CommonDialogueMessageType::Confirmation)
        .SetTitle(title)
        .SetMessage(message)
        .SetPositiveButtomText(positive.label)
        .SetNegativeButtonText(negative.label)
        .SetOnPositiveButtonClickListener(CloseThen(std::move(positive.onChosen)))
        .SetOnNegativeButtonClickListener(CloseThen(std::move(negative.onChosen)))
        .Show();
}
