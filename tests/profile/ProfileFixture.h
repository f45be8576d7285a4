#pragma once
// The real main scene on a stepped clock, with the application clock replaced
// by a calendar that moves with the stepped clock in a fixed time zone, and
// helpers to launch, relaunch and send the application to the background.

#include <chrono>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "framework/ZoltGameManagerClock.h"
#include "support/EngineFixture.h"
#include "ui/GameComponents.h"

namespace testsupport {

class ProfileTest : public EngineTest {
protected:
    using Clock = StandardModule::ZoltGameManagerClock;
    using UtcTime = Clock::UtcTime;

    ProfileTest() {
        SetNow(LocalTime(std::chrono::year{2025} / 3 / 10, std::chrono::hours{12}));
        Clock::SetTimeSource([this] {
            const std::chrono::duration<double> elapsed{EngineTest::Clock().Now() - mark_};
            return base_ + std::chrono::round<Clock::Ticks>(elapsed);
        });
        Clock::SetLocalOffsetSource([this](UtcTime) { return utcOffset; });
        RegisterGameComponents();
    }
    ~ProfileTest() override {
        Clock::SetTimeSource({});
        Clock::SetLocalOffsetSource({});
    }

    /// The UTC instant that reads `date` at `time` on the test's local clock.
    UtcTime LocalTime(std::chrono::year_month_day date, std::chrono::seconds time) const {
        return UtcTime{std::chrono::sys_days{date}} + time - utcOffset;
    }
    /// Sets the calendar; it then moves on with the stepped clock.
    void SetNow(UtcTime now) {
        base_ = now;
        mark_ = EngineTest::Clock().Now();
    }
    UtcTime Now() const { return Clock::GetUtcNow(); }

    void Launch() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
        Frame();
    }
    /// Quits and starts the program again on the same data, the calendar going on.
    void Relaunch() {
        const UtcTime now = Now();
        Restart();
        SetNow(now);
        Launch();
    }
    /// Pauses the application, moves the calendar on by exactly `seconds` (no frames run in
    /// the background), and brings it back.
    void StayInBackground(double seconds) {
        App().SetPaused(true);
        SetNow(Now() + std::chrono::round<Clock::Ticks>(std::chrono::duration<double>(seconds)));
        App().SetPaused(false);
    }

    /// Local time minus UTC for every instant (one hour ahead unless a test changes it).
    std::chrono::seconds utcOffset{3600};

private:
    UtcTime base_{};
    double mark_ = 0;
};

}  // namespace testsupport
