// The reminders of a start, on the application clock: which are scheduled
// and when (across a day's and a month's end), the remote switches, a
// restart, cancelling by type, the player's switch, a reminder that comes due
// while the game runs, and dismissing what was shown when the game comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NotificationsFixture.h"

namespace notificationstest {
namespace {

// Builds the lines that KeptByType gives for the daily reminders of a start at this time. The days
// are added to a time point, so month and year ends carry over: day 1 after 2027-01-31 21:00 reads
// 2027-02-01 21:00.
std::vector<std::string> NineDaysFrom(int year, unsigned month, unsigned day, int hour,
                                      int minute) {
    std::vector<std::string> out;
    for (int d = 1; d <= 9; ++d)
        out.push_back("MISSYOU_NOTIFICATION_ID_" + std::to_string(d) + " at " +
                      Minute(Utc(year, month, day, hour, minute) + std::chrono::days{d}));
    return out;
}

// Joins in order, and the order matters: the results are compared as whole vectors, and KeptByType
// lists the nine days first, then night, evening and lunch.
std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The cases are successive starts of one installation, so each start after the first also has to
// clear away what the case before it left scheduled.
TEST_F(NotificationsTest, EachStartTimeAndRemoteSwitchSchedulesItsRemindersOnTheClock) {
    struct Case {
        const char* name;
        platform::DateTime start;
        bool night, evening, lunch;
        std::vector<std::string> expected;
    };
    // The fixture gives eleven tips. The nine daily reminders use nine, night and evening the last
    // two, which is why lunch is missing at 10:00 although it is on. At 18:00 the night slot of
    // 17:30 is past, so night moves to 16:00 tomorrow and the plan ends there, without evening or
    // lunch. The January case, with night off, ends the same way at evening.
    const Case cases[] = {
        {"10:00, all on: days 1-9, night and evening today; no text is left for lunch",
         Utc(2027, 3, 10, 10, 0), true, true, true,
         Plus(NineDaysFrom(2027, 3, 10, 10, 0), {"NIGHT_NOTIFICATION_ID at 2027-03-10 17:30",
                                                 "EVENING_NOTIFICATION_ID at 2027-03-10 20:30"})},
        {"18:00, night on: 16:00 tomorrow and nothing after", Utc(2027, 3, 10, 18, 0), true, true,
         true,
         Plus(NineDaysFrom(2027, 3, 10, 18, 0), {"NIGHT_NOTIFICATION_ID at 2027-03-11 16:00"})},
        {"the last evening of January: the days run into February, evening tomorrow",
         Utc(2027, 1, 31, 21, 0), false, true, true,
         Plus(NineDaysFrom(2027, 1, 31, 21, 0), {"EVENING_NOTIFICATION_ID at 2027-02-01 20:30"})},
        {"the last night of a leap February: night on the first of March", Utc(2028, 2, 29, 19, 0),
         true, false, false,
         Plus(NineDaysFrom(2028, 2, 29, 19, 0), {"NIGHT_NOTIFICATION_ID at 2028-03-01 16:00"})},
        {"lunch alone after 12:30, at the year's end: tomorrow in the new year",
         Utc(2027, 12, 31, 13, 0), false, false, true,
         Plus(NineDaysFrom(2027, 12, 31, 13, 0), {"LUNCH_NOTIFICATION_ID at 2028-01-01 12:30"})},
        {"every remote switch off: the nine alone", Utc(2027, 3, 10, 10, 0), false, false, false,
         NineDaysFrom(2027, 3, 10, 10, 0)},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's constructor has already set up the manager for the first case, so only
        // later cases need a restart.
        if (!first) RestartGame();
        first = false;
        remote->values = {{"showNightNotifs", c.night ? "true" : "false"},
                          {"showEveningNotifs", c.evening ? "true" : "false"},
                          {"showLunchNotifs", c.lunch ? "true" : "false"}};
        // Has to follow RestartGame, which sets the clock itself to carry on from the previous
        // case's time.
        SetUtc(c.start);
        StartUp();
        // Times are compared to the minute: Minute rounds down, so the seconds that the start-up
        // uses before it schedules do not show.
        EXPECT_EQ(KeptByType(), c.expected);
        // KeptByType finds only entries whose id is stored under one of its twelve types. The
        // plain count also catches leftovers that no stored id points to any more.
        EXPECT_EQ(Desktop()->Kept().size(), c.expected.size()) << "nothing else is kept";
    }
}

TEST_F(NotificationsTest, EachReminderIsHandedToTheSchedulerAsTheProgramsOwnReminderRun) {
    remote->values = {{"showNightNotifs", "true"}};
    manager->reminderTitleTags = {{"NIGHT_NOTIFICATION_ID", "txtNightTitle"}};
    SetUtc(Utc(2027, 3, 10, 10, 0));
    StartUp();
    // Nine daily reminders and the night one; the other two switches are not set.
    ASSERT_EQ(service->runs.size(), 10u);
    const platform::ScheduledRun& first = service->runs.front();
    // Kept entries and handed over runs are in the same order, so the front of both is the
    // reminder for day 1, due 24 hours after the start.
    const std::string id = std::to_string(Desktop()->Kept().front().id);
    EXPECT_EQ(first.unit, kUnitPrefix + id + ".timer");
    // The fixture's reminderCommand comes first and unchanged, then the option and the id by which
    // the started program knows which reminder to show.
    EXPECT_EQ(first.argv, (std::vector<std::string>{"/opt/tessivo/bin/tessivo", "--data-dir",
                                                    "/tmp/data", "--show-reminder", id}));
    EXPECT_EQ(Minute(first.at), "2027-03-11 10:00");
    std::vector<std::string> bodies;
    // A kept entry does not carry its type. The preference named after the type holds the id, and
    // that is the link between the two.
    const int night = ZoltPrefs::GetInt("NIGHT_NOTIFICATION_ID", -1);
    for (const KeptReminder& r : Desktop()->Kept()) {
        EXPECT_EQ(r.title, r.id == night ? "txtNightTitle" : "Tessivo")
            << "a kind with a title tag is titled by it (no language loaded: the tag), the rest "
               "with the product name";
        EXPECT_EQ(r.channel, NotificationsManager::REMINDER_CHANNEL);
        bodies.push_back(r.body);
    }
    // Sorting puts equal texts side by side, which adjacent_find needs to detect a repeat.
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(std::adjacent_find(bodies.begin(), bodies.end()), bodies.end())
        << "every reminder has a text of its own";
    for (const std::string& body : bodies)
        EXPECT_NE(std::find(manager->tips.begin(), manager->tips.end(), body), manager->tips.end())
            << body << " is one of the tips (no language is loaded in this test)";
}

TEST_F(NotificationsTest, RestartingTwiceInAMinuteLeavesOneReminderPerType) {
    remote->values = {{"showNightNotifs", "true"}, {"showEveningNotifs", "true"}};
    SetUtc(Utc(2027, 3, 10, 10, 0));
    StartUp();
    RestartGame();
    StartUp();
    RestartGame();
    StartUp();
    // Nine daily reminders plus night and evening make 11 per start. Three starts hand over 3 x 11
    // = 33, and only the second and third have something to withdraw, 2 x 11 = 22.
    EXPECT_EQ(KeptByType().size(), 11u);
    EXPECT_EQ(Desktop()->Kept().size(), 11u);
    EXPECT_EQ(service->Starting("hand over").size(), 33u);
    EXPECT_EQ(service->Starting("withdraw").size(), 22u)
        << "each start withdrew every timer the one before handed over";
    // Holds only if each start uses new ids: a reused id would give the same unit name, and the
    // earlier withdrawal would be counted against the current timer.
    for (const KeptReminder& r : Desktop()->Kept())
        EXPECT_EQ(std::count(service->lines.begin(), service->lines.end(), "withdraw " + r.unit), 0)
            << r.unit << " is the latest and still handed over";
}

TEST_F(NotificationsTest, CancellingByTypeCancelsThatOneAndKeepsItsStoredId) {
    remote->values = {{"showNightNotifs", "true"}};
    SetUtc(Utc(2027, 3, 10, 10, 0));
    StartUp();
    const int night = ZoltPrefs::GetInt("NIGHT_NOTIFICATION_ID", -1);
    ASSERT_GT(night, 0);
    service->lines.clear();
    Reminders()->CancelNotification(std::string("NIGHT_NOTIFICATION_ID"));
    // The whole list is compared, so cancelling a reminder that was not shown yet must withdraw
    // its timer and do nothing else, not even close a notification.
    EXPECT_EQ(service->lines, (std::vector<std::string>{"withdraw " + std::string(kUnitPrefix) +
                                                        std::to_string(night) + ".timer"}));
    EXPECT_EQ(KeptByType(), NineDaysFrom(2027, 3, 10, 10, 0));
    EXPECT_EQ(ZoltPrefs::GetInt("NIGHT_NOTIFICATION_ID", -1), night) << "the stored id stays";

    // Two different ways to find nothing: the night id is still stored but no longer among the
    // kept entries, while lunch was never scheduled and has no stored id, which is the case that
    // gets logged.
    service->lines.clear();
    Reminders()->CancelNotification(std::string("NIGHT_NOTIFICATION_ID"));
    Reminders()->CancelNotification(std::string("LUNCH_NOTIFICATION_ID"));
    EXPECT_TRUE(service->lines.empty()) << "a cancelled or never stored type changes nothing";
    EXPECT_TRUE(
        logs.Contains("Zolt Notifications : Not cancelling notification; No notification "
                      "id found for notification type : LUNCH_NOTIFICATION_ID"));
}

TEST_F(NotificationsTest, ThePlayersSwitchOffCancelsEverythingHandedOverAndOnSchedulesAgain) {
    bool allowed = true;
    remote->values = {{"showNightNotifs", "true"}, {"showEveningNotifs", "true"}};
    SetUtc(Utc(2027, 3, 10, 10, 0));
    StartUp();
    // The callback refers to the local variable, so changing allowed below changes the answer the
    // manager gets without setting the callback again.
    Reminders()->playerAllowsNotifications = [&allowed] { return allowed; };
    std::vector<std::string> units;
    // Collected before the switch goes off, because afterwards the kept list is empty and the unit
    // names are gone.
    for (const KeptReminder& r : Desktop()->Kept()) units.push_back("withdraw " + r.unit);
    ASSERT_EQ(units.size(), 11u);
    service->lines.clear();

    allowed = false;
    Reminders()->OnPlayerSwitchChanged(false);
    // Every timer is withdrawn in the order of the kept list, and only then are the notifications
    // on screen closed.
    EXPECT_EQ(service->lines, Plus(units, {"close all"}));
    EXPECT_TRUE(Desktop()->Kept().empty());

    // A start with the switch off schedules nothing.
    RestartGame();
    // The restart creates a new manager without the callback. It has to be set before StartUp,
    // since the reminders are scheduled during the start-up.
    Reminders()->playerAllowsNotifications = [&allowed] { return allowed; };
    service->lines.clear();
    StartUp();
    EXPECT_TRUE(service->Starting("hand over").empty());
    EXPECT_TRUE(Desktop()->Kept().empty());

    allowed = true;
    // Turning the switch on schedules the full set at once, without waiting for the next start.
    Reminders()->OnPlayerSwitchChanged(true);
    EXPECT_EQ(service->Starting("hand over").size(), 11u);
    EXPECT_EQ(Desktop()->Kept().size(), 11u);
}

TEST_F(NotificationsTest, AReminderDueWhileTheGameRunsIsShownAtItsTime) {
    remote->values = {{"showNightNotifs", "true"}};
    // Twenty seconds before the night slot: early enough for the start-up to finish first, and
    // still before 17:30, so that night is planned for today.
    SetUtc(Utc(2027, 3, 10, 17, 29, 40));
    StartUp();
    std::vector<std::string> delivered;
    auto subscription = Reminders()->LocalNotificationDelivered.Subscribe(
        [&delivered](std::shared_ptr<StandardModules::Notifications::IGameNotification> n) {
            delivered.push_back(n->Body());
        });
    const int night = ZoltPrefs::GetInt("NIGHT_NOTIFICATION_ID", -1);
    service->lines.clear();
    while (ZoltGameManagerClock::GetUtcNow() < Utc(2027, 3, 10, 17, 29, 59)) Frame();
    EXPECT_TRUE(service->Starting("show").empty()) << "not before its time";
    // The loop stops at the first frame at or after 17:29:59, so 1.1 seconds more passes 17:30:00
    // for certain.
    RunFor(1.1);
    ASSERT_EQ(service->Starting("show").size(), 1u);
    const std::string show = service->Starting("show").front();
    EXPECT_EQ(show.rfind("show " + std::to_string(night) + " Tessivo: ", 0), 0u) << show;
    EXPECT_EQ(delivered.size(), 1u) << "the game in front hears of it";
    // In front, the order is show, then deliver to the subscriber, then close, so the close is the
    // last line recorded.
    EXPECT_EQ(service->lines.back(), "close " + std::to_string(night))
        << "and, as the game is in front, takes it off the screen";
    EXPECT_TRUE(logs.Contains("Zolt Notifications :  got notification : Tessivo"));
    // Ten were kept after the start-up, nine daily and one night; the night one leaves the list
    // when it is shown.
    EXPECT_EQ(Desktop()->Kept().size(), 9u) << "shown, it is no longer kept";
    RunFor(2);
    EXPECT_EQ(service->Starting("show").size(), 1u) << "shown once";
}

TEST_F(NotificationsTest, InTheBackgroundADueReminderStaysAndComingBackDismissesIt) {
    remote->values = {{"showNightNotifs", "true"}};
    // However little time the start-up takes, the ten seconds run below reach past 17:30 from
    // here.
    SetUtc(Utc(2027, 3, 10, 17, 29, 50));
    StartUp();
    App().SetPaused(true);
    // Lets the pause take effect before the recording is cleared, so that the lines below come
    // from the background only.
    Frame();
    service->lines.clear();
    RunFor(10);
    ASSERT_EQ(service->Starting("show").size(), 1u);
    EXPECT_TRUE(service->Starting("close").empty()) << "nobody is looking at the game";
    App().SetPaused(false);
    Frame();
    EXPECT_EQ(service->lines.back(), "close all") << "back in front, what was shown is dismissed";
}

TEST_F(NotificationsTest, ARemoteSwitchTurnedOffCancelsWhatAnEarlierStartScheduledForIt) {
    remote->values = {{"showNightNotifs", "true"}, {"showEveningNotifs", "true"}};
    SetUtc(Utc(2027, 3, 10, 10, 0));
    StartUp();
    // Both ids are read before the restart, because the next start stores a new one for the
    // evening reminder.
    const int night = ZoltPrefs::GetInt("NIGHT_NOTIFICATION_ID", -1);
    const int evening = ZoltPrefs::GetInt("EVENING_NOTIFICATION_ID", -1);
    remote->values = {{"showNightNotifs", "false"}, {"showEveningNotifs", "true"}};
    RestartGame();
    // Cleared after the restart and before the start-up, so the withdrawals counted are those of
    // the second start.
    service->lines.clear();
    StartUp();
    const std::string unit = kUnitPrefix + std::to_string(night) + ".timer";
    EXPECT_EQ(std::count(service->lines.begin(), service->lines.end(), "withdraw " + unit), 1);
    EXPECT_EQ(
        std::count(service->lines.begin(), service->lines.end(),
                   "withdraw " + std::string(kUnitPrefix) + std::to_string(evening) + ".timer"),
        1)
        << "the evening's is replaced like every other";
    EXPECT_EQ(KeptByType(), Plus(NineDaysFrom(2027, 3, 10, 10, 0),
                                 {"EVENING_NOTIFICATION_ID at 2027-03-10 20:30"}));
    EXPECT_EQ(Desktop()->Kept().size(), 10u);
}

TEST_F(NotificationsTest, AReminderOfAnEarlierRunThatCameDueMeanwhileIsNotShownLate) {
    SetUtc(Utc(2027, 3, 10, 10, 0));
    StartUp();
    // A notification of a type of the game's own, which no start plans or cancels.
    Reminders()->ScheduleNotification(3600, "", "A free event is ready", "EVENT_NOTIFICATION_ID",
                                      "Event");
    ASSERT_EQ(Desktop()->Kept().size(), 10u);
    RestartGame();
    SetUtc(Utc(2027, 3, 10, 12, 0));
    service->lines.clear();
    StartUp();
    RunFor(1);
    EXPECT_TRUE(service->Starting("show").empty()) << testing::PrintToString(service->lines);
    EXPECT_TRUE(logs.Contains("1 reminder(s) came due while the game was closed"));
    // The start plans its nine daily reminders anew, and the overdue one is dropped from the list
    // without being shown.
    EXPECT_EQ(Desktop()->Kept().size(), 9u);
}

TEST_F(NotificationsTest, WithoutAPlatformEveryOperationSaysSoAndDoesNothing) {
    // The fixture has added the manager already. Clearing the factory still works here because the
    // manager calls it during the start-up, not when it is added.
    NotificationsManager::PlatformFactory = nullptr;
    StartUp();
    EXPECT_TRUE(
        logs.Contains("Zolt Notifications : Platform is null because of unsupported platform."));
    EXPECT_FALSE(logs.Contains("Requesting notification permission..."))
        << "there is nobody to ask";
    // The start-up may log the same message, so only the increase from here on is compared.
    const int before = logs.Count("Zolt Notifications : Platform is not supported");
    Reminders()->ScheduleNotification(60, "", "text", "SOME_TYPE", "");
    Reminders()->CancelNotification(std::string("SOME_TYPE"));
    Reminders()->DismissAllNotifications();
    Reminders()->OnPlayerSwitchChanged(false);
    // Four calls give five messages, so one call reaches the platform check more than once. A
    // change to how these operations call each other changes this number.
    EXPECT_EQ(logs.Count("Zolt Notifications : Platform is not supported") - before, 5);
    EXPECT_EQ(ZoltPrefs::GetInt("SOME_TYPE", -1), -1);
    EXPECT_TRUE(service->lines.empty());
}

TEST_F(NotificationsTest, BeforeInitializationTheMissYouRemindersRetryEveryFiveSeconds) {
    const double asked = engine::Time::unscaledTime;
    // Each call made too early sets up a retry of its own, though the warning appears only once.
    Reminders()->MissYouNotification();
    Reminders()->MissYouNotification();
    EXPECT_EQ(logs.Count("Notification was attempted to be scheduled, but NotificationsManager "
                         "is not init yet"),
              1)
        << "warned once per run";
    StartUp();
    // Leaves half a second before the retries, so the nine counted next can come only from the
    // start-up.
    ASSERT_LT(engine::Time::unscaledTime - asked, 4.5) << "the start-up initialized it first";
    EXPECT_EQ(service->Starting("hand over").size(), 9u) << "the start-up's own reminders";
    // Runs for what is left of the five seconds since the first request, plus a tenth to be past
    // the retries.
    RunFor(5.0 - (engine::Time::unscaledTime - asked) + 0.1);
    // Nine from the start-up and nine from each of the two retries: 9 + 2 x 9 = 27.
    EXPECT_EQ(service->Starting("hand over").size(), 27u)
        << "both retries came 5 s later and rescheduled all nine";
    RunFor(10);
    EXPECT_EQ(service->Starting("hand over").size(), 27u) << "a retry that worked is not repeated";
}

}  // namespace
}  // namespace notificationstest
