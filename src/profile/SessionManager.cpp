/*
 * Decides when a new session begins, then counts it and raises OnSessionUpdatedEvent. Start and a
 * long enough stay in the background both lead through ScheduleSessionCheck to CheckSession, which
 * does the counting. The callbacks pass date-times to each other through the preference store, so
 * the first launch and the last access are still known after a restart.
 */
#include "profile/SessionManager.h"

#include <chrono>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefCounter.h"

namespace {

using StandardModule::ZoltGameManagerClock;
constexpr float kSessionCheckDelay = 0.5f;

}  // namespace

std::string SessionManager::SessionOfDayKey(LocalDateTime::UtcTime instant) {
    // 2024-03-01 lies 60 days after 1 January, so its key ends in "_2024_61". A new key for each
    // local day starts that day's count afresh without a reset.
    const std::chrono::year_month_day date = ZoltGameManagerClock::LocalDate(instant);
    const std::chrono::sys_days firstOfYear{date.year() / std::chrono::January / 1};
    const auto dayOfYear = (std::chrono::sys_days{date} - firstOfYear).count() + 1;
    return "currentSessionOfDay_" + std::to_string(static_cast<int>(date.year())) + "_" +
           std::to_string(dayOfYear);
}

void SessionManager::Start() {
    if (!engine::PlayerPrefs::HasKey(kFirstOpenDate))
        LocalDateTime::Store(kFirstOpenDate, ZoltGameManagerClock::GetUtcNow());
    ScheduleSessionCheck();
}

void SessionManager::OnApplicationPause(bool paused) {
    const auto now = ZoltGameManagerClock::GetUtcNow();
    if (paused) {
        isFreshLauched = false;
        LocalDateTime::Store(kLastPauseTime, now);
        LocalDateTime::Store(kLastAccessedDate, now);
        return;
    }
    // No pause has come before this resume, so the check scheduled by Start covers it; another
    // would count the launch twice.
    if (isFreshLauched) return;
    const auto pausedAt = LocalDateTime::Load(kLastPauseTime);
    // A missing or unreadable pause time counts as long away, and so does a stay of exactly the
    // threshold.
    const bool longAway = !pausedAt || std::chrono::duration<double>(now - *pausedAt).count() >=
                                           backgroundThreshHoldTimeSpan;
    if (longAway) ScheduleSessionCheck();
}

void SessionManager::OnApplicationQuit() {
    LocalDateTime::Store(kLastAccessedDate, ZoltGameManagerClock::GetUtcNow());
}

void SessionManager::ScheduleSessionCheck() {
    Invoke("CheckSession", kSessionCheckDelay, [this] { CheckSession(); });
}

void SessionManager::CheckSession() {
    const auto now = ZoltGameManagerClock::GetUtcNow();
    SessionInfo info;
    info.currentSessionCount = engine::PrefCounter::Increase(kCurrentSessionCount);
    engine::PlayerPrefs::DeleteKey(kLastPauseTime);
    const std::string dayKey = SessionOfDayKey(now);
    info.currentSessionOfDay = engine::PrefCounter::Increase(dayKey);
    // With no stored date, value_or(now) makes the duration zero.
    info.durationSinceLastAccessed = now - LocalDateTime::Load(kLastAccessedDate).value_or(now);
    info.durationSinceFirstTimeAccessed = now - LocalDateTime::Load(kFirstOpenDate).value_or(now);
    // Set before the event, so a listener that calls getCurrentSessionInfo gets the session being
    // announced.
    currentSessionInfo = info;
    OnSessionUpdatedEvent.Raise(info);
}
