#pragma once
// Turns the achievements' locally computed progress into progress reports to the platform's
// game service (sign-in, load, report, show) and feeds completed ones to the quest-reward
// book-keeping. Static: the achievements and the component whose routine runs the check are
// bound by the application manager (Bind), and by tests.
//
// The check runs on the host's engine time: one second between two reports, so a long list
// never floods the service. Service answers are queued to the main thread before they touch
// any state here.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "achievements/ZoltAchievement.h"
#include "engine/core/Object.h"
#include "engine/schedule/Routine.h"

namespace engine {
class Component;
}

namespace StandardModules::Social_Platform_Plugin::Scripts {

class AchievementManager {
public:
    static constexpr const char* kSignInDialogTemplate = "templates/SocialSigninMessage.json";
    static constexpr const char* kSignInText =
        "Sign in to Google Play Games in Settings > Google > Play Games to allow achievements!";

    static inline bool authCalled = false;
    /// Enables the diagnostic log lines.
    static inline bool debug = false;
    /// Achievement id → the last progress known to the service, in percent.
    static inline std::map<std::string, double> AchievementProgress;
    static inline bool isCheckingAchievements = false;
    static inline bool shouldCheckAgain = false;
    static inline bool failedAuthThisSession = false;
    /// Replaces the default analytics event of a completion when set.
    static inline std::function<void(const ZoltAchievement&)> AchievementTrackingDelegate;

    /// The achievements and the component that runs the check; a later bind replaces both.
    static void Bind(engine::Component* host, std::vector<ZoltAchievement>* achievements);
    /// Drops the binding if `host` holds it (the host is going away).
    static void Unbind(const engine::Component* host);
    /// Forgets every answer and flag of this run (a new run, or a test's fresh start).
    static void Reset();

    /// Starts a sign-in unless one was attempted this run; on success loads the states.
    static void SignIn();
    static bool IsSignedIn();
    static void LoadAchievementStatus();
    static void CheckAchievementUnlock();
    static void ReportProgressCallback(const ZoltAchievement& achievement, bool success);
    static void ReportAchievementEvent(const ZoltAchievement& achievement);
    static double GetCachedProgress(const ZoltAchievement& achievement);
    static void SetCachedProgress(const ZoltAchievement& achievement, double progress);
    static void OnAchievementButtonPressed();
    static bool AuthAttempted() { return authCalled; }

    /// The bound list (empty when none is bound).
    static const std::vector<ZoltAchievement>& Achievements();

private:
    static engine::Routine CheckRoutine();
    static engine::Routine RunPass();
    static void ShowSignInDialog();
    static void ShowAchievementList();
    static void OnSignInAnswer(bool success, bool fromButton);
    static const ZoltAchievement* Find(const std::string& id);

    static inline engine::Handle<engine::Component> host_;
    static inline std::vector<ZoltAchievement>* achievements_ = nullptr;
};

}  // namespace StandardModules::Social_Platform_Plugin::Scripts
