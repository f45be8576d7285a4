#pragma once
// The shared dialog panel: shows a CommonDialogueInfo and runs its callbacks
// from its buttons. It never hides itself on a button press: the callbacks
// decide (the close button and the back key hide it without a callback).

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/CommonDialogueInfo.h"

class CommonMessageScreen : public engine::Component {
public:
    engine::Handle<engine::Text> txtTitle, txtDescription;
    engine::Handle<engine::Node> btnConfirm, btnPositive, btnNegative;
    engine::Handle<engine::Text> btnConfirmText, btnPositiveText, btnNegativeText;
    CommonDialogueInfo::Action OnPositiveButtonPressedAction, OnNegativeButtonPressedAction,
        OnConfirmButtonPressedAction;

    void Reflect(engine::FieldVisitor& v) override;

    void SetDialogueInfo(const CommonDialogueInfo& info);
    void OnPositiveButtonPressed();
    void OnNegativeButtonPressed();
    void OnConfirmButtonPressed();
    void OnCloseButtonPressed();

private:
    static void Run(const CommonDialogueInfo::Action& action);
};
