// Content bundles on the real program against a real nginx on loopback: a
// changed data bundle changes the deal at the next start and an unchanged one
// is not fetched again; with the server down the cached bundles serve an
// offline start; a bundle failing twice is fetched on the third request; a
// corrupted download is refused and the cached version kept; a kill during a
// download leaves the cache readable and the next start resumes it; a changed
// language text in the localization bundle shows at the next start.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FlakyUpstream.h"
#include "NginxServer.h"
#include "TessivoProgram.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/BundleCache.h"
#include "engine/bundles/BundleManifest.h"
#include "engine/bundles/Hash128.h"
#include "support/TempDir.h"

// Starts the program as a child process and judges each run from outside: by its exit code and
// output, by the request log of a loopback server, and by the dump and bundle cache it leaves in a
// temporary directory. A test usually lays out a content directory whose settings carry the
// server's addresses, publishes bundles along with a manifest of their hashes, runs the program
// and reads the dump. Runs within one test share the same data directory, so what one run caches
// is what the next one starts from. Publishing must come before the run meant to see it, and the
// dump describes the latest run that wrote one.
extern char** environ;

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::string Shipped(const std::string& path) {
    return e2e::ReadFile(fs::path(TESSIVO_CONTENT_DIR) / path);
}

/// The shipped gameplay settings with the first spawn profile's standard catalogue in
/// reverse order: the same shapes, dealt differently from the same seed.
std::string ReversedProfileSettings() {
    json settings = json::parse(Shipped("data/GamePlaySettings.json"));
    json& catalogue = settings["blockShapeSettings"][0]["standardBlockShapesInfo"];
    // The catalogue is a reference into the settings, so reversing it edits the document that is
    // dumped next: [A, B, C] becomes [C, B, A]. A copy would leave the shipped order and the deal
    // unchanged.
    std::reverse(catalogue.begin(), catalogue.end());
    return settings.dump();
}

// The result serves both as the bytes to publish and as the input of the manifest's hash, so a
// test keeps one string for both.
std::string DataBundle(const std::string& settings) {
    return engine::AssetBundleWriter::Build({{"GamePlaySettings.json", settings}});
}

