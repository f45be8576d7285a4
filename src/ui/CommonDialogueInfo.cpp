/*
 * Collects the contents of a dialog through chained setters and hands them to the shared message
 * panel. Construction fills in the three button labels in the current language, so a caller sets
 * only what differs. Show finds the panel through the UI controller, activates it and passes the
 * record over.
 */
#include "ui/CommonDialogueInfo.h"

#include "core/UIExtentions.h"
#include "engine/core/Log.h"
#include "localization/orvane/LocalizationManager.h"
#include "ui/CommonMessageScreen.h"
#include "ui/UIController.h"

CommonDialogueInfo::CommonDialogueInfo()
    : txtConfirmButtonText(Localized("txtOk", "OK")),
      txtPositiveButtonText(Localized("txtYes", "Yes")),
      txtNegativeButtonText(Localized("txtNo", "No")) {}

// Looks the text up once and returns a copy, so a record built before a language change keeps its
// old labels. The fallback serves both a missing manager and a missing tag.
std::string CommonDialogueInfo::Localized(const char* tag, const char* fallback) {
    using Orvane::Localization::LocalizationManager;
    if (LocalizationManager* l = LocalizationManager::ExistingInstance()) {
        if (auto text = l->GetTextWithTag(tag)) return *text;
    }
    return fallback;
}

// The setters return the record itself, so calls can be chained and end in Show().
CommonDialogueInfo& CommonDialogueInfo::SetTitle(std::string v) {
    title = std::move(v);
    return *this;
}
CommonDialogueInfo& CommonDialogueInfo::SetMessage(std::string v) {
    message = std::move(v);
    return *this;
}
// Decides which buttons appear, whichever callbacks are set: one confirm button for Info, the
// default, or the positive and negative pair for Confirmation.
CommonDialogueInfo& CommonDialogueInfo::SetMessageType(CommonDialogueMessageType v) {
    messageType = v;
    return *this;
}
CommonDialogueInfo& CommonDialogueInfo::SetConfirmButtonText(std::string v) {
    txtConfirmButtonText = std::move(v);
    return *this;
}
CommonDialogueInfo& CommonDialogueInfo::SetPositiveButtomText(std::string v) {
    txtPositiveButtonText = std::move(v);
    return *this;
}
CommonDialogueInfo& CommonDialogueInfo::SetNegativeButtonText(std::string v) {
    txtNegativeButtonText = std::move(v);
    return *this;
}
// A callback also brings its label along: the panel applies a button's text only when that button
// has a callback.
CommonDialogueInfo& CommonDialogueInfo::SetOnConfirmButtonClickListener(Action a) {
    onConfirmButtonPressedAction = std::move(a);
    return *this;
}
CommonDialogueInfo& CommonDialogueInfo::SetOnPositiveButtonClickListener(Action a) {
    onPositiveButtonPressedAction = std::move(a);
    return *this;
}
CommonDialogueInfo& CommonDialogueInfo::SetOnNegativeButtonClickListener(Action a) {
    onNegativeButtonPressedAction = std::move(a);
    return *this;
}

// A missing controller, panel node or screen component ends in one log entry and no dialog. The
// panel copies texts and callbacks, so the record may be a temporary.
void CommonDialogueInfo::Show() const {
    UIController* ui = UIController::ExistingInstance();
    engine::Node* panel = ui ? ui->commonMessageScreen.Get() : nullptr;
    CommonMessageScreen* screen = panel ? panel->GetComponent<CommonMessageScreen>() : nullptr;
    if (!screen) {
        engine::Log::Error("[UIController] no common message panel in the scene");
        return;
    }
    UIExtentions::Activate(panel, true);
    screen->SetDialogueInfo(*this);
}
