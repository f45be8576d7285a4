// The application manager's consent stage, forced update, store links,
// rating prompt and privacy options.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "analytics/StartupTracking.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefCounter.h"
#include "engine/time/Time.h"
#include "framework/MainThreadDispatcher.h"
#include "persistence/FrameworkPrefKeys.h"
#include "persistence/ZoltPrefs.h"
#include "platform/DeviceInfo.h"
#include "platform/NativeDialog.h"
#include "platform/UrlOpener.h"
#include "services/NetworkSettings.h"
#include "startup/StoreLinks.h"
#include "startup/ZoltGameManagerBase.h"

namespace StandardModule {
namespace {

// Turns the JSON text of test device ids into a list. Text that does not parse, or parses to
// something other than an array, gives an empty list, and array entries that are not strings are
// skipped: ["a", 3, "b"] gives a and b.
std::vector<std::string> DeviceIds(const std::string& json) {
    std::vector<std::string> ids;
    // The last argument turns parse exceptions off. Bad text then yields a discarded value, which
    // fails the array test below.
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (!parsed.is_array()) return ids;
    for (const auto& id : parsed)
        if (id.is_string()) ids.push_back(id.get<std::string>());
    return ids;
}

// The separator goes in front of a part once there is some output, so a single part stays bare and
// a and b become "a, b".
std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

}  // namespace

// ---- consent ----

void ZoltGameManagerBase::RequestConsentInfo() {
    platform::ConsentDebugSettings debug;
    debug.debugGeography = ZoltPrefs::GetInt(FrameworkPrefKeys::DebugUMPGeography,
                                             FrameworkPrefKeys::DebugUMPGeographyDefault);
    // The stored list wins over the member, which only serves as the fallback. SetConfigVariables
    // writes this preference, so a list delivered remotely in one run is already here when a later
    // run asks for consent early.
    const std::string ids = engine::PlayerPrefs::GetString(
        FrameworkPrefKeys::UMPDebugModeDeviceIdentifiers, UMPDebugModeDeviceIdentifiers);
    debug.testDeviceHashedIds = DeviceIds(ids);
    engine::Log::Info("Using UMPDebugModeDeviceIdentifiers = " + ids);
    engine::Log::Info(
        fmt::format("UMP Consent Debug Settings: DebugGeography: {0}, TestDeviceHashedIDs: {1}",
                    debug.debugGeography, Joined(debug.testDeviceHashedIds)));
    const auto consent = platform::ConsentInformation::Current();
    // A missing service is passed on as an ordinary error, so it takes the same road through
    // ConsentRoutine and the start moves on to the version check instead of staying in the consent
    // stage.
    if (!consent) {
        OnConsentInfoUpdated(platform::FormError{1, "no consent service is installed"});
        return;
    }
    // The callback only queues the answer for the main thread. The manager is looked up when the
    // queued step runs, not captured here, so an answer that arrives after the manager is gone is
    // dropped.
    consent->Update(debug, [](std::optional<platform::FormError> error) {
        MainThreadDispatcher::Enqueue([error] {
            if (ZoltGameManagerBase* manager = Current()) manager->OnConsentInfoUpdated(error);
        });
    });
}

// The answer may arrive before the start has reached the consent stage, so it is handed to a
// routine that can wait. The error is passed by value and lives in the routine across that wait.
void ZoltGameManagerBase::OnConsentInfoUpdated(std::optional<platform::FormError> error) {
    StartCoroutine(ConsentRoutine(std::move(error)));
}

engine::Routine ZoltGameManagerBase::ConsentRoutine(std::optional<platform::FormError> error) {
    // Holds an early answer back until its turn. Without this wait, the stage changes below could
    // jump over stages that are still running.
    co_await engine::WaitUntil{[this] { return _currentStage == LoadingStage::Ump; }};
    engine::Log::Info("UMP Stage reached - Continuing with UMP flow");
    // With an error there is no form to show and no dismissal to wait for, so the stage has to be
    // moved on here.
    if (error) {
        engine::Log::Warning(fmt::format("UMP Consent Error code: {0}, message: {1}",
                                         error->errorCode, error->message));
        SetLoadingStage(LoadingStage::VersionCheck);
        co_return;
    }
    const auto consent = platform::ConsentInformation::Current();
    // The routine ends after this call while the stage stays at Ump. It is OnConsentFormDismissed,
    // queued by this callback, that lets the start continue.
    consent->LoadAndShowConsentFormIfRequired([](std::optional<platform::FormError> formError) {
        MainThreadDispatcher::Enqueue([formError] {
            if (ZoltGameManagerBase* manager = Current())
                manager->OnConsentFormDismissed(formError);
        });
    });
}

// Closes the consent stage whatever the outcome: the stage moves on and the tracking event is sent
// before the error is looked at, so a form that failed to load does not hold up the start.
void ZoltGameManagerBase::OnConsentFormDismissed(std::optional<platform::FormError> error) {
    SetLoadingStage(LoadingStage::VersionCheck);
    StartupTracking::UMPConsentComplete();
    if (error) {
        engine::Log::Warning(
            fmt::format("Failed to load consent form. Error code: {0}, message: {1}",
                        error->errorCode, error->message));
        return;
    }
    const auto consent = platform::ConsentInformation::Current();
    // Both branches only log. A missing service ends in the error branch together with a refused
    // ad request.
    if (consent && consent->CanRequestAds())
        engine::Log::Info(
            "[ZoltGameManager] ads may be requested; no mobile ads SDK in this build");
    else
        engine::Log::Error(
            "UMP ConsentInformation CanRequestAds failed - Not sure what to do here since I never "
            "got this case in testing");
}

// ---- forced update ----

bool ZoltGameManagerBase::CheckIfNewVersionAvailable(const std::string& currentVersion,
                                                     double minimumVersion) {
    return StoreLinks::CheckIfNewVersionAvailable(currentVersion, minimumVersion);
}

// Pauses the game and shows the update dialog. askedToUpdate keeps a second dialog from opening
// while one is up; the button undoes the pause, clears the flag and opens the store page.
void ZoltGameManagerBase::CheckForForceUpdateLatestGameVersion() {
    if (askedToUpdate) return;
    engine::Time::timeScale = 0;
    askedToUpdate = true;
    const std::string help = StandardModules::DeviceInfo::NetworkSettings::Current().updateHelpUrl;
    const std::string title = Localized("txtUpdateRequired", "Update required");
    const std::string store = GetStoreName();
    // An empty tag means the store has no text key of its own, and its plain name is then put into
    // the message.
    const std::string storeTag = StoreLinks::NameTag(store);
    // The format text can come from a translation, so it is checked only at run time: {0} is the
    // store, {1} the help address. A translation that uses {2} would make fmt throw.
    const std::string message =
        fmt::format(fmt::runtime(Localized(
                        "txtUpdateMessage",
                        "This version of the game is no longer supported. Please visit {0} to "
                        "update it. Need help? {1}")),
                    storeTag.empty() ? store : Localized(storeTag.c_str(), store.c_str()), help);
    platform::NativeDialog::ShowOneButton(
        title, message, {Localized("txtUpdate", "Update"), [this] {
                             engine::Time::timeScale = 1;
                             askedToUpdate = false;
                             platform::UrlOpener::Current()->OpenUrl(GetUpdateGameLink());
                             // The start stays here: the dialog comes back until the update.
                             RecheckStage();
                         }});
}

// ---- store links ----

std::string ZoltGameManagerBase::GetStoreName() const {
    // The installer package reported by the device decides the store, and with it the page links
    // and the wording of the update dialog.
    return StoreLinks::GetStoreName(platform::DeviceInfo::Current().InstallerPackage());
}

// A configured link wins over the one built from store and application id. With gameRatingLink
// empty or equal to the built link, the built one is returned; if they differ, the mismatch is
// logged and the configured one is returned.
std::string ZoltGameManagerBase::GetGameRatingLink() {
    const std::string store = GetStoreName();
    const std::string built =
        StoreLinks::PageLink(store, platform::DeviceInfo::Current().ApplicationIdentifier());
    if (built.empty() && store != "Apple App Store")
        engine::Log::Warning("Unknown store name: " + store);
    if (!gameRatingLink.empty() && gameRatingLink != built) {
        engine::Log::Error("New GetGameRatingLink() got " + built +
                           " which is different than hardcoded " + gameRatingLink +
                           ". Returning hardcoded " + gameRatingLink + " instead.");
        return gameRatingLink;
    }
    return built;
}

// Follows the same precedence as GetGameRatingLink, but updateGameLink has no row in RemoteFields,
// so the remote read does not change it.
std::string ZoltGameManagerBase::GetUpdateGameLink() {
    const std::string built = StoreLinks::PageLink(
        GetStoreName(), platform::DeviceInfo::Current().ApplicationIdentifier());
    if (!updateGameLink.empty() && updateGameLink != built) {
        engine::Log::Error("New GetUpdateGameLink() got " + built +
                           " which is different than hardcoded " + updateGameLink +
                           ". Returning hardcoded " + updateGameLink + " instead.");
        return updateGameLink;
    }
    return built;
}

// ---- rating ----

void ZoltGameManagerBase::ShowRatePopup(engine::Node* parent) {
    // A null parent asks for the store's own review popup. A parent asks for the game's panel,
    // with the store request as the fallback if no panel is found.
    engine::Log::Info(fmt::format("Spawning Rate Popup. Real popup? {0}", parent == nullptr));
    // Counted before either popup is tried, so an attempt that shows nothing still raises the
    // count.
    if (rateReminder)
        rateReminder->SetRatePopupCount(
            engine::PrefCounter::Add(rateReminder->RatePopupCount(), 1));
    if (parent) {
        if (ShowGameRatingPanel(parent)) return;
        engine::Log::Warning("Tried to spawn fake review popup, but it was not found");
    }
    engine::Log::Info("Requesting a real Google Review popup...");
    if (rateReminder) rateReminder->AskLater();
    // The desktop has no in-app review service: the request fails as it would without one.
    engine::Log::Warning("Error spawning real Google Review popup: NoReviewService");
}

// ---- privacy ----

void ZoltGameManagerBase::OpenPrivacy(const std::string& url) {
    const auto consent = platform::ConsentInformation::Current();
    // Without a service the status is Unknown, which leads to the default policy dialog. The
    // Required branch can therefore use consent without another null check.
    const auto status = consent ? consent->GetPrivacyOptionsRequirementStatus()
                                : platform::PrivacyOptionsRequirementStatus::Unknown;
    engine::Log::Error(std::string("Checking status : ") + platform::ToString(status));
    if (status == platform::PrivacyOptionsRequirementStatus::Required) {
        // The form answers after this method has returned, so the callback keeps its own copy of
        // the address. Success needs no follow-up; an error falls back to the default dialog on
        // the main thread.
        consent->ShowPrivacyOptionsForm([url](std::optional<platform::FormError> error) {
            if (!error) return;
            MainThreadDispatcher::Enqueue([url, message = error->message] {
                engine::Log::Warning("Error showing privacy options form with error: " + message);
                if (ZoltGameManagerBase* manager = Current())
                    manager->ShowDefaultPrivacyPolicy(url);
            });
        });
        return;
    }
    ShowDefaultPrivacyPolicy(url);
}

void ZoltGameManagerBase::ShowDefaultPrivacyPolicy(const std::string& url) {
    // An empty address means the configured policy page. The result is copied, because the button
    // uses it after this method has returned.
    const std::string address =
        url.empty() ? StandardModules::DeviceInfo::NetworkSettings::Current().privacyPolicyUrl
                    : url;
    platform::NativeDialog::ShowTwoButtons(
        "Privacy Policy",
        "Continue to view Privacy Policy?\n\nTap 'Privacy Policy' to launch the Browser app and "
        "view.",
        {"Privacy Policy", [address] { platform::UrlOpener::Current()->OpenUrl(address); }},
        {"Cancel", {}});
}

}  // namespace StandardModule