/// The shipped localization bundle, with English's tagline replaced by `tagline`.
std::string LocalizationBundle(const std::string& tagline) {
    std::vector<engine::BundleEntry> entries = {
        {"LocalizationSettings.json", Shipped("localization/LocalizationSettings.json")}};
    // Entries are named by file name alone, without the lang directory. The iterator promises no
    // particular order, so nothing here may depend on the order of the entries.
    for (const auto& file :
         fs::directory_iterator(fs::path(TESSIVO_CONTENT_DIR) / "localization/lang")) {
        // The pattern takes everything up to the closing quote. The tagline goes in as a regex
        // replacement inside an XML attribute, so it must not contain a dollar sign, a quote, an
        // ampersand or an angle bracket. If the pattern does not match, the text passes through
        // unchanged.
        std::string text = e2e::ReadFile(file.path());
        if (file.path().filename() == "strings-EN.xml")
            text = std::regex_replace(text, std::regex(R"(name="txtTagline" text="[^"]*")"),
                                      "name=\"txtTagline\" text=\"" + tagline + "\"");
        entries.push_back({file.path().filename().string(), text});
    }
    return engine::AssetBundleWriter::Build(entries);
}

// GoogleTest builds a new fixture for each test, so every test begins with its own directory,
// servers and empty manifest, and its first run finds no cached bundle from another test.
class BundlesEndToEndTest : public ::testing::Test {
protected:
    BundlesEndToEndTest() : server(dir.Path() / "nginx", upstream.Port()) {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before any run reads it. The dump comes 0.1 s before the quit, so a run that ends
        // normally has written its state.
        std::ofstream(dir.Path() / "dump.script") << "at 0.5 dump game.json\nat 0.6 quit\n";
        server.Serve("/config.json", "{}");
    }

    /// The shipped content with network settings pointing at the test's server and a
    /// catalogue naming "data" at `dataPath` and "localization" on the server.
    fs::path Content(const std::string& dataPath = "/bundles/data") {
        const fs::path content = dir.Path() / "content";
        // Rebuilding from nothing lets a test call this again with another data path. The path
        // returned is the same each time, so a later call also changes what an earlier result
        // points at. Removal deletes the symbolic links themselves and does not follow them into
        // the shipped content.
        fs::remove_all(content);
        fs::create_directories(content / "data");
        for (const auto& entry : fs::directory_iterator(TESSIVO_CONTENT_DIR))
            if (entry.path().filename() != "data")
                fs::create_directory_symlink(entry.path(), content / entry.path().filename());
        // The data directory is rebuilt entry by entry, not linked whole, because two of its files
        // get replacements.
        for (const auto& entry : fs::directory_iterator(fs::path(TESSIVO_CONTENT_DIR) / "data")) {
            const std::string name = entry.path().filename().string();
            // These two must not be linked: the streams below would follow the link and overwrite
            // the shipped files.
            if (name == "NetworkSettings.json" || name == "AssetBundles.json") continue;
            if (entry.is_directory())
                fs::create_directory_symlink(entry.path(), content / "data" / name);
            else
                fs::create_symlink(entry.path(), content / "data" / name);
        }
        // Every address leads to the test's own server and the lists of time servers are empty.
        // The bundle timeout of 120000 ms is twice the 60 s for which the kill test waits for a
        // partial file.
        const json network = {{"remoteConfigUrl", server.Url("/config.json")},
                              {"backendUrl", server.Url("")},
                              {"ntpServers", json::array()},
                              {"nistServers", json::array()},
                              {"ips", json::array()},
                              {"httpTimeUrl", server.Url("/")},
                              {"webRequestUrl", server.Url("/ok")},
                              {"noContentUrl", server.Url("/ok")},
                              {"bundleTimeoutMs", 120000}};
        std::ofstream(content / "data" / "NetworkSettings.json") << network.dump(1);
        // Only the address of the data bundle varies; localization stays at its usual path. A test
        // that passes another data path must also publish something there.
        const json catalogue = {
            {"AndroidBundles",
             {{"manifest", server.Url("/manifest")},
              {"version", "2"},
              {"bundles", json::array({{{"name", "data"},
                                        {"bundleUri", server.Url(dataPath)},
                                        {"requiredAsset", "GamePlaySettings"},
                                        {"loadPriority", 0}},
                                       {{"name", "localization"},
                                        {"bundleUri", server.Url("/bundles/localization")},
                                        {"requiredAsset", "LocalizationSettings"},
                                        {"loadPriority", 0}}})}}}};
        std::ofstream(content / "data" / "AssetBundles.json") << catalogue.dump(1);
        return content;
    }

    /// Serves `bytes` as the bundle `name` at `path` and names its hash in the manifest.
    void Serve(const std::string& name, const std::string& bytes, const std::string& path = "") {
        // An empty path means the default place, so "data" goes to /bundles/data. The bytes are in
        // place before the manifest names them.
        server.Serve(path.empty() ? "/bundles/" + name : path, bytes);
        NameInManifest(name, bytes);
    }
    // The manifest member gathers the hashes set so far, so renaming one bundle keeps the other's
    // entry when the whole manifest is published again. Called on its own, this lets a test name a
    // hash that differs from what the server hands out, or leave the bytes to the upstream.
    void NameInManifest(const std::string& name, const std::string& bytes) {
        manifest.Set(name, engine::Hash128::Of(bytes));
        server.Serve("/manifest", engine::AssetBundleWriter::Build(
                                      {{"AssetBundleManifest.json", manifest.Dump()}}));
    }

    // The seed and mode are fixed, so two runs can be compared by their trays. The data directory
    // is relative and depends on the child's working directory, while the content and script paths
    // do not.
    std::vector<std::string> Args(const fs::path& content) const {
        return {"--headless",
                "--data-dir",
                "data",
                "--seed",
                "5",
                "--content-dir",
                content.string(),
                "--mode",
                "Mode_9X9",
                "--script",
                (dir.Path() / "dump.script").string(),
                "--log-level",
                "info"};
    }
    e2e::RunResult Run(const fs::path& content) {
        // Without this, a run that ended before its dump would be judged by the file of the run
        // before.
        fs::remove(dir.Path() / "game.json");
        return e2e::RunTessivoWithNetwork(Args(content), dir.Path());
    }

    /// The names of the three shapes in the tray, in slot order.
    std::vector<std::string> Tray() const {
        const json dump = json::parse(e2e::ReadFile(dir.Path() / "game.json"));
        std::vector<std::string> names;
        for (int slot = 0; slot < 3; ++slot) {
            const json& shape =
                e2e::ComponentAt(dump, "/Canvas/GamePanel/Tray/Slot" + std::to_string(slot),
                                 "ShapeContainer")["blockShape"];
            // A slot whose shape is not a string yields an empty name, which the tests use to
            // detect an empty slot. For a path without a slash, rfind gives npos, and adding 1
            // wraps to 0, so the whole string is kept.
            const std::string path = shape.is_string() ? shape.get<std::string>() : "";
            names.push_back(path.substr(path.rfind('/') + 1));
        }
        return names;
    }
    std::string Tagline() const {
        const json dump = json::parse(e2e::ReadFile(dir.Path() / "game.json"));
        return e2e::ComponentAt(dump, "/Canvas/HomePanel/Tagline", "Text").value("text", "");
    }
    // The spaces on both sides make the path match as a whole field of the log line: /bundles/data
    // does not match /bundles/data2. Lines keep the log's order, so the last one is the newest
    // request.
    std::vector<std::string> RequestsFor(const std::string& path) const {
        std::vector<std::string> out;
        for (const std::string& line : server.Requests())
            if (line.find(" " + path + " ") != std::string::npos) out.push_back(line);
        return out;
    }
    // Opens the directory the child process uses, so a test inspects what is really on disk. The
    // tests call it only while no child is running or before one is started.
    engine::BundleCache Cache() const {
        return engine::BundleCache(dir.Path() / "data" / "bundles");
    }

    // The order of these members matters: the server's construction uses the directory and the
    // upstream's port, so both must be declared before it. Destruction runs in reverse, so the
    // server goes before the directory that holds its files.
    testsupport::TempDir dir;
    e2e::FlakyUpstream upstream;
    e2e::NginxServer server;
    engine::BundleManifest manifest;
};

// Four runs share one cache. The count of data requests goes 1, 1, 2, and the last run adds no
// request of any kind.
TEST_F(BundlesEndToEndTest, AChangedDataBundleChangesTheDealAndAnUnchangedOneIsNotFetchedAgain) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    const fs::path content = Content();
    Serve("data", DataBundle(Shipped("data/GamePlaySettings.json")));
    Serve("localization", LocalizationBundle("Fit the blocks. Clear the lines."));

    e2e::RunResult run = Run(content);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("gameplay settings from the data bundle"), std::string::npos);
    const std::vector<std::string> shipped = Tray();
    ASSERT_EQ(RequestsFor("/bundles/data").size(), 1u);

    // Unchanged: the cached version answers; the manifest costs a 304.
    run = Run(content);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(RequestsFor("/bundles/data").size(), 1u) << "not downloaded again";
    ASSERT_EQ(RequestsFor("/manifest").size(), 2u);
    // Each run asks for the manifest once, so index 1 is the second run's request.
    EXPECT_NE(RequestsFor("/manifest")[1].find(" 304 "), std::string::npos)
        << RequestsFor("/manifest")[1];
    EXPECT_EQ(Tray(), shipped);

    // Changed on the server: the next start deals from the new spawn profile.
    Serve("data", DataBundle(ReversedProfileSettings()));
    run = Run(content);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(RequestsFor("/bundles/data").size(), 2u);
    const std::vector<std::string> changed = Tray();
    EXPECT_NE(changed, shipped) << "the same seed deals from the reversed catalogue";
    EXPECT_EQ(Cache().Versions("data").size(), 1u) << "the old version was dropped";

    // The server down: the start is offline and the cached bundles serve it.
    const std::size_t requests = server.Requests().size();
    server.Stop();
    // The run is started with networking as before; it is offline only because nothing answers at
    // the server's address.
    run = Run(content);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Bundle loaded OFFLINE"), std::string::npos) << run.output;
    EXPECT_EQ(Tray(), changed);
    EXPECT_EQ(server.Requests().size(), requests);
}

