// Analytics of the real program against real collectors (nginx on loopback,
// each request body kept as a file): a scripted game's events arrive with
// their parameters; events wait in the queue while the collector is down and
// arrive once each after a restart; a refused consent sends nothing; the
// launch report of an online start and the measured offline start; and
// SIGKILLs at random moments lose and duplicate nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>

#include "NginxServer.h"
#include "TessivoProgram.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/EventQueue.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

/// One event as a collector received it.
struct Received {
    // Id of the batch that carried the event; a batch sent again keeps its id.
    std::string batch;
    // The event's own number, by which the tests find lost and duplicated events.
    std::int64_t seq = 0;
    json event;
};

// The fixture keeps two servers apart: one for configuration, up for the whole test, and a
// collector that exists only once a test starts it. This lets a test run the program with a
// working network but nobody listening for its events.
class AnalyticsEndToEndTest : public ::testing::Test {
protected:
    // The collector's port is picked here, before any collector runs, so that the settings can
    // name its address even while it is down.
    AnalyticsEndToEndTest()
        : config(dir.Path() / "config"), collectorPort(e2e::FreeLoopbackPort()) {
        config.Serve("/config.json", json{{"screenSleepTime", -1}}.dump());
    }

    // Listens on the port already written into the settings. The helpers that read the collector
    // dereference the optional, so a test must call this before using them.
    void StartCollector() { collector.emplace(dir.Path() / "collector", 0, collectorPort); }

    fs::path Content(const json& more = json::object()) {
        const std::string base = "http://127.0.0.1:" + std::to_string(collectorPort);
        json record = {{"remoteConfigUrl", config.Url("/config.json")},
                       {"remoteConfigTimeoutMs", 20000},
                       {"backendUrl", base},
                       {"analyticsUrl", base + "/collect"},
                       {"analyticsFlushSeconds", 30},
                       {"analyticsTimeoutMs", 20000},
                       {"privacyPolicyUrl", config.Url("/privacy")},
                       {"updateHelpUrl", config.Url("/help")},
                       {"ntpServers", json::array()},
                       {"nistServers", json::array()},
                       {"ips", json::array()},
                       {"httpTimeUrl", config.Url("/")},
                       {"webRequestUrl", config.Url("/ok")},
                       {"noContentUrl", config.Url("/ok")}};
        // Top-level keys in more replace the defaults above or are added to them;
        // {"analyticsBatchSize", 2} leaves all the other settings as they are.
        record.update(more);
        return e2e::ContentWithNetworkSettings(dir.Path(), record);
    }

    // The content folder is read at the time of the call, so a test that reassigns content must do
    // so before building its arguments.
    std::vector<std::string> Args(const std::string& script) {
        return {"--headless",
                "--data-dir",
                "data",
                "--seed",
                "5",
                "--content-dir",
                content.string(),
                "--log-level",
                "info",
                "--mode",
                "Mode_9X9",
                "--script",
                e2e::Script(script).string()};
    }
    e2e::RunResult Run(const std::string& script) {
        return e2e::RunTessivoWithNetwork(Args(script), dir.Path());
    }

    /// A returning player's saved 9x9 game one move from its end; the best score 1,234.
    void SeedGameOneMoveFromItsEnd() {
        e2e::SeedGameOneMoveFromItsEnd(dir.Path() / "data");
        engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
        // Written after the shared seeding, into the same store; the game reports it later as
        // "1,234".
        store.SetInt("bestScore_Mode_9X9", 1234);
        ASSERT_TRUE(store.Flush());
    }
    void SeedRefusedConsent() { e2e::SeedRefusedConsent(dir.Path() / "data"); }

