/*
 * Decides which settings options are visible and routes each button to its screen, dialog or web
 * page. Start sets the visibility, and nothing else in the class revisits it, so later changes to
 * consent or languages do not show on a running panel. Every button handler asks
 * ShellInput::PassPress first and does nothing when refused.
 */
#include "ui/SettingsScreen.h"

#include <algorithm>

#include "core/UIExtentions.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Node.h"
#include "localization/orvane/LocalizationManager.h"
#include "platform/DeviceInfo.h"
#include "platform/UrlOpener.h"
#include "profile/ProfileManager.h"
#include "profile/ShellInput.h"
#include "ui/SupportFeedback.h"
#include "ui/UIController.h"

namespace {

// Counts enabled languages only, skipping null entries. Five entries with one enabled give 1,
// which hides the button, as does a missing manager or disabled localization.
bool SeveralLanguages() {
    using Orvane::Localization::LocalizationManager;
    LocalizationManager* l = LocalizationManager::ExistingInstance();
    if (!l || !l->isLocalizationSupported) return false;
    const auto enabled =
        std::count_if(l->allLocalizedLanaguages.begin(), l->allLocalizedLanaguages.end(),
                      [](const auto& lang) { return lang && lang->isLanguageEnabled; });
    return enabled > 1;
}

void Show(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

void SettingsScreen::Reflect(engine::FieldVisitor& v) {
    v.Field("dataSettingsOption", dataSettingsOption);
    v.Field("vibrationToggleButton", vibrationToggleButton);
    v.Field("selectLanguageButton", selectLanguageButton);
    v.Field("themeButton", themeButton);
    v.Field("txtVersion", txtVersion);
}

void SettingsScreen::Start() {
    // An absent key reads as 0, so the option stays hidden until a non-zero value has been stored.
    Show(dataSettingsOption.Get(), engine::PlayerPrefs::GetInt(kConsentRequiredKey, 0) != 0);
    ProfileManager* profile = ProfileManager::Instance();
    Show(vibrationToggleButton.Get(), profile && profile->GetAppSettings().enableVibrations);
    Show(selectLanguageButton.Get(), SeveralLanguages());
    UIController* ui = UIController::ExistingInstance();
    // The button appears only when the UIController has a theme screen to open.
    Show(themeButton.Get(), ui && ui->selectThemeScreen);
    if (engine::Text* version = txtVersion.Get())
        version->text = "Version : " + platform::DeviceInfo::Current().ApplicationVersion();
}

void SettingsScreen::OnCloseButtonPressed() {
    if (ShellInput::PassPress()) UIExtentions::Deactivate(GetNode());
}

void SettingsScreen::OnSelectLanguageButtonPressed() {
    if (!ShellInput::PassPress()) return;
    UIController* ui = UIController::ExistingInstance();
    // The language screen takes this panel's place: it is activated first, then the panel closes,
    // even when there is no UIController. The theme button, by contrast, leaves the panel open.
    if (ui) UIExtentions::Activate(ui->lanagueSelectionScreen.Get(), true);
    UIExtentions::Deactivate(GetNode());
}

void SettingsScreen::OnThemeButtonPressed() {
    if (!ShellInput::PassPress()) return;
    if (UIController* ui = UIController::ExistingInstance())
        UIExtentions::Activate(ui->selectThemeScreen.Get(), true);
}

void SettingsScreen::OnSupportButtonPressed() {
    if (ShellInput::PassPress()) SupportFeedback::Ask();
}

void SettingsScreen::OnPrivacyPolicyButtonPressed() {
    if (!ShellInput::PassPress()) return;
    if (ProfileManager* profile = ProfileManager::Instance())
        NavigateToUrl(profile->GetAppSettings().privacyPolicyURL);
}

void SettingsScreen::OnDataSettingsButtonPressed() {
    if (!ShellInput::PassPress()) return;
    // ExistingInstance may return null, in which case the accepted press has no further effect.
    if (UIController* ui = UIController::ExistingInstance()) ui->ShowConsentDialogue();
}

void SettingsScreen::NavigateToUrl(std::string url) {
    // The address is moved into the callback because the parameter is gone by the time the delay
    // ends.
    Invoke("NavigateToUrl", kNavigateDelay,
           [url = std::move(url)] { platform::UrlOpener::Current()->OpenUrl(url); });
}