TEST_F(BundlesEndToEndTest, ABundleFailingTwiceIsFetchedOnTheThirdRequestAndNotAFourthTime) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    const fs::path content = Content("/upstream/data");
    const std::string bytes = DataBundle(ReversedProfileSettings());
    // The upstream fails the first two requests and then hands out the bytes. Only the hash is
    // published here, since the bundle itself does not come from the server's own files.
    upstream.Answer(2, bytes);
    NameInManifest("data", bytes);
    Serve("localization", LocalizationBundle("Fit the blocks. Clear the lines."));
    e2e::RunResult run = Run(content);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> requests = RequestsFor("/upstream/data");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_NE(requests[0].find(" 500 "), std::string::npos);
    EXPECT_NE(requests[1].find(" 500 "), std::string::npos);
    EXPECT_NE(requests[2].find(" 200 "), std::string::npos);
    EXPECT_NE(run.output.find("gameplay settings from the data bundle"), std::string::npos);
    run = Run(content);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(RequestsFor("/upstream/data").size(), 3u) << "cached: no fourth request";
    // The upstream's own count agrees with the server's log, so each logged request reached it
    // exactly once.
    EXPECT_EQ(upstream.Requests(), 3);
}

TEST_F(BundlesEndToEndTest, ACorruptedOrTruncatedDownloadIsRefusedAndTheCachedVersionKept) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    const fs::path content = Content();
    const std::string v1 = DataBundle(Shipped("data/GamePlaySettings.json"));
    Serve("data", v1);
    Serve("localization", LocalizationBundle("Fit the blocks. Clear the lines."));
    ASSERT_EQ(Run(content).exitCode, 0);
    const std::vector<std::string> kept = Tray();

    const std::string v2 = DataBundle(ReversedProfileSettings());
    std::string corrupted = v2;
    // Flips one bit of the middle byte, for example 0x41 to 0x61. The length stays the same, so
    // only a check of the content can notice it.
    corrupted[corrupted.size() / 2] ^= 0x20;
    for (const std::string& served : {corrupted, v2.substr(0, v2.size() / 2)}) {
        SCOPED_TRACE(served.size() == v2.size() ? "corrupted" : "truncated");
        server.Serve("/bundles/data", served);
        // The manifest names the hash of the intact new version while the server hands out the
        // damaged one. Using Serve() here would publish the hash of the damaged bytes, and they
        // would pass the check.
        NameInManifest("data", v2);
        // The log grows over both rounds, so the count is taken afresh: the first round goes from
        // 1 to 4 requests, the second from 4 to 7.
        const std::size_t before = RequestsFor("/bundles/data").size();
        const e2e::RunResult run = Run(content);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("do not match the manifest's hash"), std::string::npos);
        EXPECT_EQ(RequestsFor("/bundles/data").size(), before + 3) << "three attempts";
        EXPECT_NE(run.output.find("using the cached version " + engine::Hash128::Of(v1).ToString()),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(Tray(), kept);
        // With the first version still the only one cached, the second round starts from the same
        // state as the first.
        EXPECT_EQ(Cache().Versions("data"), std::vector<engine::Hash128>{engine::Hash128::Of(v1)})
            << "the refused bytes were never cached";
    }
}

