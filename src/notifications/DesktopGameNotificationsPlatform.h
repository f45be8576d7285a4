#pragma once
// The desktop's notifications platform. A scheduled notification is kept in
// the preferences until it is due; while the game runs, each frame shows what
// has come due on the application clock. Where a per-user scheduler exists, a
// reminder is also handed to it at scheduling time, as a timer that runs the
// program's reminder-only mode with the reminder's id, so it appears while the
// game is closed; cancelling withdraws that timer too. In the foreground a
// reminder that comes due is also delivered to the game (the received
// callback), as a phone does for the app in front. Nothing is shown while the
// application clock has no time yet (it reads year 1 then).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "notifications/IGameNotificationsPlatform.h"
#include "notifications/KeptReminders.h"
#include "platform/NotificationService.h"

namespace StandardModules::Notifications {

class DesktopGameNotificationsPlatform final : public IGameNotificationsPlatform {
public:
    struct Options {
        std::shared_ptr<platform::NotificationService> service;
        /// UTC now; empty: the application clock.
        std::function<platform::DateTime()> now;
        /// The program and the arguments that go before "--show-reminder" and the id;
        /// empty: nothing is handed to a scheduler.
        std::vector<std::string> reminderCommand;
        /// Timer names are this, the id and ".timer".
        std::string unitPrefix = "tessivo-reminder-";
        std::string appName = "Tessivo";
        /// An icon name or file:// address for every notification.
        std::string icon;
        std::string desktopEntry;
    };

    explicit DesktopGameNotificationsPlatform(Options options);

    void RegisterChannel(const GameNotificationChannel& channel) override;
    std::string DefaultChannelId() const override { return defaultChannel_; }
    void SetDefaultChannelId(std::string id) override { defaultChannel_ = std::move(id); }
    bool AreNotificationsEnabled() const override { return true; }
    std::shared_ptr<IGameNotification> CreateNotification() override;
    void ScheduleNotification(IGameNotification& notification) override;
    void CancelNotification(int id) override;
    void DismissNotification(int id) override;
    void CancelAllScheduledNotifications() override;
    void DismissAllDisplayedNotifications() override;
    std::shared_ptr<IGameNotification> GetLastNotification() override { return nullptr; }
    void OnForeground() override { foreground_ = true; }
    void OnBackground() override { foreground_ = false; }
    void Update() override;

    const std::vector<KeptReminder>& Kept() const { return kept_; }
    /// The message a kept reminder is shown with.
    static platform::NotificationMessage MessageOf(const KeptReminder& reminder,
                                                   const std::string& appName,
                                                   const std::string& icon,
                                                   const std::string& desktopEntry);
    /// The kept reminders in the preferences, broken entries logged and dropped.
    static std::vector<KeptReminder> LoadKept();

private:
    platform::DateTime Now() const;
    void Store();
    int NextId();
    void DropMissed(std::int64_t now);

    Options options_;
    std::map<std::string, GameNotificationChannel, std::less<>> channels_;
    std::string defaultChannel_;
    bool foreground_ = true;
    std::vector<KeptReminder> kept_;
    /// Until the clock first reads a real time, the ids kept by an earlier run: those due
    /// by then were the scheduler's to show while the game was closed.
    std::vector<int> fromEarlierRun_;
    bool clockSeen_ = false;
};

}  // namespace StandardModules::Notifications
