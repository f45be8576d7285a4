#pragma once
// The consent-management service: whether the player must be asked for
// advertising consent, the consent form, the privacy options and whether ads
// may be requested. The answer is kept where ad and analytics code of any
// vendor reads it, the standard IAB TCF preference keys. A phone port puts
// its vendor's service behind this interface; the desktop one shows the
// game's own consent panel. Callbacks may arrive on any thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// What the service reported instead of doing what it was asked.
struct FormError {
    int errorCode = 0;
    std::string message;
};

/// Test settings of the consent service: a forced geography for listed test devices.
struct ConsentDebugSettings {
    /// 0 not set, 1 inside the EEA, 2 outside it, 3 a regulated US state, 4 elsewhere.
    int debugGeography = 0;
    std::vector<std::string> testDeviceHashedIds;
};

enum class PrivacyOptionsRequirementStatus { Unknown, Required, NotRequired };

const char* ToString(PrivacyOptionsRequirementStatus status);

class ConsentInformation {
public:
    using Done = std::function<void(std::optional<FormError>)>;
    virtual ~ConsentInformation() = default;

    /// Finds out whether consent is needed; `done` gets an error or none.
    virtual void Update(const ConsentDebugSettings& debug, Done done) = 0;
    /// Shows the consent form when the last Update found it needed; `dismissed` runs
    /// when it is gone (at once when it was not needed).
    virtual void LoadAndShowConsentFormIfRequired(Done dismissed) = 0;
    virtual bool CanRequestAds() const = 0;
    virtual PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const = 0;
    /// Shows the form again so the player can change the answer.
    virtual void ShowPrivacyOptionsForm(Done dismissed) = 0;
    /// The game's own consent panel reports the player's answer (a service with a form
    /// of its own ignores this); `language` is the code of the panel's language.
    virtual void OnFormAnswered(bool /*accepted*/, const std::string& /*language*/) {}

    /// The installed service; null until the application installs one.
    static std::shared_ptr<ConsentInformation> Current();
    static void Install(std::shared_ptr<ConsentInformation> service);
};

}  // namespace platform
