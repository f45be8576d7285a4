// The start-up of the real program against a real configuration server (nginx
// on loopback): the first run of a version fetches and applies the remote
// configuration, the next applies the stored one at once and costs a 304, a
// changed document is applied one run later, and a server that is down,
// slow, failing or serving broken JSON leaves the defaults (or the last good
// values) while the game starts within the start-up's limits. Each run says
// when the main scene was entered, in engine and in wall time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "NginxServer.h"
#include "TessivoProgram.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/NetworkStatus.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

/// How the program sees the internet: verified (the no-content check and the HTTP time
/// are answered by the test's server) or not (they go to a port where nothing listens).
enum class Internet { Verified, Unverified };

struct Entry {
    double engineSeconds = -1, wallSeconds = -1;
    bool offline = false;
};

class StartupEndToEndTest : public ::testing::Test {
protected:
    StartupEndToEndTest() : server(dir.Path() / "nginx") {
        std::ofstream(dir.Path() / "dump.script") << "at 0.2 dump startup.json\nat 0.3 quit\n";
    }

    /// A content folder that is the shipped one with this network settings record.
    fs::path ContentWith(const std::string& configUrl, Internet internet,
                         const json& more = json::object()) {
        const std::string nowhere = "http://127.0.0.1:" + std::to_string(e2e::FreeLoopbackPort());
        const bool verified = internet == Internet::Verified;
        json record = {{"remoteConfigUrl", configUrl},
                       {"remoteConfigTimeoutMs", 20000},
                       {"backendUrl", server.Url("")},
                       {"privacyPolicyUrl", server.Url("/privacy")},
                       {"updateHelpUrl", server.Url("/help")},
                       {"ntpServers", json::array()},
                       {"nistServers", json::array()},
                       {"ips", json::array()},
                       {"httpTimeUrl", verified ? server.Url("/") : nowhere + "/"},
                       {"webRequestUrl", verified ? server.Url("/ok") : nowhere + "/"},
                       {"noContentUrl", verified ? server.Url("/ok") : nowhere + "/generate_204"}};
        record.update(more);
        return e2e::ContentWithNetworkSettings(dir.Path(), record);
    }

    e2e::RunResult Run(const fs::path& content, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless",     "--data-dir",  "data",
                                         "--seed",         "5",           "--content-dir",
                                         content.string(), "--log-level", "info"};
        args.insert(args.end(), extra.begin(), extra.end());
        fs::remove(dir.Path() / "startup.json");
        return e2e::RunTessivoWithNetwork(args, dir.Path());
    }
    e2e::RunResult RunToMain(const fs::path& content) {
        return Run(content, {"--script", (dir.Path() / "dump.script").string()});
    }

    static Entry MainSceneEntry(const std::string& output) {
        static const std::regex line(
            R"(main scene entered at ([0-9.]+) s engine time, ([0-9.]+) s wall time( \(offline\))?)");
        std::smatch m;
        Entry entry;
        if (std::regex_search(output, m, line)) {
            entry.engineSeconds = std::stod(m[1]);
            entry.wallSeconds = std::stod(m[2]);
            entry.offline = m[3].matched;
        }
        return entry;
    }
    /// Prints the entry time for the record of the run's figures.
    static void Report(const char* name, const Entry& entry) {
        std::printf("startup-time case=%s engine_s=%.3f wall_s=%.3f offline=%d\n", name,
                    entry.engineSeconds, entry.wallSeconds, entry.offline ? 1 : 0);
        std::fflush(stdout);
    }

    json Manager() const {
        const json dump = json::parse(e2e::ReadFile(dir.Path() / "startup.json"));
        return e2e::ComponentAt(dump, "/ZoltGameManager", "ZoltGameManager");
    }
    int Interstitials() const { return Manager().value("TimeBetweenInterstitials", -1); }
    float StoredFloat(const std::string& key) const {
        engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
        return store.GetFloat(key, -1);
    }
    int StoredInt(const std::string& key) const {
        engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
        return store.GetInt(key, -1);
    }
    std::vector<std::string> RequestsFor(const std::string& path) const {
        std::vector<std::string> out;
        for (const std::string& line : server.Requests())
            if (line.find(" " + path + " ") != std::string::npos) out.push_back(line);
        return out;
    }

    static std::string Document(int interstitials, const std::string& padding = "") {
        return json{{"timeBetweenInterstitials", interstitials},
                    {"screenSleepTime", -1},
                    {"padding", padding}}
            .dump();
    }

    testsupport::TempDir dir;
    e2e::NginxServer server;
};

/// The default of "timeBetweenInterstitials".
constexpr int kDefault = 14;