    /// Every analytics event the collector stored, a repeated batch (same id) once.
    std::vector<Received> Events(int* repeatedBatches = nullptr) const {
        std::vector<Received> out;
        // Maps a batch id to the exact body first received under it.
        std::map<std::string, std::string> seen;
        int repeats = 0;
        for (const std::string& text : collector->Bodies("collect")) {
            const json body = json::parse(text);
            const std::string id = body.at("batch");
            if (const auto found = seen.find(id); found != seen.end()) {
                // A resent batch must match the first one byte for byte, not merely hold the same
                // events.
                EXPECT_EQ(found->second, text) << "a batch is repeated as it was";
                ++repeats;
                // Skipping the repeat means that a seq seen twice in the result comes from two
                // different batches, or from twice within one, and not from a resend.
                continue;
            }
            seen[id] = text;
            for (const json& event : body.at("events")) out.push_back({id, event.at("seq"), event});
        }
        if (repeatedBatches) *repeatedBatches = repeats;
        return out;
    }
    // Parses the stored bodies again on each call, so the result covers all runs of the test so
    // far, not just the latest.
    std::vector<json> Named(const std::string& name) const {
        std::vector<json> out;
        for (const Received& r : Events())
            if (r.event.value("name", "") == name) out.push_back(r.event.at("params"));
        return out;
    }
    // One event per request here, and no batch id to go by, so an event delivered twice is listed
    // twice.
    std::vector<std::string> MonitoredEvents() const {
        std::vector<std::string> out;
        for (const std::string& text : collector->Bodies("api/trackEvent"))
            out.push_back(json::parse(text).at("data").at("event"));
        return out;
    }
    std::size_t Queued(const char* sink) const {
        // Opens the program's own queue file, so the count is what remains on disk after the run;
        // the sink is "analytics" or "monitoring".
        platform::EventQueue queue(dir.Path() / "data" / "analytics-queue.sqlite", 100000);
        return queue.Size(sink);
    }
    int PostsLogged() const {
        int n = 0;
        // The comparison adds 1 or 0. This reads the request log rather than the stored bodies, so
        // it counts POSTs to any address.
        for (const std::string& line : collector->Requests()) n += line.starts_with("POST ");
        return n;
    }

    // Declared first, so it is built before the servers that keep their folders in it and
    // destroyed after them.
    testsupport::TempDir dir;
    e2e::NginxServer config;
    std::uint16_t collectorPort;
    std::optional<e2e::NginxServer> collector;
    // Content() reads dir, config and collectorPort while the fixture is being built, so this
    // member must stay below them.
    fs::path content = Content();
};

