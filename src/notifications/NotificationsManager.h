#pragma once
// Schedules and cancels the game's local reminders: nine "miss you" reminders
// on the following days and the optional night, evening and lunch ones, on
// channels it registers with the platform. A component on the application
// manager's object, started by it during start-up; it reaches the operating
// system only through IGameNotificationsPlatform. Every stored id sits in the
// preferences under its notification type, so a later start can cancel it.
// Besides the player's own switch (isNotificationEnabled), nothing here is
// specific to one game: the texts, switches and product name come from
// `settings`, which the application manager installs.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "notifications/IGameNotificationsPlatform.h"

namespace StandardModules::Notifications {

class NotificationsManager : public engine::Component {
public:
    static constexpr const char* DEBUG_LOG_TAG = "Zolt Notifications : ";
    static constexpr const char* DEFAULT_CHANNEL_NAME = "All Alerts";
    static constexpr const char* REMINDER_CHANNEL = "Reminder Notification";
    static constexpr float kRetrySeconds = 5;

    /// What the application manager tells the manager.
    struct Settings {
        /// The reminder texts, as localisation tags (a tag without a text is sent as it is).
        std::vector<std::string> tips;
        bool showLunchNotifs = false, showEveningNotifs = false, showNightNotifs = false;
        bool delayNotificationPrompt = false;
        std::string productName;
        /// A title tag per kind of reminder (the daily type without its number, "NIGHT_...");
        /// a kind without one is titled with the product name.
        std::map<std::string, std::string> titleTags;
        std::optional<engine::Color> androidNotificationIconColor;
        std::string notificationIconLarge = "notification_large";
        std::string notificationIconSmall = "notification_small";
    };

    /// Makes the platform at Initialize; empty means an unsupported platform.
    static inline std::function<std::unique_ptr<IGameNotificationsPlatform>()> PlatformFactory;

    bool isInitialized = false;
    std::unique_ptr<IGameNotificationsPlatform> Platform;
    engine::Event<std::shared_ptr<IGameNotification>> LocalNotificationDelivered;
    bool _warnedAboutNonInit = false;

    /// Read whenever reminders are planned; without it no reminder has a text.
    std::function<Settings()> settings;
    /// The player's switch of the settings screen; without it reminders are allowed.
    std::function<bool()> playerAllowsNotifications;
    /// A text in the player's language for a tag; without it the framework's language.
    std::function<std::string(const std::string&)> localize;

    void Initialize();
    void RegisterChannel(const std::vector<GameNotificationChannel>& channels);
    void ScheduleNotification(double seconds, const std::string& title, const std::string& message,
                              const std::string& notificationType, const std::string& channelId,
                              bool showInForeground = false);
    /// Cancels what was scheduled under `notificationType` (the stored id stays).
    void CancelNotification(const std::string& notificationType);
    void CancelNotification(int id);
    void DismissNotification(int id);
    void CancelAllNotifications();
    void DismissAllNotifications();
    bool AreNotificationsEnabled() const;
    void RequestNotificationPermissions(std::function<void()> granted = {},
                                        std::function<void()> refused = {});
    virtual void MissYouNotification();
    /// The player turned reminders on or off: off cancels every scheduled one and removes
    /// those shown; on schedules them again.
    void OnPlayerSwitchChanged(bool enabled);
    void OnForeground();
    void OnBackground();
    void Dispose();

    void Update() override;
    void OnDestroy() override;

private:
    /// Logs misuse before initialization; false (logged) when there is no platform.
    bool CheckPlatform(bool errorBeforeInit = true) const;
    void RequestAndScheduleNotificationPermissions();
    void Reschedule();
    engine::Routine PermissionRequest();
    void OnNotificationReceived(const std::shared_ptr<IGameNotification>& notification);
    std::string Text(const std::string& tag) const;
    void PlanAndSchedule(const Settings& values);

    engine::Event<std::shared_ptr<IGameNotification>>::Subscription received_;
};

}  // namespace StandardModules::Notifications