TEST_F(StartupEndToEndTest, AFetchedConfigurationIsAppliedThenReusedWithA304AndChangesOneRunLater) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    server.Serve("/config.json", Document(30));
    const fs::path content = ContentWith(server.Url("/config.json"), Internet::Verified);

    // First run of this version: it waits for the fetch and applies what came.
    e2e::RunResult run = RunToMain(content);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Entry entry = MainSceneEntry(run.output);
    Report("first-run", entry);
    EXPECT_EQ(Interstitials(), 30) << run.output;
    EXPECT_EQ(Manager().value("_rcInit", ""), "Success");
    EXPECT_FALSE(entry.offline);
    EXPECT_LT(entry.engineSeconds, 5.0) << "a verified internet and a prompt server cost no wait";
    EXPECT_FLOAT_EQ(StoredFloat("VersionRan"), 0.1f);
    EXPECT_EQ(StoredInt("configFetchedAndWaiting"), 1);
    ASSERT_EQ(RequestsFor("/config.json").size(), 1u);
    EXPECT_NE(RequestsFor("/config.json")[0].find("GET /config.json 200 inm=-"), std::string::npos)
        << RequestsFor("/config.json")[0];

    // Second run: the stored configuration is applied before any request, then the
    // server is asked whether it changed, which costs a 304.
    run = RunToMain(content);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Report("second-run-304", MainSceneEntry(run.output));
    EXPECT_EQ(Interstitials(), 30);
    const auto applied = run.output.find("Activating config...");
    const auto unchanged = run.output.find("is unchanged (304)");
    ASSERT_NE(applied, std::string::npos) << run.output;
    ASSERT_NE(unchanged, std::string::npos) << run.output;
    EXPECT_LT(applied, unchanged) << "applied before the server answered";
    ASSERT_EQ(RequestsFor("/config.json").size(), 2u);
    // nginx writes the quotes of the ETag as \x22.
    EXPECT_NE(RequestsFor("/config.json")[1].find(" 304 inm=\\x22"), std::string::npos)
        << RequestsFor("/config.json")[1];

    // A changed document is fetched in the next run and applied in the one after.
    server.Serve("/config.json", Document(45, "a longer document, so a new ETag"));
    run = RunToMain(content);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Report("changed-document-fetched", MainSceneEntry(run.output));
    EXPECT_EQ(Interstitials(), 30) << "fetched in this run, applied in the next";
    EXPECT_NE(RequestsFor("/config.json").back().find(" 200 "), std::string::npos);
    run = RunToMain(content);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Report("changed-document-applied", MainSceneEntry(run.output));
    EXPECT_EQ(Interstitials(), 45);
}

/// A server that fails at once, and what the run's log says about it.
struct FailingServer {
    const char* name;
    std::string url;
    const char* says;
};

/// Seconds of engine time a start takes beyond remote configuration: the other stages'
/// frames, which are counted frames and the same on every machine (about 0.3 s).
constexpr double kOtherStagesSeconds = 0.5;
/// A failing fetch ends the wait when it ends, in wall time: on a loaded machine it may take
/// a while longer to fail than on an idle one. Generous, so no machine's speed fails it.
constexpr double kFailingFetchSeconds = 0.75;

std::vector<FailingServer> FailingServers(e2e::NginxServer& server) {
    server.Serve("/broken.json", "{\"timeBetweenInterstitials\": 30,");
    server.Serve("/list.json", "[1, 2, 3]");
    const std::string down = "http://127.0.0.1:" + std::to_string(e2e::FreeLoopbackPort()) + "/c";
    return {FailingServer{"server-down", down, "fetch from"},
            FailingServer{"server-500", server.Url("/error"), "the server answered 500"},
            FailingServer{"malformed-json", server.Url("/broken.json"), "parse error"},
            FailingServer{"not-an-object", server.Url("/list.json"), "not an object"}};
}

TEST_F(StartupEndToEndTest, AFailingServerLeavesTheDefaultsAndTheGameStarts) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    struct Version {
        const char* name;
        bool alreadyRun;
        double limitSeconds;  ///< the longest remote configuration may hold the start
    };
    for (const FailingServer& c : FailingServers(server)) {
        for (const Version& version :
             {Version{"new-version", false, 5.0}, Version{"version-already-run", true, 0.25}}) {
            const std::string name = std::string(c.name) + "/" + version.name;
            SCOPED_TRACE(name);
            fs::remove_all(dir.Path() / "data");
            if (version.alreadyRun) {
                fs::create_directories(dir.Path() / "data");
                engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
                store.SetFloat("VersionRan", 0.1f);
                store.Flush();
            }
            const e2e::RunResult run = RunToMain(ContentWith(c.url, Internet::Verified));
            ASSERT_EQ(run.exitCode, 0) << run.output;
            const Entry entry = MainSceneEntry(run.output);
            Report(name.c_str(), entry);
            EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("Failed fetching remote config."), std::string::npos);
            EXPECT_EQ(Interstitials(), kDefault);
            EXPECT_EQ(Manager().value("_rcInit", ""), "Failed");
            ASSERT_GT(entry.engineSeconds, 0) << run.output;
            EXPECT_LT(entry.engineSeconds,
                      std::min(version.limitSeconds, kFailingFetchSeconds) + kOtherStagesSeconds)
                << "a failed fetch ends the wait at once, within the version's limit";
            EXPECT_EQ(StoredFloat("VersionRan"), version.alreadyRun ? 0.1f : -1.0f)
                << "a failed fetch does not count a version as run";
        }
    }
}

