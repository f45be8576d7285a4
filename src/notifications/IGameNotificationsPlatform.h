#pragma once
// What the notifications manager needs of the operating system's local
// notifications: channels, making and scheduling a notification, cancelling a
// scheduled one, removing a shown one, the notification that opened the game,
// and a callback for one that arrives while the game runs.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "notifications/GameNotificationChannel.h"
#include "notifications/IGameNotification.h"

namespace StandardModules::Notifications {

class IGameNotificationsPlatform {
public:
    virtual ~IGameNotificationsPlatform() = default;

    /// Raised on the main thread for each notification delivered while the game runs.
    engine::Event<std::shared_ptr<IGameNotification>> NotificationReceived;

    virtual void RegisterChannel(const GameNotificationChannel& channel) = 0;
    virtual std::string DefaultChannelId() const = 0;
    virtual void SetDefaultChannelId(std::string id) = 0;
    /// Whether the system lets this game show notifications.
    virtual bool AreNotificationsEnabled() const = 0;

    virtual std::shared_ptr<IGameNotification> CreateNotification() = 0;
    /// Schedules `notification` at its delivery time; gives it an id when it has none.
    virtual void ScheduleNotification(IGameNotification& notification) = 0;
    virtual void CancelNotification(int id) = 0;
    virtual void DismissNotification(int id) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void DismissAllDisplayedNotifications() = 0;
    /// The notification whose activation opened the game, if any.
    virtual std::shared_ptr<IGameNotification> GetLastNotification() = 0;
    virtual void OnForeground() = 0;
    virtual void OnBackground() = 0;
    /// Once a frame, from the manager: a platform that delivers by itself does nothing here.
    virtual void Update() {}
};

}  // namespace StandardModules::Notifications