TEST_F(AnalyticsEndToEndTest, AScriptedGameSendsGameStartPlacementAndGameOverWithTheirFields) {
    ASSERT_EQ(config.Problem(), "");
    StartCollector();
    ASSERT_EQ(collector->Problem(), "");
    // Must come before Run: the "continued_game" type and the move count checked below depend on
    // this saved game.
    SeedGameOneMoveFromItsEnd();
    const e2e::RunResult run = Run("analytics_game.script");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto views = Named("view_item");
    // Fatal, since views[0] is read next; the other lists are guarded the same way.
    ASSERT_EQ(views.size(), 1u) << run.output;
    EXPECT_EQ(views[0]["counter"], "game");
    EXPECT_EQ(views[0]["type"], "continued_game");
    EXPECT_EQ(views[0]["game_mode"], "Mode_9X9");
    EXPECT_EQ(views[0]["boss_info"], "1,234");
    EXPECT_EQ(views[0]["ad_unit_id"], "_000000");
    EXPECT_EQ(views[0]["kochava_local_device_id_1"].get<std::string>().size(), 16u);

    const auto milestones = Named("tutorial_complete");
    ASSERT_EQ(milestones.size(), 1u) << run.output;
    EXPECT_EQ(milestones[0]["counter"], "tutorial_complete_1000pts");
    EXPECT_EQ(milestones[0]["game_mode"], "Mode_9X9");
    EXPECT_GE(milestones[0]["score"].get<int>(), 1000);

    const auto ends = Named("level_end");
    ASSERT_EQ(ends.size(), 1u) << run.output;
    EXPECT_EQ(ends[0]["counter"], "game_completion");
    EXPECT_EQ(ends[0]["type"], "continued_game");
    EXPECT_EQ(ends[0]["moves"], 78) << "77 blocks saved, one placed";
    // Both events come from the one move played, so they must carry the same score.
    EXPECT_EQ(ends[0]["score"], milestones[0]["score"]);
    EXPECT_EQ(ends[0]["rconfig3"].get<std::string>().empty(), false);
    // The frame rate the game reached rides along in ad_type.
    ASSERT_TRUE(ends[0]["ad_type"].is_string()) << ends[0].dump();
    EXPECT_GT(std::stod(ends[0]["ad_type"].get<std::string>()), 0.0) << ends[0].dump();

    const auto monitored = MonitoredEvents();
    // Monitoring uses its own names for the same moments: "View" goes with view_item, "Tutorial
    // Complete" with tutorial_complete and "Level Complete" with level_end.
    for (const char* name : {"View", "Tutorial Complete", "Level Complete"})
        EXPECT_EQ(std::count(monitored.begin(), monitored.end(), name), 1) << name;
    EXPECT_EQ(Queued("analytics"), 0u);
    EXPECT_EQ(Queued("monitoring"), 0u);
    struct stat info {};
    ASSERT_EQ(::stat((dir.Path() / "data" / "analytics-queue.sqlite").c_str(), &info), 0);
    // The mask keeps the permission bits only; 0600 means that the owner alone can read and write
    // the queue.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(AnalyticsEndToEndTest, WithTheCollectorDownEventsWaitAndArriveOnceEachAfterARestart) {
    ASSERT_EQ(config.Problem(), "");
    e2e::SeedNoDailyRewardDue(dir.Path() / "data");
    // StartCollector has not been called, so nothing answers on the collector's port during this
    // run.
    const e2e::RunResult down = Run("analytics_quick.script");
    ASSERT_EQ(down.exitCode, 0) << down.output;
    EXPECT_NE(down.output.find("[Collector] could not deliver batch"), std::string::npos)
        << down.output;
    EXPECT_NE(down.output.find("Could not log event View to monitoring db."), std::string::npos)
        << down.output;
    // Taken before the second run, which empties the queue.
    const std::size_t waiting = Queued("analytics");
    ASSERT_GE(waiting, 2u) << "the game start and the launch report";
    EXPECT_GE(Queued("monitoring"), 1u);

    // Comes up on the same port, so the second run needs no new settings to reach it.
    StartCollector();
    ASSERT_EQ(collector->Problem(), "");
    const e2e::RunResult up = Run("analytics_quick.script");
    ASSERT_EQ(up.exitCode, 0) << up.output;
    EXPECT_EQ(Queued("analytics"), 0u);
    EXPECT_EQ(Queued("monitoring"), 0u);
    // Starts at -1 so that the check for 0 passes only if Events really set it.
    int repeats = -1;
    const auto events = Events(&repeats);
    EXPECT_EQ(repeats, 0);
    // Counting by seq also checks the numbering across the restart: if the second run began again
    // from the first run's numbers, those would count 2.
    std::map<std::int64_t, int> count;
    for (const Received& r : events) ++count[r.seq];
    for (const auto& [seq, n] : count) EXPECT_EQ(n, 1) << "event " << seq;
    // Both runs play the same script and so should queue equally many events: with 2 waiting, 4
    // must arrive.
    EXPECT_EQ(events.size(), waiting * 2) << "the first run's events and the second's";
    EXPECT_EQ(Named("view_item").size(), 2u);
    EXPECT_EQ(Named("login").size(), 2u);
}

TEST_F(AnalyticsEndToEndTest, WithConsentRefusedNothingIsSent) {
    ASSERT_EQ(config.Problem(), "");
    StartCollector();
    ASSERT_EQ(collector->Problem(), "");
    SeedGameOneMoveFromItsEnd();
    SeedRefusedConsent();
    const e2e::RunResult run = Run("analytics_game.script");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Shows that the game really reached its end and raised the event; without this, the empty
    // collector below could just mean that nothing happened.
    EXPECT_NE(run.output.find("Sending In Game Event: Level Complete"), std::string::npos)
        << run.output;
    // Covers monitoring and crash posts as well as analytics batches.
    EXPECT_EQ(PostsLogged(), 0);
    EXPECT_TRUE(collector->Bodies("collect").empty());
    EXPECT_EQ(Queued("analytics"), 0u) << "nothing is kept for later either";
    EXPECT_EQ(Queued("monitoring"), 0u);
}

