#include "notifications/ReminderPlan.h"

namespace StandardModules::Notifications {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

constexpr seconds kDay = hours{24};

struct Slot {
    bool ReminderSwitches::*on;
    const char* type;
    seconds today;     ///< when it is due today, if that is still ahead
    seconds tomorrow;  ///< when it is due tomorrow otherwise
    bool stopsAfterTomorrow;
};

// The night reminder falls back to 16:00 tomorrow, not 17:30; a reminder moved to tomorrow
// ends the plan, except the last one.
constexpr Slot kSlots[] = {
    {&ReminderSwitches::night, kNightType, hours{17} + minutes{30}, hours{16}, true},
    {&ReminderSwitches::evening, kEveningType, hours{20} + minutes{30}, hours{20} + minutes{30},
     true},
    {&ReminderSwitches::lunch, kLunchType, hours{12} + minutes{30}, hours{12} + minutes{30}, false},
};

}  // namespace

std::vector<std::string> ReminderTypes() {
    std::vector<std::string> types;
    for (int day = 1; day <= kMissYouDays; ++day)
        types.push_back(std::string(kMissYouType) + "_" + std::to_string(day));
    for (const Slot& slot : kSlots) types.push_back(slot.type);
    return types;
}

std::vector<PlannedReminder> PlanReminders(seconds timeOfDay, std::size_t texts,
                                           ReminderSwitches switches) {
    std::vector<PlannedReminder> plan;
    std::size_t next = 0;
    for (int day = 1; day <= kMissYouDays; ++day) {
        if (next >= texts) return plan;
        plan.push_back({std::string(kMissYouType) + "_" + std::to_string(day), kMissYouType,
                        kDay * day, next++});
    }
    for (const Slot& slot : kSlots) {
        if (!(switches.*slot.on)) continue;
        if (next >= texts) return plan;
        if (timeOfDay <= slot.today) {
            plan.push_back({slot.type, slot.type, slot.today - timeOfDay, next++});
            continue;
        }
        plan.push_back({slot.type, slot.type, kDay - timeOfDay + slot.tomorrow, next++});
        if (slot.stopsAfterTomorrow) return plan;
    }
    return plan;
}

}  // namespace StandardModules::Notifications
