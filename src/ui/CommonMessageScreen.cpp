/*
 * Fills the shared dialog panel from a record and routes its buttons to the record's callbacks.
 * SetDialogueInfo overwrites the texts, callbacks and button visibility left by the previous
 * dialog. A later press passes the shell's input gate and then runs the stored callback, if there
 * is one.
 */
#include "ui/CommonMessageScreen.h"

#include "core/UIExtentions.h"
#include "localization/orvane/LocalizedText.h"
#include "profile/ShellInput.h"

namespace {

// A text the scene does not supply is skipped. The tagged component stays disabled afterwards, so
// from then on the label shows only what is written here.
void SetText(engine::Text* text, const std::string& value) {
    if (!text) return;
    // A label that carries a tag would put its own text back on a language change.
    if (auto* localized = text->GetComponent<Orvane::Localization::LocalizedText>())
        localized->SetEnabled(false);
    text->text = value;
}

void Show(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

void CommonMessageScreen::Reflect(engine::FieldVisitor& v) {
    v.Field("txtTitle", txtTitle);
    v.Field("txtDescription", txtDescription);
    v.Field("btnConfirm", btnConfirm);
    v.Field("btnPositive", btnPositive);
    v.Field("btnNegative", btnNegative);
    v.Field("btnConfirmText", btnConfirmText);
    v.Field("btnPositiveText", btnPositiveText);
    v.Field("btnNegativeText", btnNegativeText);
}

void CommonMessageScreen::SetDialogueInfo(const CommonDialogueInfo& info) {
    SetText(txtTitle.Get(), info.GetTitle());
    SetText(txtDescription.Get(), info.GetMessage());
    // Copied even when empty, so a callback from an earlier dialog cannot run for this one.
    OnPositiveButtonPressedAction = info.GetOnPositiveButtonClickListener();
    OnNegativeButtonPressedAction = info.GetOnNegativeButtonClickListener();
    OnConfirmButtonPressedAction = info.GetOnConfirmButtonClickListener();
    // A button without a callback keeps the label it already had.
    if (OnPositiveButtonPressedAction) SetText(btnPositiveText.Get(), info.GetPositiveButtonText());
    if (OnNegativeButtonPressedAction) SetText(btnNegativeText.Get(), info.GetNegativeButtonText());
    if (OnConfirmButtonPressedAction) SetText(btnConfirmText.Get(), info.GetConfirmButtonText());
    // Visibility follows the message type alone, so a button without a callback can still be
    // shown.
    const bool confirmation = info.GetMessageType() == CommonDialogueMessageType::Confirmation;
    Show(btnPositive.Get(), confirmation);
    Show(btnNegative.Get(), confirmation);
    Show(btnConfirm.Get(), !confirmation);
}

// The gate is asked before the callback is looked at, so a refused press does nothing. The test is
// needed because calling an empty std::function throws.
void CommonMessageScreen::Run(const CommonDialogueInfo::Action& action) {
    if (!ShellInput::PassPress()) return;
    if (action) action();
}

void CommonMessageScreen::OnPositiveButtonPressed() {
    Run(OnPositiveButtonPressedAction);
}
void CommonMessageScreen::OnNegativeButtonPressed() {
    Run(OnNegativeButtonPressedAction);
}
void CommonMessageScreen::OnConfirmButtonPressed() {
    Run(OnConfirmButtonPressedAction);
}
// Closes the panel without running a callback, so the caller is not told.
void CommonMessageScreen::OnCloseButtonPressed() {
    if (ShellInput::PassPress()) UIExtentions::Deactivate(GetNode());
}