TEST_F(StartupEndToEndTest, AFailingServerAfterAGoodFetchLeavesTheLastGoodValues) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    server.Serve("/config.json", Document(30));
    for (const FailingServer& c : FailingServers(server)) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.Path() / "data");
        ASSERT_EQ(RunToMain(ContentWith(server.Url("/config.json"), Internet::Verified)).exitCode,
                  0);
        const e2e::RunResult run = RunToMain(ContentWith(c.url, Internet::Verified));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Entry entry = MainSceneEntry(run.output);
        Report((std::string(c.name) + "/after-good-fetch").c_str(), entry);
        EXPECT_EQ(Interstitials(), 30) << "the stored values are applied before the fetch";
        // Nothing here waits for the failing fetch: it runs on while the start goes on, and
        // when it ends (before or after the connectivity stage, before or after the run
        // quits) depends on the machine, so neither its log nor the status is checked.
        // The stored configuration ends the stage before any answer: no wait at all.
        ASSERT_GT(entry.engineSeconds, 0) << run.output;
        EXPECT_LT(entry.engineSeconds, 0.25 + kOtherStagesSeconds);
    }
}

TEST_F(StartupEndToEndTest, ASlowServerWithoutVerifiedInternetTimesOutAndTheGameStartsOffline) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    // 64 bytes a second: far longer than every limit of the start-up.
    server.Serve("/slow/config.json", Document(30, std::string(4000, 'x')));
    const fs::path content = ContentWith(server.Url("/slow/config.json"), Internet::Unverified);

    // A new version waits 5 s for the configuration, then 5 s for connectivity.
    e2e::RunResult run = RunToMain(content);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Entry entry = MainSceneEntry(run.output);
    Report("slow-new-version", entry);
    EXPECT_EQ(Interstitials(), kDefault);
    EXPECT_EQ(Manager().value("_rcInit", ""), "Failed");
    EXPECT_TRUE(entry.offline);
    // Connectivity is awaited only where the machine has a network interface at all.
    const double connectionWait = platform::SystemNetworkStatus().Reachability() ==
                                          platform::NetworkReachability::NotReachable
                                      ? 0.0
                                      : 5.0;
    EXPECT_GE(entry.engineSeconds, 5.0 + connectionWait);
    EXPECT_LT(entry.engineSeconds, 5.5 + connectionWait)
        << "5 s for the configuration, then the wait for connectivity";
    EXPECT_GE(entry.wallSeconds, 5.0) << "the fetch was given its 5 s in wall time too";

    // A version already run waits a quarter second for the configuration.
    {
        engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
        store.SetFloat("VersionRan", 0.1f);
        store.Flush();
    }
    run = RunToMain(content);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    entry = MainSceneEntry(run.output);
    Report("slow-version-already-run", entry);
    EXPECT_NE(run.output.find("Moving on without remote config because it's taking too long"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(Interstitials(), kDefault);
    EXPECT_GE(entry.engineSeconds, 0.25 + connectionWait);
    EXPECT_LT(entry.engineSeconds, 0.75 + connectionWait)
        << "250 ms for the configuration, then the wait for connectivity";
}

/// The families of the internet sockets a traced run opened ("AF_INET", "AF_INET6").
std::vector<std::string> InternetSockets(const fs::path& trace) {
    std::vector<std::string> found;
    std::ifstream in(trace);
    static const std::regex socket(R"(socket\((AF_INET6?)\b)");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, socket)) found.push_back(m[1]);
    }
    return found;
}

