#pragma once
// The settings panel: hides the options this build or this player cannot
// use (vibration when the build has none, the language list with a single
// language), opens the language list in its place, and leads to the privacy
// page and the support e-mail.

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <string>

class SettingsScreen : public engine::Component {
public:
    engine::Handle<engine::Node> vibrationToggleButton;
    engine::Handle<engine::Node> selectLanguageButton;
    engine::Handle<engine::Node> themeButton;
    engine::Handle<engine::Text> txtVersion;

    void Reflect(engine::FieldVisitor& v) override;

    void OnCloseButtonPressed();
    void OnSelectLanguageButtonPressed();
    void OnThemeButtonPressed();
    /// The feedback dialog, then the support e-mail.
    void OnSupportButtonPressed();
    void OnPrivacyPolicyButtonPressed();
    /// Opens the address 0.2 s later (the press feedback plays first).
    void NavigateToUrl(std::string url);

    static constexpr float kNavigateDelay = 0.2f;

protected:
    void Start() override;
};
