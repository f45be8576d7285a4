#include "analytics/StartupTracking.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace StandardModule {

StartupTracking::Mark StartupTracking::Now() {
    const auto wall = std::chrono::steady_clock::now() - begun_;
    return {true, engine::Time::realtimeSinceStartup(),
            std::chrono::duration<double>(wall).count()};
}

void StartupTracking::BeginStartup() {
    begun_ = std::chrono::steady_clock::now();
    firebaseStart_ = firebaseEnd_ = kochavaStart_ = kochavaEnd_ = ump_ = sceneLoaded_ = {};
    firebaseSuccess_ = offlineStartup_ = false;
}

void StartupTracking::FirebaseStart() {
    firebaseStart_ = Now();
}

void StartupTracking::FirebaseComplete(bool success) {
    engine::Log::Info("Startup tracking - Firebase complete");
    firebaseEnd_ = Now();
    firebaseSuccess_ = success;
}

void StartupTracking::KochavaStart() {
    kochavaStart_ = Now();
}

void StartupTracking::KochavaComplete() {
    engine::Log::Info("Startup tracking - Kochava complete");
    kochavaEnd_ = Now();
}

void StartupTracking::UMPConsentComplete() {
    engine::Log::Info("Startup tracking - UMPConsent complete");
    ump_ = Now();
}

void StartupTracking::EndStartup(bool offline) {
    engine::Log::Info("Startup tracking - Scene load complete");
    offlineStartup_ = offline;
    sceneLoaded_ = Now();
    engine::Log::Info(fmt::format(
        "[StartupTracking] main scene entered at {:.3f} s engine time, {:.3f} s wall time{}",
        sceneLoaded_.engineSeconds, sceneLoaded_.wallSeconds, offline ? " (offline)" : ""));
}

}  // namespace StandardModule
