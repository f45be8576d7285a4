/*
 * Plain values describing a channel, with one constructor that keeps the defaults and one that
 * sets everything. The desktop platform stores a copy per `Id` and reads only `HighPriority` and
 * `Style` from it when it schedules.
 */
#pragma once
// A channel reminders are posted on: how the system presents them (sound,
// lights, priority, what the lock screen shows). A value record; registering
// one is the platform's business.

#include <cstdint>
#include <string>
#include <vector>

namespace StandardModules::Notifications {

// On the desktop None and NoSound both make a reminder silent, and None also lowers its urgency to
// 0 unless the channel has high priority.
enum class NotificationStyle { None = 0, NoSound = 2, Default = 3, Popup = 4 };
enum class PrivacyMode { Secret = -1, Private = 0, Public = 1 };

struct GameNotificationChannel {
    std::string Id, Name, Description;
    bool ShowsBadge = true;
    bool ShowLights = false;
    bool Vibrates = true;
    bool HighPriority = false;
    NotificationStyle Style = NotificationStyle::Popup;
    PrivacyMode Privacy = PrivacyMode::Public;
    std::vector<int> VibrationPattern;

    // Leaves the member defaults in force: a popup with badge and vibration, public, without
    // lights or high priority.
    GameNotificationChannel(std::string id, std::string name, std::string description)
        : Id(std::move(id)), Name(std::move(name)), Description(std::move(description)) {}
    // The pattern is narrowed element by element from 64 bits to int, so each value must fit an
    // int.
    GameNotificationChannel(std::string id, std::string name, std::string description,
                            NotificationStyle style, bool showsBadge, bool showLights,
                            bool vibrates, bool highPriority, PrivacyMode privacy,
                            const std::vector<std::int64_t>& vibrationPattern)
        : Id(std::move(id)),
          Name(std::move(name)),
          Description(std::move(description)),
          ShowsBadge(showsBadge),
          ShowLights(showLights),
          Vibrates(vibrates),
          HighPriority(highPriority),
          Style(style),
          Privacy(privacy),
          VibrationPattern(vibrationPattern.begin(), vibrationPattern.end()) {}
};

}  // namespace StandardModules::Notifications
