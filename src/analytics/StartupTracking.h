#pragma once
// How long the start-up takes: the application manager marks its milestones
// here (start, remote configuration, attribution, consent, main scene), and
// once all of them are reached the launch report goes to the analytics
// service, once per run. Every mark is the engine's real time less the time
// spent in the background, so a player who switched away is not counted as
// waiting; the wall time since the start is kept beside it for the logs (a
// headless run steps its engine clock).

#include <chrono>
#include <functional>
#include <optional>

#include "analytics/PlayerStat.h"

namespace StandardModule {

/// One milestone of the start-up.
struct StartupMark {
    bool reached = false;
    double engineSeconds = 0;  ///< adjusted engine time (background excluded)
    double wallSeconds = 0;    ///< wall time since BeginStartup
};

class StartupTracking {
public:
    using Mark = StartupMark;

    static void BeginStartup();
    static void FirebaseStart();
    static void FirebaseComplete(bool success);
    static void KochavaStart();
    static void KochavaComplete();
    static void UMPConsentComplete();
    /// The main scene is entered; logs both times.
    static void EndStartup(bool offline);
    /// Sends the launch report unless it was sent in this run.
    static void SendEvent(bool offline);

    /// Every frame: sends the report once every milestone has been reached.
    static void Tick();
    /// The application lost (false) or regained (true) the focus.
    static void OnFocusChanged(bool focused);

    static const Mark& SceneLoaded() { return sceneLoaded_; }
    static bool FirebaseSuccess() { return firebaseSuccess_; }
    static bool OfflineStartup() { return offlineStartup_; }
    static bool EventSent() { return eventSent_; }
    static int BackgroundCount() { return backgroundCount_; }
    static double TotalTimeBackgrounded() { return totalTimeBackgrounded; }
    /// The report as sent in this run; none before.
    static const std::optional<PlayerStat>& LastReport() { return lastReport_; }

    /// The figures the report needs from the network service and the device, filled by
    /// the layer that knows them; without it they read as "nothing known".
    struct Environment {
        int networkErrorCode = 0;
        bool coldStart = true;
        bool ipv6 = false, ipv4 = false;
        std::string networkUtc;  ///< "MM/dd/yyyy HH:mm:ss"
        int networkType = 0;
    };
    static inline std::function<Environment()> ReportEnvironment;

    static inline double totalTimeBackgrounded = 0;

private:
    static double AdjustedNow();
    static Mark Now();
    static inline std::chrono::steady_clock::time_point begun_{};
    static inline Mark startTime_, endTime_, firebaseStart_, firebaseEnd_, kochavaStart_,
        kochavaEnd_, ump_, sceneLoaded_;
    static inline bool firebaseSuccess_ = false, offlineStartup_ = false, eventSent_ = false,
                       fbComplete_ = false, kcComplete_ = false, umpComplete_ = false;
    static inline int backgroundCount_ = 0;
    static inline double lastBackgroundTime_ = 0;
    static inline bool inBackground_ = false;
    static inline std::optional<PlayerStat> lastReport_;
};

}  // namespace StandardModule