TEST_F(AnalyticsEndToEndTest, TheLaunchReportOfAnOnlineStartAndTheFiguresOfAnOfflineOne) {
    ASSERT_EQ(config.Problem(), "");
    StartCollector();
    ASSERT_EQ(collector->Problem(), "");
    e2e::SeedNoDailyRewardDue(dir.Path() / "data");
    const std::regex entered(R"(main scene entered at ([0-9.]+) s engine time)");
    const std::regex took(R"(start-up took ([0-9.]+) s)");
    // The matches point into the searched string, so the run results are kept in named variables
    // for as long as m is read.
    std::smatch m;

    const e2e::RunResult online = Run("analytics_quick.script");
    ASSERT_EQ(online.exitCode, 0) << online.output;
    ASSERT_TRUE(std::regex_search(online.output, m, entered)) << online.output;
    const double mainScene = std::stod(m[1]);
    const auto reports = Named("login");
    ASSERT_EQ(reports.size(), 1u) << online.output;
    const double total = std::stod(reports[0]["type"].get<std::string>());
    EXPECT_EQ(reports[0]["end_state"], "1");
    EXPECT_EQ(reports[0]["currentlevel"], 0);
    EXPECT_GE(std::stod(reports[0]["game_mode"].get<std::string>()), 0.0);
    // The 0.01 allows for rounding in the reported text: a report of "3.20" still passes against a
    // main scene entered at 3.204, as 3.21 is larger.
    EXPECT_GE(total + 0.01, mainScene) << "sent once the main scene is entered";
    std::printf("launch-report case=online total_s=%.2f main_scene_s=%.3f rc_s=%s\n", total,
                mainScene, reports[0]["game_mode"].get<std::string>().c_str());

    // RunTessivo instead of RunTessivoWithNetwork makes this the offline start, with the arguments
    // otherwise equal.
    const e2e::RunResult offline = e2e::RunTessivo(Args("analytics_quick.script"), dir.Path());
    ASSERT_EQ(offline.exitCode, 0) << offline.output;
    ASSERT_TRUE(std::regex_search(offline.output, m, took)) << offline.output;
    const double offlineTotal = std::stod(m[1]);
    EXPECT_EQ(offline.output.find("Sent launch login event"), std::string::npos)
        << "an offline start sends no report";
    // The collector is still up and still holds the online run's report, so a count of 1 means the
    // offline run added none.
    EXPECT_EQ(Named("login").size(), 1u);
    std::printf("launch-report case=offline total_s=%.3f (not sent)\n", offlineTotal);
    std::fflush(stdout);
}

