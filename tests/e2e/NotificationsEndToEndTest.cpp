// Reminders in the real program against a real notification service: a
// private session bus (dbus-daemon) with python-dbusmock's notification
// server and a mock systemd user manager on it. The application clock starts
// where the test says (a test build's TESSIVO_TEST_UTC), so a reminder comes
// due while the game runs; the test reads back what was shown, in which
// language, which timers were handed over, and which were stopped again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "NotificationServers.h"
#include "PrivateBus.h"
#include "TessivoProgram.h"
#include "engine/prefs/PreferenceStore.h"
#include "localization/LanguageFile.h"
#include "notifications/KeptReminders.h"
#include "platform/RunningLock.h"
#include "support/TempDir.h"

namespace {

using e2e::NotificationServers;
using nlohmann::json;
using StandardModules::Notifications::KeptReminder;
using StandardModules::Notifications::KeptReminders;

std::string ShippedText(const std::string& code, const std::string& tag) {
    const std::string file =
        std::string(TESSIVO_CONTENT_DIR) + "/localization/lang/strings-" + code + ".xml";
    return Localization::LanguageFile::Parse(e2e::ReadFile(file), file).tags.at(tag);
}

/// The shipped reminder texts of a language: its eleven loading tips.
std::set<std::string> ReminderTexts(const std::string& code) {
    const std::string file =
        std::string(TESSIVO_CONTENT_DIR) + "/localization/lang/strings-" + code + ".xml";
    const auto tags = Localization::LanguageFile::Parse(e2e::ReadFile(file), file).tags;
    std::set<std::string> texts;
    // The tags run from txtLoadingTip1 to txtLoadingTip11. Two equal texts would merge in the set,
    // which does not matter as the tests only ask whether a text is in it.
    for (int i = 1; i <= 11; ++i) texts.insert(tags.at("txtLoadingTip" + std::to_string(i)));
    return texts;
}

/// 2027-01-31 17:29:00 UTC: the night reminder comes due a minute into the run.
constexpr long long kLastEveningOfJanuary = 1801416540;

class NotificationsEndToEndTest : public ::testing::Test {
protected:
    // What is seeded here lies in the data folder before the first run starts, so the program
    // finds it as the state of an earlier run.
    NotificationsEndToEndTest() : bus(dir.Path() / "bus") {
        e2e::SeedNoDailyRewardDue(Data());
        // What an earlier run fetched and activated: night and evening reminders on.
        std::filesystem::create_directories(Data() / "remote-config");
        std::ofstream(Data() / "remote-config" / "active.json")
            << R"({"values": {"showNightNotifs": "true", "showEveningNotifs": "true"}})";
    }
    std::filesystem::path Data() const { return dir.Path() / "data"; }
    // The address of the private bus is added to each run's environment, so the program talks to
    // the mocks and not to the desktop's own services. "data" is relative to dir.Path() and so
    // names the same folder as Data().
    e2e::RunResult Run(const NotificationServers& servers, std::vector<std::string> args,
                       std::vector<std::string> env = {}) {
        args.insert(args.begin(), {"--headless", "--data-dir", "data"});
        env.push_back(servers.Environment());
        return e2e::RunTessivo(args, dir.Path(), env);
    }
    // Reads the reminders from the preferences the last run left. A problem while parsing fails
    // the test, but the reminders that could be read are still returned.
    std::vector<KeptReminder> Kept() const {
        engine::PreferenceStore store(Data() / "prefs.sqlite");
        std::vector<std::string> problems;
        auto kept = KeptReminders::Parse(store.GetString(KeptReminders::kPrefKey), problems);
        EXPECT_TRUE(problems.empty());
        return kept;
    }
    /// The timers handed over in `calls`, by name, with their calendar time.
    static std::vector<std::pair<std::string, std::string>> Timers(const json& calls) {
        std::vector<std::pair<std::string, std::string>> out;
        // StartTransientUnit takes the unit name, a mode, the unit's properties and a list of
        // auxiliary units, so args[0] is the timer's name and args[2] its properties. Each
        // property is a name and value pair.
        for (const json& args : NotificationServers::Of(calls, "StartTransientUnit")) {
            std::string when;
            // The value of TimersCalendar is a list of pairs, and the second half of the first
            // pair is the time, such as "2027-01-31 17:30:00 UTC". A unit without the property
            // keeps an empty time.
            for (const json& property : args[2])
                if (property[0] == "TimersCalendar") when = property[1][0][1];
            out.emplace_back(args[0], when);
        }
        return out;
    }
    // The unit names in the order the stop calls came in, repeats included, so a timer stopped
    // twice would show up twice.
    static std::vector<std::string> Stopped(const json& calls) {
        std::vector<std::string> out;
        for (const json& args : NotificationServers::Of(calls, "StopUnit")) out.push_back(args[0]);
        return out;
    }

