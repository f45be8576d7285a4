#pragma once
// The settings panel: hides the options this build or this player cannot
// use (vibration when the build has none, the language list with a single
// language, the data settings unless the player's consent was asked for),
// opens the language list in its place, and leads to the privacy page, the
// data-settings popup and the support e-mail.

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <string>

class SettingsScreen : public engine::Component {
public:
    engine::Handle<engine::Node> dataSettingsOption;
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
    /// Queues the data-settings popup behind any popup already waiting.
    void OnDataSettingsButtonPressed();
    /// Opens the address 0.2 s later (the press feedback plays first).
    void NavigateToUrl(std::string url);

    static constexpr float kNavigateDelay = 0.2f;
    /// Set (non-zero) once the player was asked for consent: only then are there data
    /// settings to show.
    static constexpr const char* kConsentRequiredKey = "ConsentRequired";

protected:
    void Start() override;
};