// SIGKILL at random moments while events are queued and sent, over and over on one data
// folder, then a run that ends normally: every event the program said it queued reached the
// collector, none in two batches, and nothing is left in the queue. A batch the collector
// took but whose answer the killed program never recorded comes again under its own id.
TEST_F(AnalyticsEndToEndTest, KillsAtRandomMomentsLoseAndDuplicateNoEvent) {
    ASSERT_EQ(config.Problem(), "");
    StartCollector();
    ASSERT_EQ(collector->Problem(), "");
    e2e::SeedNoDailyRewardDue(dir.Path() / "data");
    // Small batches spread the events over more requests, giving the kills more points between
    // sending and recording to land on. Args picks the new folder up from here on.
    content = Content({{"analyticsBatchSize", 2}});
    // The environment variable sets the number of kills for a longer or shorter run; the default
    // is 100.
    const int kills = std::getenv("TESSIVO_ANALYTICS_KILLS")
                          ? std::atoi(std::getenv("TESSIVO_ANALYTICS_KILLS"))
                          : 100;
    // A fixed seed repeats the same sequence of delays, though where each kill lands still depends
    // on the machine's timing.
    std::mt19937 random(20270104);
    // Microseconds, so a delay lies between 0 and 0.9 s.
    std::uniform_int_distribution<int> delayUs(0, 900000);
    std::set<std::int64_t> logged;
    const std::regex queued(R"(\[Analytics\] queued analytics event ([0-9]+))");
    // Gathers the event numbers the program printed as queued; each one is a promise checked
    // against the collector at the end.
    auto collect = [&](const std::string& output) {
        for (std::sregex_iterator it(output.begin(), output.end(), queued), end; it != end; ++it)
            logged.insert(std::stoll((*it)[1]));
    };
    int killed = 0, runs = 0;
    // A run that finishes before its kill does not count as killed, so the loop may need more runs
    // than kills; the cap of three times as many, 300 for 100 kills, keeps it from going on for
    // ever.
    while (killed < kills && runs < kills * 3) {
        ++runs;
        // The marker text ends in a space, so it does not match the "[Analytics] queued analytics
        // event" lines that collect looks for.
        const e2e::RunResult run =
            e2e::RunTessivoKilled(Args("analytics_quick.script"), dir.Path(), "[Analytics] queue ",
                                  std::chrono::microseconds(delayUs(random)));
        // The output of killed runs counts too: an event logged as queued just before the kill
        // must still arrive in a later run.
        collect(run.output);
        // An exit code of -1 stands for a run ended by a signal, as in the crash test below.
        if (run.exitCode == -1) ++killed;
    }
    ASSERT_EQ(killed, kills) << "runs: " << runs;
    // Left to end normally, so it can deliver whatever the killed runs left in the queue.
    const e2e::RunResult last = Run("analytics_quick.script");
    ASSERT_EQ(last.exitCode, 0) << last.output;
    collect(last.output);

    EXPECT_EQ(Queued("analytics"), 0u);
    int repeats = -1;
    std::map<std::int64_t, int> count;
    for (const Received& r : Events(&repeats)) ++count[r.seq];
    int duplicated = 0, lost = 0;
    // Events has already dropped resent batches, so a count above 1 is a true duplicate.
    for (const auto& [seq, n] : count) duplicated += n > 1;
    // With 1, 2 and 3 logged and only 1 and 3 received, lost becomes 1.
    for (const std::int64_t seq : logged) lost += !count.contains(seq);
    EXPECT_EQ(duplicated, 0);
    EXPECT_EQ(lost, 0);
    // More may arrive than were logged, since a kill can fall after an event is stored but before
    // its log line gets out.
    EXPECT_GE(count.size(), logged.size());
    // Repeated batches are printed but not asserted on, because a kill between delivery and
    // recording makes them legitimate.
    std::printf(
        "analytics-kill kills=%d runs=%d events_logged=%zu events_received=%zu "
        "batches_repeated=%d duplicated=%d lost=%d\n",
        killed, runs, logged.size(), count.size(), repeats, duplicated, lost);
    std::fflush(stdout);
}

}  // namespace

