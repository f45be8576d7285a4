/*
 * Routes native dialog requests to the loading screen's own panel. Awake installs an adapter that
 * forwards each request to Show, which fills the texts, keeps the button's action and reveals the
 * panel; OnButtonPressed hides it and runs that action.
 */
#include "startup/LoadingDialog.h"

namespace {

class LoadingScreenNativeDialog final : public platform::NativeDialog {
public:
    explicit LoadingScreenNativeDialog(LoadingDialog* dialog) : dialog_(dialog) {}
    void Show(const std::string& title, const std::string& message, Choice positive,
              Choice /*negative*/) override {
        ShowOne(title, message, std::move(positive));
    }
    void ShowOne(const std::string& title, const std::string& message, Choice button) override {
        // The adapter holds a handle, not an owning pointer; once it yields null, requests are
        // dropped and their action never runs.
        if (LoadingDialog* dialog = dialog_.Get()) dialog->Show(title, message, std::move(button));
    }

private:
    engine::Handle<LoadingDialog> dialog_;
};

}  // namespace

void LoadingDialog::Awake() {
    platform::NativeDialog::Install(std::make_unique<LoadingScreenNativeDialog>(this));
}

void LoadingDialog::Show(const std::string& titleText, const std::string& messageText,
                         platform::NativeDialog::Choice button) {
    if (engine::Text* t = title.Get()) t->text = titleText;
    if (engine::Text* m = message.Get()) m->text = messageText;
    if (engine::Text* b = buttonLabel.Get()) b->text = button.label;
    chosen_ = std::move(button.onChosen);
    if (engine::Node* p = panel.Get()) p->SetActive(true);
}

void LoadingDialog::OnButtonPressed() {
    // Hiding comes first, so an action that opens another dialog doesn't have it hidden again.
    if (engine::Node* p = panel.Get()) p->SetActive(false);
    // Moving the action into a local keeps it alive while it runs, even if it calls Show and
    // replaces chosen_. An empty action just closes the panel.
    if (auto chosen = std::move(chosen_)) chosen();
}
