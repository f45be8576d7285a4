// Which reminders a start plans, and when, for the time of day it starts at:
// the nine daily ones, then night, evening and lunch as switched on, each
// taking a text while texts last; a slot already past today moves to
// tomorrow and ends the plan (night falls back to 16:00).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notifications/ReminderPlan.h"

namespace {

using namespace std::chrono_literals;
using StandardModules::Notifications::PlanReminders;
using StandardModules::Notifications::ReminderSwitches;

/// "TYPE +HH:MM text" per planned reminder, days as hours.
std::string Describe(std::chrono::seconds timeOfDay, std::size_t texts, ReminderSwitches on) {
    std::string out;
    for (const auto& r : PlanReminders(timeOfDay, texts, on)) {
        // Cuts down to whole minutes; hours are not split into days, so the ninth day reads
        // +216:00.
        const long long minutes = std::chrono::duration_cast<std::chrono::minutes>(r.in).count();
        char in[32];
        std::snprintf(in, sizeof in, "+%lld:%02lld", minutes / 60, minutes % 60);
        // The number at the end is the index of the text the reminder takes, which shows that
        // texts are handed out in turn, starting at 0.
        out += r.type + " " + in + " " + std::to_string(r.text) + "\n";
    }
    return out;
}

// The part of the plan that is the same for every start time, as the daily reminders count from
// the start itself. Day 3 gives "+72:00 2": 3 x 24 hours and the third text.
std::string NineDays() {
    std::string out;
    for (int day = 1; day <= 9; ++day)
        out += "MISSYOU_NOTIFICATION_ID_" + std::to_string(day) + " +" + std::to_string(24 * day) +
               ":00 " + std::to_string(day - 1) + "\n";
    return out;
}

TEST(ReminderPlanTest, EachStartTimeAndSwitchGivesItsReminders) {
    struct Case {
        const char* name;
        std::chrono::seconds start;
        std::size_t texts;
        ReminderSwitches on;
        std::string after;  ///< what follows the nine daily ones
    };
    const ReminderSwitches all{true, true, true};
    // Offsets run from the start time: from 18:00 to 16:00 tomorrow is 22 hours, from 23:59 it is
    // 16:01. A slot that falls exactly on the start counts as today, giving +0:00, while one
    // minute late, 12:31 for lunch, means 23:59 of waiting. Lunch comes last in the plan although
    // it is the earliest in the day, so it is the first to go without a text.
    const Case cases[] = {
        {"10:00, all on: night and evening today, no text left for lunch", 10h, 11, all,
         "NIGHT_NOTIFICATION_ID +7:30 9\nEVENING_NOTIFICATION_ID +10:30 10\n"},
        {"10:00, all on, a text more: lunch today too", 10h, 12, all,
         "NIGHT_NOTIFICATION_ID +7:30 9\nEVENING_NOTIFICATION_ID +10:30 10\n"
         "LUNCH_NOTIFICATION_ID +2:30 11\n"},
        {"18:00, night on: 16:00 tomorrow, then nothing", 18h, 11, all,
         "NIGHT_NOTIFICATION_ID +22:00 9\n"},
        {"17:30 exactly is still today's night", 17h + 30min, 11, all,
         "NIGHT_NOTIFICATION_ID +0:00 9\nEVENING_NOTIFICATION_ID +3:00 10\n"},
        {"21:00, night off, evening on: 20:30 tomorrow, then nothing", 21h, 12,
         ReminderSwitches{false, true, true}, "EVENING_NOTIFICATION_ID +23:30 9\n"},
        {"20:30 exactly is still today's evening", 20h + 30min, 12,
         ReminderSwitches{false, true, true},
         "EVENING_NOTIFICATION_ID +0:00 9\nLUNCH_NOTIFICATION_ID +16:00 10\n"},
        {"lunch alone, before 12:30: today", 8h, 11, ReminderSwitches{false, false, true},
         "LUNCH_NOTIFICATION_ID +4:30 9\n"},
        {"lunch alone, after 12:30: tomorrow", 12h + 31min, 11,
         ReminderSwitches{false, false, true}, "LUNCH_NOTIFICATION_ID +23:59 9\n"},
        {"just after midnight", 0s, 11, all,
         "NIGHT_NOTIFICATION_ID +17:30 9\nEVENING_NOTIFICATION_ID +20:30 10\n"},
        {"a minute before midnight, night on: 16:00 the day after", 23h + 59min, 11, all,
         "NIGHT_NOTIFICATION_ID +16:01 9\n"},
        {"all switches off: the nine alone", 10h, 11, ReminderSwitches{}, ""},
        {"nine texts: nothing is left for the others", 10h, 9, all, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has nine texts or more, so the daily part is complete and only the rest
        // depends on the case.
        EXPECT_EQ(Describe(c.start, c.texts, c.on), NineDays() + c.after);
    }
}

// Three texts cover days 1 to 3 with indices 0 to 2. The plan stops there, so night, evening and
// lunch are not reached even with all switches on.
TEST(ReminderPlanTest, FewerTextsThanDaysStopsTheDailyRemindersToo) {
    EXPECT_EQ(Describe(10h, 3, ReminderSwitches{true, true, true}),
              "MISSYOU_NOTIFICATION_ID_1 +24:00 0\nMISSYOU_NOTIFICATION_ID_2 +48:00 1\n"
              "MISSYOU_NOTIFICATION_ID_3 +72:00 2\n");
    // Without texts the plan is empty; no reminder is planned with a missing text.
    EXPECT_EQ(Describe(10h, 0, ReminderSwitches{true, true, true}), "");
}

}  // namespace
