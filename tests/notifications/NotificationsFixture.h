#pragma once
// The application manager's start-up with its notifications manager and the
// desktop notifications platform, on the stepped clock: the application
// clock starts at a UTC moment of the test's choice and moves with the
// engine clock; what the platform shows and hands to the scheduler is
// recorded as lines ("show 3 Tessivo: text", "close 3", "hand over
// tessivo-reminder-t-3.timer at 2027-01-31 17:30", "withdraw ...").

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/ZoltGameManagerClock.h"
#include "notifications/DesktopGameNotificationsPlatform.h"
#include "notifications/NotificationsManager.h"
#include "persistence/ZoltPrefs.h"
#include "platform/NotificationService.h"
#include "startup/StartupFixture.h"

namespace notificationstest {

using StandardModule::ZoltGameManagerClock;
using StandardModules::Notifications::DesktopGameNotificationsPlatform;
using StandardModules::Notifications::KeptReminder;
using StandardModules::Notifications::NotificationsManager;

inline std::string Minute(platform::DateTime t) {
    const auto m = std::chrono::floor<std::chrono::minutes>(t);
    const auto day = std::chrono::floor<std::chrono::days>(m);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{m - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
                  int(time.minutes().count()));
    return text;
}

class RecordingService final : public platform::NotificationService {
public:
    std::vector<std::string> lines;
    std::vector<platform::ScheduledRun> runs;

    void Show(int id, platform::NotificationMessage m) override {
        lines.push_back("show " + std::to_string(id) + " " + m.title + ": " + m.body);
    }
    void Close(int id) override { lines.push_back("close " + std::to_string(id)); }
    void CloseAll() override { lines.push_back("close all"); }
    void HandOver(platform::ScheduledRun run) override {
        lines.push_back("hand over " + run.unit + " at " + Minute(run.at));
        runs.push_back(std::move(run));
    }
    void Withdraw(std::string unit) override { lines.push_back("withdraw " + unit); }

    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : lines)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
};

class NotificationsTest : public startuptest::StartupTest {
protected:
    static constexpr const char* kUnitPrefix = "tessivo-reminder-t-";

    NotificationsTest() {
        NotificationsManager::PlatformFactory = [this] {
            DesktopGameNotificationsPlatform::Options options;
            options.service = service;
            options.reminderCommand = {"/opt/tessivo/bin/tessivo", "--data-dir", "/tmp/data"};
            options.unitPrefix = kUnitPrefix;
            options.appName = "Tessivo";
            return std::make_unique<DesktopGameNotificationsPlatform>(std::move(options));
        };
        ZoltGameManagerClock::SetTimeSource([this] {
            const std::chrono::duration<double> elapsed{engine::Time::unscaledTime - mark_};
            return start_ + std::chrono::round<platform::Ticks>(elapsed);
        });
        AddNotifications();
    }
    ~NotificationsTest() override {
        NotificationsManager::PlatformFactory = nullptr;
        ZoltGameManagerClock::SetTimeSource({});
    }

    /// The application clock reads `utc` now.
    void SetUtc(platform::DateTime utc) {
        start_ = utc;
        mark_ = engine::Time::unscaledTime;
    }
    /// The next start of the program, its clock going on from where it was.
    void RestartGame() {
        const platform::DateTime now = ZoltGameManagerClock::GetUtcNow();
        Restart();
        SetUtc(now);
        AddNotifications();
    }
    /// Runs the start-up into the main scene and past the reminders' set-up.
    void StartUp() {
        ASSERT_TRUE(RunUntilStage(startuptest::LoadingStage::AdManagerInit, 20));
        RunFor(1.0);
        ASSERT_NE(Reminders(), nullptr);
        ASSERT_TRUE(Reminders()->isInitialized);
    }
    NotificationsManager* Reminders() const {
        return manager->GetNode()->GetComponent<NotificationsManager>();
    }
    DesktopGameNotificationsPlatform* Desktop() const {
        auto* r = Reminders();
        return r ? dynamic_cast<DesktopGameNotificationsPlatform*>(r->Platform.get()) : nullptr;
    }
    /// "TYPE at YYYY-MM-DD HH:MM" for each notification type whose stored id is still kept.
    std::vector<std::string> KeptByType() const {
        std::vector<std::string> out;
        std::vector<std::string> types;
        for (int day = 1; day <= 9; ++day)
            types.push_back("MISSYOU_NOTIFICATION_ID_" + std::to_string(day));
        for (const char* t :
             {"NIGHT_NOTIFICATION_ID", "EVENING_NOTIFICATION_ID", "LUNCH_NOTIFICATION_ID"})
            types.push_back(t);
        for (const std::string& type : types) {
            const int id = ZoltPrefs::GetInt(type, -1);
            for (const KeptReminder& r : Desktop()->Kept())
                if (r.id == id)
                    out.push_back(type + " at " +
                                  Minute(platform::UnixEpoch + std::chrono::seconds{r.at}));
        }
        return out;
    }

    std::shared_ptr<RecordingService> service = std::make_shared<RecordingService>();

private:
    void AddNotifications() {
        manager->GetNode()->AddComponent<NotificationsManager>();
        // The reminder texts, as a game gives them: eleven tags of its loading tips.
        manager->tips.clear();
        for (int i = 1; i <= 11; ++i) manager->tips.push_back("txtLoadingTip" + std::to_string(i));
    }

    platform::DateTime start_ = platform::DateTimeAt(std::chrono::year{2027} / 1 / 4);
    double mark_ = 0;
};

inline platform::DateTime Utc(int year, unsigned month, unsigned day, int hour, int minute,
                              int second = 0) {
    return platform::DateTimeAt(std::chrono::year{year} / month / day) + std::chrono::hours{hour} +
           std::chrono::minutes{minute} + std::chrono::seconds{second};
}

}  // namespace notificationstest
