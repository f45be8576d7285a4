#pragma once
// How long the start-up takes: the application manager marks its milestones
// here (start, remote configuration, attribution, consent, main scene). Each
// mark keeps the engine time and the wall time since the start, so a
// headless run, whose engine clock is stepped, still tells how long a
// player would have waited. The launch report that sends these figures comes
// with the backend posts.

#include <chrono>

namespace StandardModule {

/// One milestone of the start-up.
struct StartupMark {
    bool reached = false;
    double engineSeconds = 0;  ///< engine real time since start-up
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

    static const Mark& SceneLoaded() { return sceneLoaded_; }
    static bool FirebaseSuccess() { return firebaseSuccess_; }
    static bool OfflineStartup() { return offlineStartup_; }

private:
    static Mark Now();
    static inline std::chrono::steady_clock::time_point begun_{};
    static inline Mark firebaseStart_, firebaseEnd_, kochavaStart_, kochavaEnd_, ump_, sceneLoaded_;
    static inline bool firebaseSuccess_ = false, offlineStartup_ = false;
};

}  // namespace StandardModule
