/*
 * Holds the properties of one notification and hands them back unchanged, without checking them.
 * The caller fills it through the setters; the desktop platform then reads it in
 * ScheduleNotification, fills in a missing id and sets the scheduled mark. The text getters return
 * references into the object, so a caller must copy a text that has to outlive the object or the
 * next set.
 */
#pragma once
// The notification record of the desktop platform (and of any platform with
// no record of its own): the fields of IGameNotification, kept as they are.

#include "notifications/IGameNotification.h"

namespace StandardModules::Notifications {

class GameNotification final : public IGameNotification {
public:
    // Empty until the caller or the platform sets one; the desktop platform only assigns an id
    // when this is empty.
    std::optional<int> Id() const override { return id_; }
    void SetId(std::optional<int> id) override { id_ = id; }
    const std::string& Title() const override { return title_; }
    void SetTitle(std::string title) override { title_ = std::move(title); }
    const std::string& Body() const override { return body_; }
    void SetBody(std::string body) override { body_ = std::move(body); }
    const std::string& Subtitle() const override { return subtitle_; }
    void SetSubtitle(std::string subtitle) override { subtitle_ = std::move(subtitle); }
    const std::string& Data() const override { return data_; }
    void SetData(std::string data) override { data_ = std::move(data); }
    const std::string& Group() const override { return group_; }
    void SetGroup(std::string group) override { group_ = std::move(group); }
    std::optional<int> BadgeNumber() const override { return badge_; }
    void SetBadgeNumber(std::optional<int> badge) override { badge_ = badge; }
    bool ShouldAutoCancel() const override { return autoCancel_; }
    void SetShouldAutoCancel(bool autoCancel) override { autoCancel_ = autoCancel; }
    // Empty means no time was chosen, which the desktop platform schedules as due now.
    std::optional<platform::DateTime> DeliveryTime() const override { return deliveryTime_; }
    void SetDeliveryTime(std::optional<platform::DateTime> time) override { deliveryTime_ = time; }
    bool Scheduled() const override { return scheduled_; }
    // Not part of IGameNotification, so a platform needs the concrete type to call it. The mark is
    // never taken back, not even when the reminder is cancelled or shown.
    void MarkScheduled() { scheduled_ = true; }
    const std::string& SmallIcon() const override { return smallIcon_; }
    void SetSmallIcon(std::string icon) override { smallIcon_ = std::move(icon); }
    const std::string& LargeIcon() const override { return largeIcon_; }
    void SetLargeIcon(std::string icon) override { largeIcon_ = std::move(icon); }
    std::optional<engine::Color> NotificationIconColor() const override { return iconColor_; }
    void SetNotificationIconColor(std::optional<engine::Color> color) override {
        iconColor_ = color;
    }

private:
    std::optional<int> id_, badge_;
    std::string title_, body_, subtitle_, data_, group_, smallIcon_, largeIcon_;
    bool autoCancel_ = true;
    bool scheduled_ = false;
    std::optional<platform::DateTime> deliveryTime_;
    std::optional<engine::Color> iconColor_;
};

}  // namespace StandardModules::Notifications