TEST_F(StartupEndToEndTest, WithNetworkUseOffARunOpensNoInternetSocket) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    server.Serve("/config.json", Document(30));
    const fs::path trace = dir.Path() / "trace.txt";
    // The sanitizer's leak check traces the process itself, which a tracer forbids.
    const std::vector<std::string> env = {"ASAN_OPTIONS=detect_leaks=0"};
    const std::vector<std::string> strace = {"/usr/bin/strace", "-f", "-e",
                                             "trace=%network",  "-o", trace.string()};
    struct Case {
        const char* name;
        json record;
        std::vector<std::string> args;
        bool opensSockets;
    };
    for (const Case& c : {Case{"network-on", json::object(), {}, true},
                          Case{"--offline", json::object(), {"--offline"}, false},
                          Case{"settings-switch", json{{"networkEnabled", false}}, {}, false}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.Path() / "data");
        const fs::path content =
            ContentWith(server.Url("/config.json"), Internet::Verified, c.record);
        std::vector<std::string> args = {"--headless",
                                         "--data-dir",
                                         "data",
                                         "--content-dir",
                                         content.string(),
                                         "--script",
                                         (dir.Path() / "dump.script").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const std::size_t requestsBefore = RequestsFor("/config.json").size();
        const e2e::RunResult run = e2e::RunTessivoWithNetwork(args, dir.Path(), env, strace);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Entry entry = MainSceneEntry(run.output);
        Report(c.name, entry);
        ASSERT_TRUE(fs::exists(dir.Path() / "startup.json")) << "the run reached the main scene";
        const std::vector<std::string> sockets = InternetSockets(trace);
        if (c.opensSockets) {
            EXPECT_FALSE(sockets.empty()) << "the trace sees a run that uses the network";
        } else {
            EXPECT_TRUE(sockets.empty()) << sockets.size() << " internet sockets, the first "
                                         << (sockets.empty() ? "" : sockets.front());
            EXPECT_TRUE(entry.offline);
            EXPECT_EQ(Interstitials(), kDefault);
            EXPECT_EQ(RequestsFor("/config.json").size(), requestsBefore) << "no request came";
        }
    }
}

TEST_F(StartupEndToEndTest, ADueForcedUpdateStopsTheStartAtItsDialog) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    server.Serve("/config.json", json{{"forceUpdateVersion", 2.5}}.dump());
    const fs::path content = ContentWith(server.Url("/config.json"), Internet::Verified);
    const e2e::RunResult run = Run(
        content, {"--frames", "120", "--dump-scene", "update.json", "--screenshot", "update.png"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(MainSceneEntry(run.output).engineSeconds, -1) << "the main scene is never entered";
    const json dump = json::parse(e2e::ReadFile(dir.Path() / "update.json"));
    const json& manager = e2e::ComponentAt(dump, "/ZoltGameManager", "ZoltGameManager");
    EXPECT_EQ(manager.value("_currentStage", ""), "VersionCheck");
    EXPECT_TRUE(manager.value("NeedToUpdateGame", false));
    const json* dialog = e2e::FindNode(dump, "/Canvas/Dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->value("active", false));
    EXPECT_EQ(e2e::ComponentAt(dump, "/Canvas/Dialog/Window/Title", "Text").value("text", ""),
              "Update required");
    EXPECT_EQ(
        e2e::ComponentAt(dump, "/Canvas/Dialog/Window/Button/Label", "Text").value("text", ""),
        "Update");
    const std::string message =
        e2e::ComponentAt(dump, "/Canvas/Dialog/Window/Message", "Text").value("text", "");
    EXPECT_NE(message.find("Google Play"), std::string::npos) << message;
    EXPECT_NE(message.find(server.Url("/help")), std::string::npos) << message;
}

TEST_F(StartupEndToEndTest, WhenTheConfigurationAsksForConsentTheStartWaitsAtTheConsentPanel) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    server.Serve("/config.json", json{{"ConsentFormRequired", true}}.dump());
    const fs::path content = ContentWith(server.Url("/config.json"), Internet::Verified);
    const e2e::RunResult run = Run(content, {"--frames", "120", "--dump-scene", "consent.json",
                                             "--screenshot", "consent.png"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(MainSceneEntry(run.output).engineSeconds, -1);
    const json dump = json::parse(e2e::ReadFile(dir.Path() / "consent.json"));
    EXPECT_EQ(
        e2e::ComponentAt(dump, "/ZoltGameManager", "ZoltGameManager").value("_currentStage", ""),
        "Ump");
    const json* panel = e2e::FindNode(dump, "/Canvas/ConsentSetting");
    ASSERT_NE(panel, nullptr) << "the consent panel is over the loading screen";
    EXPECT_TRUE(panel->value("active", false));
    EXPECT_TRUE(
        e2e::FindNode(dump, "/Canvas/ConsentSetting/Window/Accept")->value("active", false));
    EXPECT_FALSE(e2e::FindNode(dump, "/Canvas/ConsentSetting/Window/Close")->value("active", true));
}

}  // namespace
