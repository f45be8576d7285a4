#pragma once
// Which reminders a start schedules and when: the nine daily "miss you"
// reminders, then the night, evening and lunch ones that are switched on,
// each taking the next unused text, in seconds from now. Plain arithmetic on
// the time of day, so every edge is tested without a scene.

#include <chrono>
#include <string>
#include <vector>

namespace StandardModules::Notifications {

struct PlannedReminder {
    std::string type;         ///< the preference key its id is kept under
    std::string kind;         ///< kMissYouType for the daily ones, else the type
    std::chrono::seconds in;  ///< from now
    std::size_t text;         ///< index into the shuffled texts
};

struct ReminderSwitches {
    bool night = false, evening = false, lunch = false;
};

inline constexpr const char* kMissYouType = "MISSYOU_NOTIFICATION_ID";
inline constexpr const char* kNightType = "NIGHT_NOTIFICATION_ID";
inline constexpr const char* kEveningType = "EVENING_NOTIFICATION_ID";
inline constexpr const char* kLunchType = "LUNCH_NOTIFICATION_ID";
inline constexpr int kMissYouDays = 9;

/// Every type a plan may hold: the nine daily ones, night, evening, lunch.
std::vector<std::string> ReminderTypes();

/// The plan for `texts` texts when the UTC time of day is `timeOfDay`.
std::vector<PlannedReminder> PlanReminders(std::chrono::seconds timeOfDay, std::size_t texts,
                                           ReminderSwitches switches);

}  // namespace StandardModules::Notifications