    // Declared before `bus`, because members are built in this order: the bus takes its folder
    // from dir.Path(), and it is destroyed before the directory is.
    testsupport::TempDir dir;
    e2e::PrivateBus bus;
};

TEST_F(NotificationsEndToEndTest, ADueReminderIsShownInThePlayersLanguageAndTheRestHandedOver) {
    NotificationServers servers(bus);
    ASSERT_EQ(servers.Problem(), "");
    // The clock starts at 17:29:00 and the night reminder is due at 17:30:00, so 60 seconds in, it
    // falls within the 75 seconds before the program quits.
    const e2e::RunResult run = Run(servers, {"--lang", "FR", "--quit-after", "75"},
                                   {"TESSIVO_TEST_UTC=" + std::to_string(kLastEveningOfJanuary)});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // Shown at 17:30 on the application clock, in French, and as the game is in front,
    // taken off the screen again.
    const json shown = servers.NotificationCalls();
    const auto notified = NotificationServers::Of(shown, "Notify");
    // A fatal check, since front() below would be undefined on an empty list.
    ASSERT_EQ(notified.size(), 1u) << shown.dump() << run.output;
    // The indexes follow the arguments of the desktop Notify call: 0 the application's name, 2 the
    // icon, 3 the title, 4 the body and 6 the hints. Urgency 1 in the hints is the normal level.
    const json& night = notified.front();
    EXPECT_EQ(night[0], "Tessivo") << "the application's name";
    EXPECT_EQ(night[2].get<std::string>().rfind("file://", 0), 0u) << "the game's icon";
    EXPECT_EQ(night[3], ShippedText("FR", "txtReminderTitleNight"));
    const std::set<std::string> french = ReminderTexts("FR");
    // The body may be any of the eleven tips, so it is looked up in the French set and not
    // compared with one text.
    EXPECT_TRUE(french.count(night[4].get<std::string>())) << night[4];
    EXPECT_EQ(night[6]["urgency"], 1) << "the reminder channel's urgency";
    EXPECT_EQ(night[6]["desktop-entry"], "com.tessivo.Tessivo");
    EXPECT_EQ(NotificationServers::Of(shown, "CloseNotification").size(), 1u) << shown.dump();
    EXPECT_NE(run.output.find("Zolt Notifications :  got notification : " +
                              ShippedText("FR", "txtReminderTitleNight")),
              std::string::npos);

    // Eleven timers: nine days into February at the time of the start, the night's at 17:30,
    // the evening's at 20:30; each runs this program's reminder mode with its id.
    const json scheduled = servers.SchedulerCalls();
    const auto timers = Timers(scheduled);
    ASSERT_EQ(timers.size(), 11u) << scheduled.dump();
    // The list is in the order of handing over, with the daily reminders first: day 1 is
    // timers[0], day 9 is timers[8]. The first 13 characters, such as "2027-02-01 17", cover the
    // date and the hour only, because the minutes and seconds follow the moment the program
    // started.
    for (int day = 1; day <= 9; ++day)
        EXPECT_EQ(timers[day - 1].second.substr(0, 13), "2027-02-0" + std::to_string(day) + " 17")
            << timers[day - 1].second;
    EXPECT_EQ(timers[9].second, "2027-01-31 17:30:00 UTC");
    EXPECT_EQ(timers[10].second, "2027-01-31 20:30:00 UTC");
    // Index 10 is the evening timer, 3 its list of auxiliary units and 0 the service that the
    // timer starts; service[1] holds that service's properties.
    const json service = NotificationServers::Of(scheduled, "StartTransientUnit")[10][3][0];
    for (const json& property : service[1])
        if (property[0] == "ExecStartEx") {
            // An ExecStartEx entry is made of the program's path, its arguments and its flags, so
            // [1] is the argument list and [2] the flags. With "no-env-expand" systemd leaves a
            // dollar sign in an argument as it is.
            const json& argv = property[1][0][1];
            EXPECT_EQ(argv[0], TESSIVO_BINARY);
            EXPECT_EQ(argv[1], "--data-dir");
            // The run was given the relative "data", but the timer has to carry the absolute path,
            // as a service started by systemd does not begin in the test's folder.
            EXPECT_EQ(argv[2], std::filesystem::canonical(Data()).string());
            EXPECT_EQ(argv[3], "--show-reminder");
            EXPECT_EQ(property[1][0][2], json::array({"no-env-expand"}));
        }

    // The ten not yet shown are kept, in French.
    const std::vector<KeptReminder> kept = Kept();
    // Eleven were handed over and the night reminder was shown during the run, which leaves ten.
    // They are stored in the order of the timers: the first daily one in front, the evening one
    // last.
    ASSERT_EQ(kept.size(), 10u);
    for (const KeptReminder& r : kept) EXPECT_TRUE(french.count(r.body)) << r.body;
    EXPECT_EQ(kept.front().title, ShippedText("FR", "txtReminderTitleMissYou"));
    EXPECT_EQ(kept.back().title, ShippedText("FR", "txtReminderTitleEvening"));
}

TEST_F(NotificationsEndToEndTest, TheReminderRunShowsAKeptReminderUnlessTheGameRunsThere) {
    NotificationServers servers(bus);
    ASSERT_EQ(servers.Problem(), "");
    ASSERT_EQ(
        Run(servers, {"--lang", "AR", "--script", e2e::Script("reminders_set_up.script").string()})
            .exitCode,
        0);
    const std::vector<KeptReminder> kept = Kept();
    ASSERT_EQ(kept.size(), 11u);
    const KeptReminder& evening = kept.back();
    // Starts the program as a timer would, with only the data folder and the reminder's id. It
    // goes through RunProgram with the private bus as its one extra environment entry.
    const auto reminderRun = [&](int id) {
        return e2e::RunProgram(TESSIVO_BINARY,
                               {"--data-dir", "data", "--show-reminder", std::to_string(id)},
                               dir.Path(), {servers.Environment()});
    };
    {
        // A game running on the folder shows its own reminders.
        platform::RunningLock game(Data() / "tessivo.lock");
        // The test itself plays the running game by holding the lock on the data folder. The lock
        // goes out of scope with this block, which lets the next reminder run take the other path
        // and show the reminder.
        ASSERT_TRUE(game.Held());
        const e2e::RunResult run = reminderRun(evening.id);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("shows reminder " + std::to_string(evening.id) + " itself"),
                  std::string::npos)
            << run.output;
        // The calls add up from the start of the servers, so an empty list also says that the
        // set-up run put nothing on the screen.
        EXPECT_TRUE(NotificationServers::Of(servers.NotificationCalls(), "Notify").empty());
    }
    const e2e::RunResult run = reminderRun(evening.id);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto notified = NotificationServers::Of(servers.NotificationCalls(), "Notify");
    // Exactly one call in total: the run made while the lock was held added none.
    ASSERT_EQ(notified.size(), 1u) << run.output;
    EXPECT_EQ(notified.front()[3], ShippedText("AR", "txtReminderTitleEvening"));
    // The body must be the very text stored in the set-up run, so the reminder run shows what was
    // kept and does not draw a new tip.
    EXPECT_EQ(notified.front()[4], evening.body);
    EXPECT_TRUE(ReminderTexts("AR").count(evening.body)) << evening.body;

