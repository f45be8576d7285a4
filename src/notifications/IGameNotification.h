#pragma once
// One local notification as the manager fills it before it is scheduled. The
// platform makes it (CreateNotification) and reads it back when it schedules
// it; `Group` is the channel the notification is posted on.

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "platform/DateTime.h"

namespace StandardModules::Notifications {

class IGameNotification {
public:
    virtual ~IGameNotification() = default;

    virtual std::optional<int> Id() const = 0;
    virtual void SetId(std::optional<int> id) = 0;
    virtual const std::string& Title() const = 0;
    virtual void SetTitle(std::string title) = 0;
    virtual const std::string& Body() const = 0;
    virtual void SetBody(std::string body) = 0;
    virtual const std::string& Subtitle() const = 0;
    virtual void SetSubtitle(std::string subtitle) = 0;
    virtual const std::string& Data() const = 0;
    virtual void SetData(std::string data) = 0;
    virtual const std::string& Group() const = 0;
    virtual void SetGroup(std::string group) = 0;
    virtual std::optional<int> BadgeNumber() const = 0;
    virtual void SetBadgeNumber(std::optional<int> badge) = 0;
    virtual bool ShouldAutoCancel() const = 0;
    virtual void SetShouldAutoCancel(bool autoCancel) = 0;
    virtual std::optional<platform::DateTime> DeliveryTime() const = 0;
    virtual void SetDeliveryTime(std::optional<platform::DateTime> time) = 0;
    /// Whether the platform has scheduled it.
    virtual bool Scheduled() const = 0;
    virtual const std::string& SmallIcon() const = 0;
    virtual void SetSmallIcon(std::string icon) = 0;
    virtual const std::string& LargeIcon() const = 0;
    virtual void SetLargeIcon(std::string icon) = 0;
    virtual std::optional<engine::Color> NotificationIconColor() const = 0;
    virtual void SetNotificationIconColor(std::optional<engine::Color> color) = 0;
};

}  // namespace StandardModules::Notifications