TEST_F(BundlesEndToEndTest, AKillDuringADownloadLeavesTheCacheReadableAndTheNextStartResumes) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    const std::string v1 = DataBundle(Shipped("data/GamePlaySettings.json"));
    Serve("data", v1);
    Serve("localization", LocalizationBundle("Fit the blocks. Clear the lines."));
    ASSERT_EQ(Run(Content()).exitCode, 0);
    const std::vector<std::string> kept = Tray();

    // The new version trickles out at 64 bytes a second: kill the program once part of it
    // is on disk.
    const std::string v2 = DataBundle(ReversedProfileSettings());
    // The new version is published twice: at the slow path for the run to be killed, and at the
    // usual path for the run that resumes. The partial file is found by bundle name and hash, not
    // by address, so the second path can continue what the first began.
    Serve("data", v2, "/slow/data");
    server.Serve("/bundles/data", v2);
    const fs::path part = Cache().PartPath("data", engine::Hash128::Of(v2));
    std::vector<std::string> all = {TESSIVO_BINARY};
    for (const std::string& a : Args(Content("/slow/data"))) all.push_back(a);
    // Pointers are taken only once the list of strings is complete, since growing it could move
    // the strings and leave the pointers dangling. The list must outlive the spawn call.
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child needs the test's directory as its working directory, or its relative data
    // directory would not be the one that Cache() opens.
    posix_spawn_file_actions_addchdir_np(&actions, dir.Path().c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (dir.Path() / "killed.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // Spawned directly because the test needs the process id while the program is still running.
    // The call returns an error number, so zero is success.
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The limit keeps the test from hanging if no partial file ever appears; the size then stays 0
    // and the check below fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::error_code ec;
    while (std::chrono::steady_clock::now() < deadline &&
           !(fs::exists(part, ec) && fs::file_size(part, ec) > 0))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::uintmax_t partial = fs::exists(part, ec) ? fs::file_size(part, ec) : 0;
    ::kill(pid, SIGKILL);
    // SIGKILL cannot be caught, so the program gets no chance to tidy up. Waiting for it ensures
    // that it has stopped writing before the cache is inspected.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // These checks come after the kill and the wait because a failing ASSERT leaves the test at
    // once and would otherwise leave the child running.
    ASSERT_GT(partial, 0u) << "the download began";
    ASSERT_LT(partial, v2.size()) << "and was cut";

    // The cache still reads: the old version is whole and alone.
    EXPECT_EQ(Cache().Versions("data"), std::vector<engine::Hash128>{engine::Hash128::Of(v1)});
    // Hashing the loaded bytes again shows that the content is intact, not merely that the version
    // is listed.
    EXPECT_EQ(engine::Hash128::Of(Cache().Load("data", engine::Hash128::Of(v1)).value_or("")),
              engine::Hash128::Of(v1));
    // An offline start plays on the old version.
    e2e::RunResult run = e2e::RunTessivo(Args(Content()), dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Bundle loaded OFFLINE: 1\tdata"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("gameplay settings from the data bundle"), std::string::npos);
    EXPECT_EQ(Tray().size(), 3u);
    for (const std::string& name : Tray()) EXPECT_FALSE(name.empty()) << "a shape in every slot";
    // The next start online resumes the download where it stopped.
    run = Run(Content());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> resumed = RequestsFor("/bundles/data");
    ASSERT_FALSE(resumed.empty());
    // Status 206 is the answer to a range request, so only the rest was sent. The last entry is
    // examined because the log also holds the earlier full download of the first version.
    EXPECT_NE(resumed.back().find(" 206 "), std::string::npos) << resumed.back();
    EXPECT_NE(Tray(), kept);
    EXPECT_EQ(Cache().Versions("data"), std::vector<engine::Hash128>{engine::Hash128::Of(v2)});
}

TEST_F(BundlesEndToEndTest, AChangedLanguageTextInTheLocalizationBundleShowsAtTheNextStart) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    const fs::path content = Content();
    Serve("data", DataBundle(Shipped("data/GamePlaySettings.json")));
    Serve("localization", LocalizationBundle("Fit the blocks. Clear the lines."));
    ASSERT_EQ(Run(content).exitCode, 0);
    EXPECT_EQ(Tagline(), "Fit the blocks. Clear the lines.");
    // The data bundle and the content directory stay as they were, so the new localization hash in
    // the manifest is all that differs for the next run.
    Serve("localization", LocalizationBundle("Drop, fill, clear: served fresh."));
    e2e::RunResult run = Run(content);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Tagline(), "Drop, fill, clear: served fresh.");
    // And it stays, offline, from the cache.
    run = e2e::RunTessivo(Args(content), dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Tagline(), "Drop, fill, clear: served fresh.");
}

TEST_F(BundlesEndToEndTest, AFreshOfflineInstallPlaysFromTheShippedBundles) {
    // Uses the shipped content directly, not Content(), so its own catalogue and network settings
    // apply. Nothing has run before in this test, so no cached version can stand in for the
    // shipped copy.
    const e2e::RunResult run = e2e::RunTessivo(Args(TESSIVO_CONTENT_DIR), dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(
        run.output.find("data is not fetched (this start is offline): using the copy shipped"),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("gameplay settings from the data bundle"), std::string::npos);
    EXPECT_EQ(Tagline(), "Fit the blocks. Clear the lines.");
    const std::vector<std::string> tray = Tray();
    EXPECT_EQ(tray.size(), 3u);
    for (const std::string& name : tray) EXPECT_FALSE(name.empty());
}

}  // namespace
