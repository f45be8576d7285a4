// The kept reminders' list in the preferences: what is written reads back
// unchanged, and a damaged list loses only its broken entries, each named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notifications/KeptReminders.h"

namespace {

using StandardModules::Notifications::KeptReminder;
using StandardModules::Notifications::KeptReminders;

// Equality over whole entries makes this a check of every field at once, and the accented and
// right-to-left texts have to survive the JSON escaping in both directions.
TEST(KeptRemindersTest, WhatIsWrittenReadsBackUnchanged) {
    // The entries differ in everything but the title, so a field that is dropped or mixed up shows
    // in the comparison. The gap between ids 1 and 7 gives the lookup of id 2 below something to
    // miss.
    const std::vector<KeptReminder> kept = {
        {1, "Tessivo", "Entraîne ton cerveau !", "Reminder Notification", 1801000000, 1, false,
         "tessivo-reminder-0a1b2c3d-1.timer"},
        {7, "Tessivo", "درّب عقلك!", "All Alerts", 1801086400, 0, true, ""},
    };
    std::vector<std::string> problems;
    EXPECT_EQ(KeptReminders::Parse(KeptReminders::Write(kept), problems), kept);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(KeptReminders::Find(kept, 7)->body, "درّب عقلك!");
    EXPECT_FALSE(KeptReminders::Find(kept, 2).has_value());
}

TEST(KeptRemindersTest, BrokenEntriesAreDroppedAndNamedTheRestKept) {
    struct Case {
        const char* text;
        std::vector<int> ids;
        std::vector<std::string> problems;
    };
    // An empty text counts as an empty list without a problem, while a text that is no array, or
    // is cut off, costs the whole list and gives one problem. 2147483648 is one above the largest
    // 32-bit int and must be refused, not wrapped to a negative id.
    const Case cases[] = {
        {"", {}, {}},
        {"{\"id\": 1, \"at\": 5}", {}, {"the kept reminders are not a JSON array"}},
        {"[{\"id\": 1, \"at\": 5", {}, {"the kept reminders are not a JSON array"}},
        {"[{\"id\": 1, \"at\": 5}, {\"id\": 1, \"at\": 6}]", {1}, {"entry 1 is there twice"}},
        {"[{\"id\": 0, \"at\": 5}, {\"id\": 2, \"at\": 6}]", {2}, {"an entry has no valid id"}},
        {"[{\"id\": 2147483648, \"at\": 5}]", {}, {"an entry has no valid id"}},
        {"[{\"id\": 3}]", {}, {"entry 3 has no due time"}},
        {"[{\"id\": 4, \"at\": 1, \"urgency\": 3}]", {}, {"entry 4 has an urgency outside 0 to 2"}},
        {"[{\"id\": 5, \"at\": 1, \"body\": 12}]", {}, {"entry 5 has a text that is not one"}},
        {"[\"x\", {\"id\": 6, \"at\": 1}]", {6}, {"an entry is not an object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        std::vector<int> ids;
        for (const KeptReminder& r : KeptReminders::Parse(c.text, problems)) ids.push_back(r.id);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(problems, c.problems);
    }
}

}  // namespace
