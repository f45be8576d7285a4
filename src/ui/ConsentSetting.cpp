#include "ui/ConsentSetting.h"

#include "core/UIExtentions.h"
#include "framework/InputManager.h"
#include "localization/orvane/LocalizationManager.h"
#include "platform/ConsentInformation.h"
#include "platform/UrlOpener.h"
#include "profile/ProfileManager.h"
#include "profile/ShellInput.h"

void ConsentSetting::OnPrivacyOptionsButtonPressed() {
    if (!ShellInput::PassPress()) return;
    ProfileManager* profile = ProfileManager::Instance();
    if (!profile) return;
    // No consent form exists on this platform: the privacy policy page is where the player
    // reads and manages what is collected. The opener refuses anything but web and mail links.
    // The opener names a refused or failed address in the log itself.
    platform::UrlOpener::Current()->OpenUrl(profile->GetAppSettings().privacyPolicyURL);
}

void ConsentSetting::OnCloseButtonPressed() {
    if (ShellInput::PassPress()) UIExtentions::Deactivate(GetNode());
}

void ConsentSetting::Answer(bool accepted) {
    if (InputManager::ExistingInstance() && !ShellInput::PassPress()) return;
    using Orvane::Localization::LocalizationManager;
    const LocalizationManager* l = LocalizationManager::ExistingInstance();
    const std::string language =
        l && l->currentLanaguage ? l->currentLanaguage->languageCode : std::string("EN");
    if (const auto consent = platform::ConsentInformation::Current())
        consent->OnFormAnswered(accepted, language);
    UIExtentions::Deactivate(GetNode());
}
