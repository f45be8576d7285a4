// Ads in the real program against nginx on loopback serving the ad server fixtures: a
// returning player's game ends, and when the pacing allows, the interstitial shows over the
// end of the game with its impression and (on a click) its click address requested once
// each, and closes with the back key once its close button shows; when the pacing does not
// allow it, or the server has no ad or fails, the game goes on to the rescue offer; with
// consent refused, and in an --offline run, the ad server hears nothing at all. The program
// is driven through a piped script, so its clock waits for the test: the ad's load is
// awaited on the server's log, never with a fixed sleep.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "NginxServer.h"
#include "PipedProgram.h"
#include "TessivoProgram.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kFixtures = fs::path(TESSIVO_E2E_DIR) / ".." / "data" / "ads" / "www";

bool Active(const json& dump, const std::string& path) {
    const json* node = e2e::FindNode(dump, path);
    return node && node->value("active", true);
}

/// The first node named `name` at or under `node`.
const json* Named(const json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    if (const auto it = node.find("children"); it != node.end())
        for (const json& child : *it)
            if (const json* found = Named(child, name)) return found;
    return nullptr;
}

class AdsEndToEndTest : public ::testing::Test {
protected:
    AdsEndToEndTest() : server(dir.Path() / "server") {
        for (const auto& entry : fs::recursive_directory_iterator(kFixtures)) {
            if (!entry.is_regular_file()) continue;
            server.Serve("/" + fs::relative(entry.path(), kFixtures).generic_string(),
                         e2e::ReadFile(entry.path()));
        }
        // The click-through address is opened through the system's opener: a stand-in
        // records it.
        fs::create_directories(dir.Path() / "bin");
        const fs::path opener = dir.Path() / "bin" / "xdg-open";
        {
            std::ofstream out(opener);
            out << "#!/bin/sh\necho \"$1\" >> \"" << (dir.Path() / "opened.txt").string() << "\"\n";
        }
        fs::permissions(opener, fs::perms::owner_all);
    }

    void Serve(const json& config) { server.Serve("/config.json", config.dump()); }

    fs::path Content(const std::string& adRequest = "/ads/{format}.xml") {
        json record = {{"remoteConfigUrl", server.Url("/config.json")},
                       {"remoteConfigTimeoutMs", 20000},
                       {"backendUrl", server.Url("")},
                       {"analyticsUrl", server.Url("/collect")},
                       {"adRequestUrl", server.Url(adRequest)},
                       {"adBidUrl", server.Url("/bid/{slot}")},
                       {"adRequestTimeoutMs", 20000},
                       {"privacyPolicyUrl", server.Url("/privacy")},
                       {"updateHelpUrl", server.Url("/help")},
                       {"ntpServers", json::array()},
                       {"nistServers", json::array()},
                       {"ips", json::array()},
                       {"httpTimeUrl", server.Url("/")},
                       {"webRequestUrl", server.Url("/ok")},
                       {"noContentUrl", server.Url("/ok")}};
        return e2e::ContentWithNetworkSettings(dir.Path(), record);
    }

    /// A returning player (not in a first session) with a 9x9 game one move from its end.
    void SeedReturningPlayerOneMoveFromTheEnd() {
        e2e::SeedGameOneMoveFromItsEnd(dir.Path() / "data");
        engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
        store.SetInt("firstSession", 0);
        ASSERT_TRUE(store.Flush());
    }
    void SeedRefusedConsent() { e2e::SeedRefusedConsent(dir.Path() / "data"); }

    std::unique_ptr<e2e::PipedProgram> Launch(const fs::path& content, bool offline = false) {
        const char* path = std::getenv("PATH");
        return std::make_unique<e2e::PipedProgram>(
            std::vector<std::string>{"--headless", "--data-dir", "data", "--seed", "5",
                                     "--content-dir", content.string(), "--log-level", "info",
                                     "--mode", "Mode_9X9"},
            dir.Path(), offline,
            std::vector<std::string>{"PATH=" + (dir.Path() / "bin").string() + ":" +
                                     (path ? path : "/usr/bin:/bin")});
    }

