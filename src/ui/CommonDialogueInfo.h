#pragma once
// What the common message panel shows: a title, a message and either one
// confirm button (Info) or a positive/negative pair (Confirmation), each with
// its label and callback. The default labels are the player's language's
// "OK", "Yes" and "No".

#include <functional>
#include <string>

enum class CommonDialogueMessageType { Info = 0, Confirmation = 1 };

class CommonDialogueInfo {
public:
    using Action = std::function<void()>;

    CommonDialogueInfo();

    CommonDialogueInfo& SetTitle(std::string v);
    CommonDialogueInfo& SetMessage(std::string v);
    CommonDialogueInfo& SetMessageType(CommonDialogueMessageType v);
    CommonDialogueInfo& SetConfirmButtonText(std::string v);
    CommonDialogueInfo& SetPositiveButtomText(std::string v);
    CommonDialogueInfo& SetNegativeButtonText(std::string v);
    CommonDialogueInfo& SetOnConfirmButtonClickListener(Action a);
    CommonDialogueInfo& SetOnPositiveButtonClickListener(Action a);
    CommonDialogueInfo& SetOnNegativeButtonClickListener(Action a);

    const std::string& GetTitle() const { return title; }
    const std::string& GetMessage() const { return message; }
    CommonDialogueMessageType GetMessageType() const { return messageType; }
    const std::string& GetConfirmButtonText() const { return txtConfirmButtonText; }
    const std::string& GetPositiveButtonText() const { return txtPositiveButtonText; }
    const std::string& GetNegativeButtonText() const { return txtNegativeButtonText; }
    const Action& GetOnConfirmButtonClickListener() const { return onConfirmButtonPressedAction; }
    const Action& GetOnPositiveButtonClickListener() const { return onPositiveButtonPressedAction; }
    const Action& GetOnNegativeButtonClickListener() const { return onNegativeButtonPressedAction; }

    /// Shows the record on the common message panel (pushed on the screen stack).
    void Show() const;

    /// The player's language's text of a tag, or `fallback` when the tag is missing.
    static std::string Localized(const char* tag, const char* fallback);

private:
    CommonDialogueMessageType messageType = CommonDialogueMessageType::Info;
    std::string title, message;
    std::string txtConfirmButtonText, txtPositiveButtonText, txtNegativeButtonText;
    Action onPositiveButtonPressedAction, onNegativeButtonPressedAction,
        onConfirmButtonPressedAction;
};
