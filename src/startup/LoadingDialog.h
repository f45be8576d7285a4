#pragma once
// The loading screen's own alert: a title, a message and one button over the
// loading screen, standing in for the platform's native dialog until the main
// scene's shell installs its own. It installs itself as the native dialog when
// it wakes; the two-button form shows its positive button only.

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "platform/NativeDialog.h"

class LoadingDialog : public engine::Component {
public:
    engine::Handle<engine::Node> panel;
    engine::Handle<engine::Text> title, message, buttonLabel;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("panel", panel);
        v.Field("title", title);
        v.Field("message", message);
        v.Field("buttonLabel", buttonLabel);
    }

    void Show(const std::string& titleText, const std::string& messageText,
              platform::NativeDialog::Choice button);
    /// Hides the dialog, then runs the button's action.
    void OnButtonPressed();

protected:
    void Awake() override;

private:
    std::function<void()> chosen_;
};
