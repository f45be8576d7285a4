#pragma once
// This game's application manager: the start-up of the framework with the
// game's main scene, its loading tips, its store page and the block game's
// three remotely configured values (the shape sets of normal, daily-challenge
// and adventure games).

#include "startup/ZoltGameManager.h"

class ZoltGameManager : public StandardModule::ZoltGameManager<ZoltGameManager> {
public:
    /// The game's page on its default store, the rating and the update link alike.
    static constexpr const char* kStorePage =
        "https://play.google.com/store/apps/details?id=com.orvane.tessivo";

    /// Registers this manager and the loading screen's components under their content names.
    static void Register();

protected:
    void Awake() override;
    void OnDestroy() override;
    Defaults SetUpFirebaseRemoteConfigDefaultValues() override;
    void SetConfigVariables() override;

private:
    /// The settings screen's notification switch gates the reminders.
    void ConnectNotificationSwitch();
    engine::Event<bool>::Subscription notificationSwitch_;
};
