#pragma once
// Counts application sessions: one at launch and one after every stay in the
// background of at least two minutes, numbered since installation and within
// the local day, and announces each. Dates come from the application clock.

#include <string>

#include "engine/core/Event.h"
#include "framework/UniqueComponent.h"
#include "profile/LocalDateTime.h"
#include "profile/SessionInfo.h"

class SessionManager : public UniqueComponent<SessionManager> {
public:
    /// Cleared at the first pause: the return right after launch never counts.
    bool isFreshLauched = true;
    /// Seconds in the background that make the return a new session.
    float backgroundThreshHoldTimeSpan = 120;
    SessionInfo currentSessionInfo;

    static inline engine::Event<SessionInfo> OnSessionUpdatedEvent;

    static constexpr const char* kFirstOpenDate = "firstOpenDate";
    static constexpr const char* kLastPauseTime = "lastPauseTime";
    static constexpr const char* kLastAccessedDate = "lastAccessedDate";
    static constexpr const char* kCurrentSessionCount = "currentSessionCount";
    /// "currentSessionOfDay_<year>_<day of year>" for the local day of `instant`.
    static std::string SessionOfDayKey(LocalDateTime::UtcTime instant);

    const SessionInfo& getCurrentSessionInfo() const { return currentSessionInfo; }

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("backgroundThreshHoldTimeSpan", backgroundThreshHoldTimeSpan);
        v.Field("isFreshLauched", isFreshLauched);
    }

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void ScheduleSessionCheck();
    void CheckSession();
};
