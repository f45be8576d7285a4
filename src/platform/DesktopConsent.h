#pragma once
// The desktop's consent service. Whether the player must be asked comes from
// the remote value "ConsentFormRequired" (a test geography inside the EEA or
// a regulated US state asks too); a player who has answered is not asked
// again. The form is the game's own consent panel, shown by the presenter the
// shell installs; the answer is stored in the IAB TCF preference keys, and
// "ConsentRequired" = 1 marks that the player was asked (the settings then
// offer the data settings again). Ads may be requested once consent is not
// needed or the player has answered, either way.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ConsentInformation.h"

namespace platform {

class DesktopConsent final : public ConsentInformation {
public:
    /// Shows the consent panel, which reports the answer through OnFormAnswered.
    using Presenter = std::function<void()>;

    struct Options {
        /// The consent platform's registered id and version, written into the answer.
        int cmpId = 0;
        int cmpVersion = 1;
        int vendorListVersion = 1;
        /// Global vendor list ids of the ad partners the answer covers.
        std::vector<int> vendorIds = {755};
        /// Purposes 1..10 of the framework: all of them, or none.
        int purposeCount = 10;
    };

    static constexpr const char* kRequiredRemoteKey = "ConsentFormRequired";
    static constexpr const char* kAskedPrefKey = "ConsentRequired";

    DesktopConsent();
    explicit DesktopConsent(Options options);

    void Update(const ConsentDebugSettings& debug, Done done) override;
    void LoadAndShowConsentFormIfRequired(Done dismissed) override;
    bool CanRequestAds() const override;
    platform::PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override;
    void ShowPrivacyOptionsForm(Done dismissed) override;
    /// Stores the answer and ends the form that is showing, if any.
    void OnFormAnswered(bool accepted, const std::string& language) override;

    /// Installed by the shell; without one the form reports an error.
    static void SetPresenter(Presenter presenter);
    /// Whether a stored answer exists (the TC string is there).
    static bool HasStoredAnswer();
    /// Stores an answer given now in `language` (two letters).
    void StoreAnswer(bool accepted, const std::string& language) const;

private:
    void Present(Done dismissed);

    /// Whether consent rules apply to this player: the debug geography, else the remote value.
    bool Applies() const;

    Options options_;
    bool updated_ = false;
    int debugGeography_ = 0;
    std::mutex mutex_;
    Done pending_;  ///< the form's dismissal, until the player answers
};

}  // namespace platform