    // An id that is not kept, as for a timer left from earlier, is a normal end and not an error:
    // exit code 0, a line in the output, and the count of Notify calls stays at one.
    const e2e::RunResult unknown = reminderRun(9999);
    EXPECT_EQ(unknown.exitCode, 0);
    EXPECT_NE(unknown.output.find("reminder 9999 is no longer kept"), std::string::npos);
    EXPECT_EQ(NotificationServers::Of(servers.NotificationCalls(), "Notify").size(), 1u);
}

TEST_F(NotificationsEndToEndTest, ANewStartStopsTheLastStartsTimersAndTheSwitchOffStopsAll) {
    NotificationServers servers(bus);
    ASSERT_EQ(servers.Problem(), "");
    ASSERT_EQ(Run(servers, {"--script", e2e::Script("reminders_set_up.script").string()}).exitCode,
              0);
    const auto first = Timers(servers.SchedulerCalls());
    ASSERT_EQ(first.size(), 11u);

    const e2e::RunResult run =
        Run(servers, {"--script", e2e::Script("notifications_off.script").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The mock manager lives through all runs of this test, so its calls add up: 11 from the first
    // start and 11 from the second make 22.
    const json calls = servers.SchedulerCalls();
    const auto all = Timers(calls);
    ASSERT_EQ(all.size(), 22u) << "the second start handed over eleven more";
    std::vector<std::string> expected;
    for (const auto& [unit, when] : all) expected.push_back(unit);
    std::vector<std::string> stopped = Stopped(calls);
    // Comparing whole lists checks three things at once: each unit handed over was stopped, none
    // was stopped twice, and the order was the same. The first eleven entries belong to the first
    // start, the last eleven to the second.
    EXPECT_EQ(stopped, expected)
        << "the start stopped the first start's timers, the switch its own, each once";
    EXPECT_NE(run.output.find("the player turned notifications off"), std::string::npos);
    EXPECT_TRUE(Kept().empty());
    engine::PreferenceStore store(Data() / "prefs.sqlite");
    // The stored value runs against the key's name: 1 means notifications are off. The default of
    // 0 is what a missing key would give, so 1 also proves that the switch was saved.
    EXPECT_EQ(store.GetInt("isNotificationEnabled", 0), 1) << "the switch is off";

    // With the switch off, a start hands nothing over.
    ASSERT_EQ(Run(servers, {"--script", e2e::Script("reminders_set_up.script").string()}).exitCode,
              0);
    // Still the 22 of before, so the third run added no timer.
    EXPECT_EQ(Timers(servers.SchedulerCalls()).size(), 22u);
}

TEST_F(NotificationsEndToEndTest, WithoutTheServicesOrWithoutABusTheGamePlaysOnAndSaysSoOnce) {
    {
        // A bus with the notification server but no user manager.
        NotificationServers servers(bus, false);
        ASSERT_EQ(servers.Problem(), "");
        const e2e::RunResult run =
            Run(servers, {"--script", e2e::Script("reminders_set_up.script").string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::size_t lines = 0;
        // Each search starts one character after the last hit, so every occurrence is counted once
        // and the loop ends when find returns npos.
        for (std::size_t at = run.output.find("no per-user scheduler"); at != std::string::npos;
             at = run.output.find("no per-user scheduler", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << run.output;
        // Kept although no timer could be handed over, so a missing scheduler does not lose the
        // reminders.
        EXPECT_EQ(Kept().size(), 11u) << "kept for the game's own runs";
    }
    // Calls RunTessivo directly, because Run would add the address of running servers. The address
    // given names a socket path where nothing listens, so connecting to the bus fails.
    const e2e::RunResult run = e2e::RunTessivo(
        {"--headless", "--data-dir", "data", "--script",
         e2e::Script("reminders_set_up.script").string()},
        dir.Path(), {"DBUS_SESSION_BUS_ADDRESS=unix:path=" + (dir.Path() / "none").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("no session D-Bus; no reminders in this run"), std::string::npos)
        << run.output;
}

}  // namespace
