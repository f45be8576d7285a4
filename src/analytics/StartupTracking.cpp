/*
 * Collects start-up milestones as static marks and turns them into a single launch report.
 * BeginStartup clears the state, the milestones may then complete in any order, and Tick, polled
 * per frame, sends once remote configuration, attribution, consent and the main scene have all
 * been marked. OnFocusChanged gathers the background time that each mark subtracts, so intervals
 * between marks count foreground time.
 */
#include "analytics/StartupTracking.h"

#include <fmt/format.h>

#include "analytics/CMPDataAccess.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"

namespace StandardModule {

// A background period still running isn't subtracted yet; OnFocusChanged adds it on return. After
// 8 s in the background, engine time 25 s reads as 17 s.
double StartupTracking::AdjustedNow() {
    return engine::Time::realtimeSinceStartup() - totalTimeBackgrounded;
}

StartupTracking::Mark StartupTracking::Now() {
    const auto wall = std::chrono::steady_clock::now() - begun_;
    return {true, AdjustedNow(), std::chrono::duration<double>(wall).count()};
}

void StartupTracking::BeginStartup() {
    begun_ = std::chrono::steady_clock::now();
    totalTimeBackgrounded = 0;
    backgroundCount_ = 0;
    inBackground_ = false;
    endTime_ = firebaseStart_ = firebaseEnd_ = kochavaStart_ = kochavaEnd_ = ump_ =
        sceneLoaded_ = {};
    firebaseSuccess_ = offlineStartup_ = eventSent_ = fbComplete_ = kcComplete_ = umpComplete_ =
        false;
    lastReport_.reset();
    // Taken last because Now reads begun_ and totalTimeBackgrounded, which must already be reset.
    startTime_ = Now();
}

void StartupTracking::FirebaseStart() {
    firebaseStart_ = Now();
}

void StartupTracking::FirebaseComplete(bool success) {
    engine::Log::Info("Startup tracking - Firebase complete");
    firebaseEnd_ = Now();
    firebaseSuccess_ = success;
    fbComplete_ = true;
}

void StartupTracking::KochavaStart() {
    kochavaStart_ = Now();
}

void StartupTracking::KochavaComplete() {
    engine::Log::Info("Startup tracking - Kochava complete");
    kcComplete_ = true;
    kochavaEnd_ = Now();
}

void StartupTracking::UMPConsentComplete() {
    engine::Log::Info("Startup tracking - UMPConsent complete");
    umpComplete_ = true;
    ump_ = Now();
}

void StartupTracking::EndStartup(bool offline) {
    engine::Log::Info("Startup tracking - Scene load complete");
    // Kept for Tick, which may send the report many frames later.
    offlineStartup_ = offline;
    sceneLoaded_ = Now();
    engine::Log::Info(fmt::format(
        "[StartupTracking] main scene entered at {:.3f} s engine time, {:.3f} s wall time{}",
        sceneLoaded_.engineSeconds, sceneLoaded_.wallSeconds, offline ? " (offline)" : ""));
    engine::Log::Info(fmt::format(
        "[StartupTracking] start-up took {:.3f} s, remote configuration {}, {:.3f} s in the "
        "background",
        sceneLoaded_.engineSeconds - startTime_.engineSeconds,
        firebaseEnd_.reached
            ? fmt::format("{:.3f} s", firebaseEnd_.engineSeconds - firebaseStart_.engineSeconds)
            : std::string("not finished"),
        totalTimeBackgrounded));
}

void StartupTracking::Tick() {
    if (!eventSent_ && fbComplete_ && kcComplete_ && sceneLoaded_.reached && umpComplete_)
        SendEvent(offlineStartup_);
}

// Repeated calls with the same state are ignored, so a period is added once: focus lost at 12 s
// and regained at 20 s adds 8 s. After the report the count stops, but the time is still added up.
void StartupTracking::OnFocusChanged(bool focused) {
    const double now = engine::Time::realtimeSinceStartup();
    if (!focused) {
        if (inBackground_) return;
        inBackground_ = true;
        lastBackgroundTime_ = now;
        if (!eventSent_) ++backgroundCount_;
        return;
    }
    if (!inBackground_) return;
    inBackground_ = false;
    totalTimeBackgrounded += now - lastBackgroundTime_;
}

void StartupTracking::SendEvent(bool offline) {
    if (eventSent_) return;
    endTime_ = Now();
    const double total = endTime_.engineSeconds - startTime_.engineSeconds;
    const double rc = firebaseEnd_.engineSeconds - firebaseStart_.engineSeconds;
    const double att = kochavaEnd_.engineSeconds - kochavaStart_.engineSeconds;
    const Environment env = ReportEnvironment ? ReportEnvironment() : Environment{};

    PlayerStat stat;
    // Several launch figures are joined into one text field: three consented networks and a shown
    // consent form can give false_NOT_DETERMINED_1_3_True.
    stat.boss_info =
        fmt::format("{0}_{1}_1_{2}_{3}", engine::PlayerPrefs::GetString("notifEnabled", "false"),
                    "NOT_DETERMINED", CMPDataAccess::GetNumberOfConsentedNetworks(),
                    CMPDataAccess::GetUserWasUMPed() ? "True" : "False");
    stat.grantBalance = env.networkErrorCode;
    stat.counter = env.coldStart ? "cold_launch" : "hot_launch";
    stat.type = fmt::format("{:.2f}", total);
    stat.type_2 =
        fmt::format("IPv6:{0},IPv4:{1}", env.ipv6 ? "True" : "False", env.ipv4 ? "True" : "False");
    // As a float the interval prints with at most nine significant digits; -1 marks a failed
    // configuration.
    stat.game_mode = firebaseSuccess_ ? fmt::format("{}", static_cast<float>(rc)) : "-1";
    stat.game_mode_2 = env.networkUtc;
    stat.end_state = firebaseSuccess_ ? "1" : "0";
    stat.currentLevel = offline ? 1 : 0;
    stat.price = static_cast<float>(att);
    stat.moves = env.networkType;
    stat.score = backgroundCount_;
    // Copied before the send, so LastReport lacks the event name and the ad_unit_id tag that Send
    // puts on stat.
    lastReport_ = stat;
    stat.SendFirebaseEvent(FirebaseEventName::Login);
    eventSent_ = true;
    engine::Log::Info("Sent launch login event");
}

}  // namespace StandardModule