namespace {

struct CrashCase {
    // Passed to the program in TESSIVO_TEST_CRASH and also used as the test's name suffix, so it
    // may hold only letters, digits and underscores.
    const char* kind;
    const char* signal;
    const char* function;  ///< the crashing function, named in the stack
    // Text looked for within the reported reason, not compared with the whole of it.
    const char* reason;
};

// Reuses the servers, settings and queue helpers of the analytics fixture; the tests defined on
// that fixture are not run again for this one.
class CrashEndToEndTest : public AnalyticsEndToEndTest,
                          public ::testing::WithParamInterface<CrashCase> {
protected:
    /// The sanitizers of a test build leave these signals to the program's own handler.
    static std::string SanitizerOptions() {
        // Inherited options go first, so the settings appended here win over an earlier value of
        // the same option. With "detect_leaks=0" inherited, the result starts
        // "ASAN_OPTIONS=detect_leaks=0:handle_segv=0".
        const char* inherited = std::getenv("ASAN_OPTIONS");
        return std::string("ASAN_OPTIONS=") + (inherited ? std::string(inherited) + ":" : "") +
               "handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0";
    }
    std::vector<fs::path> Reports() const {
        std::vector<fs::path> out;
        std::error_code ec;
        // With the error code given, a missing crashes folder yields an empty list instead of an
        // exception.
        for (const auto& entry : fs::directory_iterator(dir.Path() / "data" / "crashes", ec))
            if (entry.path().extension() == ".crash") out.push_back(entry.path());
        return out;
    }
};

// A crash leaves a report file; the next start sends it with its stack named down to the
// crashing function, its keys and its recent log, and deletes it once the collector took it.
TEST_P(CrashEndToEndTest, ACrashIsReportedAtTheNextStartWithItsStackAndThenDeleted) {
    const CrashCase& c = GetParam();
    ASSERT_EQ(config.Problem(), "");
    StartCollector();
    ASSERT_EQ(collector->Problem(), "");
    e2e::SeedNoDailyRewardDue(dir.Path() / "data");
    const e2e::RunResult crashed = e2e::RunTessivoWithNetwork(
        Args("analytics_game.script"), dir.Path(),
        {std::string("TESSIVO_TEST_CRASH=") + c.kind, SanitizerOptions()});
    EXPECT_EQ(crashed.exitCode, -1) << crashed.output;
    const auto reports = Reports();
    // Fatal, because reports[0] is read next.
    ASSERT_EQ(reports.size(), 1u) << crashed.output;
    const std::string text = e2e::ReadFile(reports[0]);
    // The leading space and the line end make this match the signal's whole name at the end of a
    // line.
    EXPECT_NE(text.find(std::string(" ") + c.signal + "\n"), std::string::npos) << text;
    // The collector is already up during the crash, so an empty list shows that the dying program
    // itself sent nothing.
    EXPECT_TRUE(collector->Bodies("api/crash").empty()) << "sent at the next start";

    const e2e::RunResult next = Run("analytics_quick.script");
    ASSERT_EQ(next.exitCode, 0) << next.output;
    const auto bodies = collector->Bodies("api/crash");
    ASSERT_EQ(bodies.size(), 1u) << next.output;
    const json body = json::parse(bodies[0]);
    EXPECT_EQ(body["fatal"], true);
    EXPECT_EQ(body["signal"], c.signal);
    EXPECT_TRUE(body["complete"].get<bool>());
    EXPECT_EQ(body["keys"]["Log Severity"], "");
    EXPECT_EQ(body["buildId"].get<std::string>().size(), 40u);
    EXPECT_NE(body["reason"].get<std::string>().find(c.reason), std::string::npos) << body;
    // Any frame may carry the name: in an abort, for instance, the library's own frames lie above
    // the function that caused it.
    bool named = false;
    for (const auto& frame : body["frames"])
        named = named || frame.get<std::string>().find(c.function) != std::string::npos;
    EXPECT_TRUE(named) << body["frames"].dump(1);
    // The line comes from the crashed run's log, so finding it shows that the report kept the log
    // across the restart.
    bool logged = false;
    for (const auto& line : body["breadcrumbs"])
        logged = logged ||
                 line.get<std::string>().find("Sending In Game Event: View") != std::string::npos;
    EXPECT_TRUE(logged) << "the engine's log is mirrored into the breadcrumbs";
    EXPECT_TRUE(Reports().empty()) << "deleted once the collector took it";
}

// Each case runs as a test of its own, named by its kind, such as one ending in "/segv".
INSTANTIATE_TEST_SUITE_P(
    Crashes, CrashEndToEndTest,
    ::testing::Values(CrashCase{"segv", "SIGSEGV", "CrashWithNullWrite", ""},
                      CrashCase{"throw", "SIGABRT", "CrashWithUncaughtException",
                                "uncaught exception: the test asked for an uncaught exception"}),
    [](const ::testing::TestParamInfo<CrashCase>& test) { return std::string(test.param.kind); });

}  // namespace