    int Requested(const std::string& part) const {
        const auto lines = server.Requests();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    /// Lets the program run in steps of game time until the server has served `part`
    /// `times` times, and a little more so its answer reaches the game (at most a minute of
    /// wall time).
    bool RunUntilServed(e2e::PipedProgram& program, const std::string& part, int times = 1) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Requested(part) < times && std::chrono::steady_clock::now() < deadline) {
            if (program.Dump(0.1).is_null()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        for (int i = 0; i < 10; ++i) program.Dump(0.1);
        return Requested(part) >= times;
    }
    /// The last move, then the end of the game: 0.6 s to the end test, 1.5 s of its banner.
    /// Found in a dump, since a banner's room moves the board and the tray up.
    json PlayTheLastMove(e2e::PipedProgram& program) {
        const json now = program.Dump(0.1);
        const json* panel = e2e::FindNode(now, "/Canvas/GamePanel");
        const json* slot = panel ? Named(*panel, "Slot0") : nullptr;
        const json* cells = panel ? Named(*panel, "Cells") : nullptr;
        EXPECT_TRUE(slot && cells && (*cells)["children"].size() == 81);
        if (!slot || !cells || (*cells)["children"].size() != 81) return json::object();
        // The piece is held above the finger: the finger stops short of the cell, by the
        // same share of the way up from the tray as in a layout without a banner.
        const auto centre = [](const json& node) {
            const json& r = node["rect"];
            return std::pair<float, float>{r[0].get<float>() + r[2].get<float>() / 2,
                                           r[1].get<float>() + r[3].get<float>() / 2};
        };
        const auto [sx, sy] = centre(*slot);
        const auto [cx, cy] = centre((*cells)["children"][40]);
        constexpr float kShare = 540.0f / 760.0f;
        program.After(0.1, fmt::format("drag {:.0f} {:.0f} {:.0f} {:.0f} 0.5", sx, sy, cx,
                                       sy + (cy - sy) * kShare));
        return program.Dump(3.0);
    }

    testsupport::TempDir dir;
    e2e::NginxServer server;
};

TEST_F(AdsEndToEndTest, APacedInterstitialShowsAtTheEndOfAGameAndReportsOnce) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    Serve({{"timeBetweenInterstitials", 0}});
    SeedReturningPlayerOneMoveFromTheEnd();
    auto program = Launch(Content());
    ASSERT_TRUE(program->Running());
    // The banner's picture is served first, the interstitial's second.
    ASSERT_TRUE(RunUntilServed(*program, "/ads/creative.png", 2));
    EXPECT_EQ(Requested("/track/interstitial/impression"), 0);
    const json ended = PlayTheLastMove(*program);
    ASSERT_TRUE(Active(ended, "/Canvas/AdScreen/FullScreenAd"));
    EXPECT_FALSE(Active(ended, "/Canvas/AdScreen/FullScreenAd/CloseButton"));
    // The ad holds the end of the game: no rescue offer above it.
    EXPECT_FALSE(Active(ended, "/Canvas/RescueGameScreen"));
    program->After(0.1, "tap 540 900");  // the creative
    program->After(0.2, "tap 540 900");  // a second click reports nothing more
    const json later = program->Dump(3.5);
    EXPECT_TRUE(Active(later, "/Canvas/AdScreen/FullScreenAd/CloseButton"));
    program->After(0.1, "key back");
    const json closed = program->Dump(1.0);
    EXPECT_FALSE(Active(closed, "/Canvas/AdScreen/FullScreenAd"));
    EXPECT_TRUE(Active(closed, "/Canvas/RescueGameScreen"));
    const e2e::RunResult run = program->Quit();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Requested("/track/interstitial/impression"), 1);
    EXPECT_EQ(Requested("/track/interstitial/click"), 1);
    EXPECT_NE(e2e::ReadFile(dir.Path() / "opened.txt").find("http"), std::string::npos);
}

TEST_F(AdsEndToEndTest, AnInterstitialTooSoonAfterTheStartIsNotShownAndTheGameGoesOn) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    Serve({{"timeBetweenInterstitials", 3600}});
    SeedReturningPlayerOneMoveFromTheEnd();
    auto program = Launch(Content());
    ASSERT_TRUE(program->Running());
    // The banner's picture is served first, the interstitial's second.
    ASSERT_TRUE(RunUntilServed(*program, "/ads/creative.png", 2));
    const json ended = PlayTheLastMove(*program);
    EXPECT_FALSE(Active(ended, "/Canvas/AdScreen/FullScreenAd"));
    EXPECT_TRUE(Active(ended, "/Canvas/RescueGameScreen"));
    const e2e::RunResult run = program->Quit();
    EXPECT_NE(run.output.find("Not showing interstitial ad, need to wait"), std::string::npos)
        << run.output;
    EXPECT_EQ(Requested("/track/interstitial/impression"), 0);
}

TEST_F(AdsEndToEndTest, WithoutAnAdFromTheServerTheGamePlaysOn) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    Serve({{"timeBetweenInterstitials", 0}});
    for (const char* answer : {"/ok", "/error"}) {
        SCOPED_TRACE(answer);
        SeedReturningPlayerOneMoveFromTheEnd();
        auto program = Launch(Content(answer));
        ASSERT_TRUE(program->Running());
        ASSERT_TRUE(RunUntilServed(*program, std::string("GET ") + answer));
        const json ended = PlayTheLastMove(*program);
        EXPECT_FALSE(Active(ended, "/Canvas/AdScreen/FullScreenAd"));
        EXPECT_TRUE(Active(ended, "/Canvas/RescueGameScreen"));
        const e2e::RunResult run = program->Quit();
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Requested("/track/"), 0);
    }
}

TEST_F(AdsEndToEndTest, WithConsentRefusedTheAdServerHearsNothing) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    Serve({{"timeBetweenInterstitials", 0}, {"ConsentFormRequired", true}});
    SeedReturningPlayerOneMoveFromTheEnd();
    SeedRefusedConsent();
    auto program = Launch(Content());
    ASSERT_TRUE(program->Running());
    ASSERT_TRUE(RunUntilServed(*program, "/config.json"));
    for (int i = 0; i < 30; ++i) program->Dump(0.1);
    PlayTheLastMove(*program);
    const e2e::RunResult run = program->Quit();
    EXPECT_NE(run.output.find("UMP hasn't been consented yet."), std::string::npos) << run.output;
    EXPECT_EQ(Requested("/ads/"), 0);
    EXPECT_EQ(Requested("/bid/"), 0);
    EXPECT_EQ(Requested("/track/"), 0);
}

TEST_F(AdsEndToEndTest, AnOfflineRunAsksTheAdServerNothing) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    Serve({{"timeBetweenInterstitials", 0}});
    SeedReturningPlayerOneMoveFromTheEnd();
    auto program = Launch(Content(), true);
    ASSERT_TRUE(program->Running());
    for (int i = 0; i < 30; ++i) program->Dump(0.1);
    const json ended = PlayTheLastMove(*program);
    EXPECT_TRUE(Active(ended, "/Canvas/RescueGameScreen"));
    const e2e::RunResult run = program->Quit();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
