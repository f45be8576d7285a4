/*
 * Decides whether the player must be asked for ad consent, has the installed presenter show the
 * form and stores the answer in the preferences. Update must run first: until then ads are refused
 * and the form is skipped. Present parks the caller's callback, and OnFormAnswered later saves the
 * answer and then calls it. The stored consent string is what counts as an answer, so the decision
 * survives a restart.
 */
#include "platform/DesktopConsent.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/DeviceClock.h"
#include "platform/RemoteConfigService.h"
#include "platform/Replaceable.h"
#include "platform/TcfConsentRecord.h"

namespace platform {
namespace {

using PresenterSlot = InstalledService<DesktopConsent::Presenter>;

// Without an installed configuration service the answer is false, so consent is then not required.
bool RemoteRequiresConsent() {
    const std::shared_ptr<RemoteConfigService> config = RemoteConfigService::Current();
    return config && config->GetValue(DesktopConsent::kRequiredRemoteKey).BooleanValue();
}

}  // namespace

const char* ToString(PrivacyOptionsRequirementStatus status) {
    switch (status) {
        case PrivacyOptionsRequirementStatus::Unknown:
            return "UNKNOWN";
        case PrivacyOptionsRequirementStatus::Required:
            return "REQUIRED";
        case PrivacyOptionsRequirementStatus::NotRequired:
            return "NOT_REQUIRED";
    }
    return "?";
}

DesktopConsent::DesktopConsent() : DesktopConsent(Options{}) {}

DesktopConsent::DesktopConsent(Options options) : options_(std::move(options)) {}

void DesktopConsent::Update(const ConsentDebugSettings& debug, Done done) {
    // What the remote configuration says is read when the form is due, at the consent
    // stage, after the configuration of this run is known.
    debugGeography_ = debug.debugGeography;
    updated_ = true;
    if (done) done(std::nullopt);
}

// A debug geography of 1 to 4 overrides the remote value; anything else, including the initial 0,
// falls through to it. The value is read afresh on each call, so the result can change once the
// configuration arrives.
bool DesktopConsent::Applies() const {
    if (debugGeography_ == 1 || debugGeography_ == 3) return true;
    if (debugGeography_ == 2 || debugGeography_ == 4) return false;
    return RemoteRequiresConsent();
}

void DesktopConsent::LoadAndShowConsentFormIfRequired(Done dismissed) {
    // Not having to ask counts as success: the callback gets no error and runs before this method
    // returns.
    if (!updated_ || !Applies() || HasStoredAnswer()) {
        if (dismissed) dismissed(std::nullopt);
        return;
    }
    Present(std::move(dismissed));
}

// A refusal is a stored answer too, so it also allows requests; the stored record carries the
// choice.
bool DesktopConsent::CanRequestAds() const {
    return updated_ && (!Applies() || HasStoredAnswer());
}

PrivacyOptionsRequirementStatus DesktopConsent::GetPrivacyOptionsRequirementStatus() const {
    if (!updated_) return PrivacyOptionsRequirementStatus::Unknown;
    return Applies() ? PrivacyOptionsRequirementStatus::Required
                     : PrivacyOptionsRequirementStatus::NotRequired;
}

// Skips the checks for a stored answer and for whether the rules apply, so that a player can
// change an earlier choice.
void DesktopConsent::ShowPrivacyOptionsForm(Done dismissed) {
    Present(std::move(dismissed));
}

void DesktopConsent::SetPresenter(Presenter presenter) {
    // An empty function is stored as null, so the null check in Present covers it as well.
    PresenterSlot::Set(presenter ? std::make_shared<Presenter>(std::move(presenter)) : nullptr);
}

bool DesktopConsent::HasStoredAnswer() {
    return !engine::PlayerPrefs::GetString("IABTCF_TCString").empty();
}

void DesktopConsent::StoreAnswer(bool accepted, const std::string& language) const {
    TcfConsentRecord record;
    const auto now = DeviceClock::Current()->UtcNow() - platform::UnixEpoch;
    // The record counts tenths of a second since 1970: 1,500 ms becomes 15.
    record.createdDeciseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count() / 100;
    record.cmpId = options_.cmpId;
    record.cmpVersion = options_.cmpVersion;
    record.vendorListVersion = options_.vendorListVersion;
    record.consentLanguage = language;
    // One flag per purpose, all equal: with the default count of 10, accepting gives ten true
    // values and declining ten false ones.
    record.purposes.assign(static_cast<std::size_t>(options_.purposeCount), accepted);
    record.vendorIds = options_.vendorIds;
    record.vendorsConsented = accepted;
    for (const auto& [key, value] : record.Keys()) {
        if (const int* n = std::get_if<int>(&value))
            engine::PlayerPrefs::SetInt(key, *n);
        else
            engine::PlayerPrefs::SetString(key, std::get<std::string>(value));
    }
    // Set for a refusal as well, since it records that the player was asked, not what was
    // answered.
    engine::PlayerPrefs::SetInt(kAskedPrefKey, 1);
    engine::PlayerPrefs::Save();
}

void DesktopConsent::Present(Done dismissed) {
    const std::shared_ptr<Presenter> presenter = PresenterSlot::Get();
    if (!presenter) {
        if (dismissed) dismissed(FormError{2, "this build has no consent form to show"});
        return;
    }
    {
        // Stored before the presenter runs, because the panel may answer at once. The lock ends
        // with this block, as OnFormAnswered takes the same non-recursive mutex.
        std::lock_guard lock(mutex_);
        pending_ = std::move(dismissed);
    }
    (*presenter)();
}

void DesktopConsent::OnFormAnswered(bool accepted, const std::string& language) {
    engine::Log::Info(std::string("[Consent] the player ") + (accepted ? "accepted" : "declined") +
                      " personalised ads");
    // Saved before the callback runs, so that a CanRequestAds call from inside it already sees the
    // answer.
    StoreAnswer(accepted, language);
    Done dismissed;
    {
        std::lock_guard lock(mutex_);
        dismissed = std::move(pending_);
        // A moved-from std::function has an unspecified state; clearing it keeps a second answer
        // from calling the old callback again.
        pending_ = nullptr;
    }
    // Called outside the lock, so the callback may open the form again without deadlock.
    if (dismissed) dismissed(std::nullopt);
}

}  // namespace platform
