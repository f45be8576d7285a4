// The adapter with the desktop SDKs against a real nginx on loopback serving the ad
// server fixtures (tests/data/ads/www): an interstitial is bid for, loaded with its
// image, shown through the presenter, and its impression and click addresses are each
// requested once; a banner is bid for at the phone's or the tablet's size and shown;
// no fill, server errors and malformed documents fail and back off on the engine
// clock; a slow answer runs into the time-out; with network use off nothing at all is
// requested. Time moves only by the stepped clock: waiting for the server steps no
// frame, so the back-off never depends on how fast the machine answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ads/AdNetworkFixture.h"
#include "ads/DesktopAdNetwork.h"
#include "e2e/NginxServer.h"
#include "platform/NetworkAccess.h"
#include "support/TempDir.h"

namespace {

using namespace adstest;
namespace fs = std::filesystem;
using Zolt::ApplovinMax::DesktopAdNetwork;

// Opens in binary mode so the PNG bytes compare equal later. A path that cannot be opened gives an
// empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Root of the served tree: a file's path below this directory is also its path on the server.
const fs::path kFixtures = fs::path(TESSIVO_TEST_CONTENT_DIR) / "ads" / "www";

class AdNetworkEndToEndTest : public AdNetworkTest {
protected:
    // The base constructor has already booted the program and saved the old ManagerValues, so
    // replacing it here is undone by the base destructor.
    AdNetworkEndToEndTest() : server(dir.Path()) {
        ApplovinMaxAdEventListener::ManagerValues = [] {
            return std::optional<AdNetworkManagerValues>(AdNetworkManagerValues{});
        };
        // Each regular file is served at its path relative to the root, so
        // www/ads/interstitial.xml becomes /ads/interstitial.xml. generic_string() gives forward
        // slashes on every platform, as an address needs.
        for (const auto& entry : fs::recursive_directory_iterator(kFixtures)) {
            if (!entry.is_regular_file()) continue;
            server.Serve("/" + fs::relative(entry.path(), kFixtures).generic_string(),
                         ReadFile(entry.path()));
        }
        // The same document under a second address, which the time-out test requests with a limit
        // of 300 ms.
        server.Serve("/slow/ads/interstitial.xml", ReadFile(kFixtures / "ads/interstitial.xml"));
        // The braces are filled in per request: the tests expect /ads/interstitial.xml or
        // /ads/rewarded.xml here, and the slot id, as in /bid/banner-phone, in the bid address.
        settings.adRequestUrl = server.Url("/ads/{format}.xml");
        settings.adBidUrl = server.Url("/bid/{slot}");
        settings.requestTimeoutMs = 5000;
    }
    // Members are destroyed in reverse order, so presenter would go before network. Emptying
    // network first drops these handles while the presenter they were given still exists. Network
    // use is switched on again for the tests that follow, since one test forbids it.
    ~AdNetworkEndToEndTest() override {
        network = {};
        platform::NetworkAccess::Allow();
    }

    /// A fresh program run with the desktop SDKs over `settings`.
    void Start(const std::string& banner, const std::string& interstitial, bool tablet = false,
               const std::string& rewarded = "") {
        // Hooks and presenter are emptied after the restart, so whatever the old run recorded
        // while ending is dropped too. The server's log is not emptied: request counts add up over
        // several Start calls in one test.
        RestartProgram();
        hooks = {};
        presenter = {};
        // The SDKs are created from settings here, so a test that changes an address or the
        // time-out does so before calling Start.
        network = DesktopAdNetwork::Create(settings);
        // Presenter and tablet flag have to be in place before Init, because Init with a banner
        // unit already leads to a banner: the banner test calls nothing else to get one.
        network.mediation->SetPresenter(&presenter);
        network.mediation->SetTablet(tablet);
        controller = ApplovinMaxController::Instance();
        Zolt::ApplovinMax::ApplovinMaxSettings keys;
        keys.sdkKey = "desktop";
        // The slot ids show up in the bid address, which is how the tests tell a phone's bid from
        // a tablet's.
        keys.amazonBannerSlotId = "banner-phone";
        keys.amazonTabletBannerSlotId = "banner-tablet";
        keys.amazonInterstitialSlotId = "interstitial";
        controller->Configure(network.Services(&hooks), keys);
        controller->Init(banner, interstitial, rewarded, platform::BannerPosition::BottomCenter,
                         engine::Color::Black(), [] {});
        Settle();
    }

    /// Lets every request in flight finish and its answer reach the main thread, stepping
    /// one frame per hand-over (never while a request runs).
    void Settle() {
        // A wall-clock limit, since the engine clock stands still while a request runs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // Either SDK may be absent, so both pointers are tested first. The loop yields without
            // stepping a frame, which keeps engine time out of the wait.
            while ((network.mediation && network.mediation->PendingRequests() > 0) ||
                   (network.headerBidding && network.headerBidding->PendingRequests() > 0)) {
                if (std::chrono::steady_clock::now() > deadline) break;
                std::this_thread::yield();
            }
            // No request running and no action queued means everything has been handled. Otherwise
            // one frame runs the queued actions; these may start a further request, such as the
            // document after the bid, so the outer loop looks again.
            if (MainThreadDispatcher::PendingActions() == 0) return;
            Frame();
        }
        ADD_FAILURE() << "the ad requests did not settle";
    }

    /// The server's log lines for `path` (nginx may log a moment after answering).
    int Requested(const std::string& path, int atLeast = 1) const {
        // Reads the log again until it holds atLeast matching lines or five seconds have passed,
        // then returns the count seen, which may be higher than atLeast. With atLeast 0 the first
        // reading is returned at once.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int n = 0;
        do {
            const std::vector<std::string> lines = server.Requests();
            n = static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
                // The space after the path ends it, so a longer address with the same beginning
                // does not count. The status is not compared: a 500 answer counts like a 200.
                return l.starts_with("GET " + path + " ");
            }));
            if (n >= atLeast) break;
            std::this_thread::yield();
        } while (std::chrono::steady_clock::now() < deadline);
        return n;
    }

    // Declared before server, which is built from its path; the directory therefore exists first
    // and is removed last.
    testsupport::TempDir dir;
    e2e::NginxServer server;
    platform::DesktopAdServerSettings settings;
    DesktopAdNetwork network;
    RecordingPresenter presenter;
    // Not owned. Start fetches it again after each restart, so a pointer kept from an earlier run
    // should not be used.
    ApplovinMaxController* controller = nullptr;
};

TEST_F(AdNetworkEndToEndTest, AnInterstitialIsBidForLoadedShownAndTrackedOnce) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    Start("", "interstitial-unit");
    EXPECT_TRUE(server.Requests().empty()) << "nothing is asked before a load";
    controller->LoadInterstitial();
    Settle();
    ASSERT_EQ(hooks.Count("OnInterstitialLoaded"), 1) << "the ad loaded";
    // The whole log is compared, so an additional request or another order than bid, document,
    // image fails.
    EXPECT_EQ(server.Requests(),
              (std::vector<std::string>{"GET /bid/interstitial 200 inm=- range=- key=-",
                                        "GET /ads/interstitial.xml 200 inm=- range=- key=-",
                                        "GET /ads/creative.png 200 inm=- range=- key=-"}));
    EXPECT_TRUE(ApplovinMaxController::IsInterstitialLoaded());

    controller->ShowInterstitialAd();
    ASSERT_EQ(presenter.fullScreen.size(), 1u);
    // This reference and player below point into the presenter's vector. They stay valid because
    // no second ad is shown in this test; another showing could move the elements.
    const platform::AdCreative& creative = presenter.fullScreen[0].creative;
    EXPECT_EQ(creative.imageBytes, ReadFile(kFixtures / "ads/creative.png"));
    EXPECT_EQ(creative.mimeType, "image/png");
    EXPECT_EQ(creative.width, 360);
    EXPECT_EQ(creative.height, 640);
    EXPECT_EQ(creative.clickThroughUrl, "https://example.org/fixture-game");
    EXPECT_FALSE(presenter.fullScreen[0].rewarded);

    const platform::FullScreenAdCallbacks& player = presenter.fullScreen[0].callbacks;
    player.onShown();
    // Clicked twice on purpose: the click address and the AdClick record are still expected only
    // once.
    player.onClicked();
    player.onClicked();
    // Closed without a reward; the rewarded test passes true here and gets one.
    player.onClosed(false);
    Settle();
    EXPECT_EQ(Requested("/track/interstitial/impression"), 1);
    EXPECT_EQ(Requested("/track/interstitial/click"), 1);
    // Two in all: the first load and the one that follows the dismissal. The bid count in the next
    // check stays at one.
    EXPECT_EQ(Requested("/ads/interstitial.xml", 2), 2) << "the next one loads after hiding";
    EXPECT_EQ(Requested("/bid/interstitial"), 1) << "only the first load asks for a bid";

    EXPECT_EQ(hooks.Count("OnInterstitialShown"), 1);
    EXPECT_EQ(hooks.Count("OnInterstitialDismissed"), 1);
    ASSERT_EQ(Sent("Ad View").size(), 1u);
    EXPECT_EQ(Sent("Ad View")[0].payload["ad_type"], "interstitial");
    ASSERT_EQ(Sent("AdClick").size(), 1u);
    EXPECT_EQ(Sent("AdClick")[0].payload["counter"], "TessivoTestAds");
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "ad_impression");
    // Parameters are read by position, so their order matters, and std::get throws if a value has
    // another type. A CPM of 12.5 gives 12.5 / 1000 = 0.0125 for one impression.
    const StandardModule::StatParams& params = analytics->events[0].params;
    EXPECT_EQ(std::get<double>(params[4].second), 0.0125) << "a thousandth of the CPM";
    EXPECT_EQ(std::get<std::string>(params[1].second), "TessivoTestAds");
}

// Start is not used, because it would call Init. The controller is configured only, then asked for
// all three formats.
TEST_F(AdNetworkEndToEndTest, BeforeInitNothingIsAskedOfTheServer) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    network = DesktopAdNetwork::Create(settings);
    controller = ApplovinMaxController::Instance();
    controller->Configure(network.Services(&hooks), {});
    controller->LoadInterstitial();
    controller->RequestBannerAd();
    controller->LoadRewardedAd();
    // Goes round the controller to the mediation itself, which has to refuse on its own; the two
    // log checks below cover one refusal each.
    network.mediation->LoadInterstitial("interstitial-unit");
    network.mediation->CreateBanner("banner-unit", platform::BannerPosition::TopCenter);
    Settle();
    // Longer than the 2 s after which a failed load is retried, so a retry wrongly scheduled by
    // these calls would show in the log.
    RunFor(5);
    Settle();
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(logs.Contains("Applovin is not initialized yet. Interstitial"));
    EXPECT_TRUE(logs.Contains("load of interstitial-unit before initialisation"));
}

TEST_F(AdNetworkEndToEndTest, ARewardedAdWatchedToItsEndGrantsTheRewardAndLoadsTheNext) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    Start("", "", false, "rewarded-unit");
    controller->LoadRewardedAd();
    Settle();
    ASSERT_EQ(hooks.Count("OnRewardedVideoLoaded"), 1);
    ASSERT_TRUE(ApplovinMaxController::IsRewardedLoaded());
    controller->ShowRewardedAd(nullptr);
    ASSERT_EQ(presenter.fullScreen.size(), 1u);
    EXPECT_TRUE(presenter.fullScreen[0].rewarded);
    const platform::FullScreenAdCallbacks& player = presenter.fullScreen[0].callbacks;
    player.onShown();
    player.onClosed(true);
    Settle();
    // The full sequence matters: the reward comes before the dismissal, and the last
    // OnRewardedVideoLoaded belongs to the next ad.
    EXPECT_EQ(hooks.calls,
              (std::vector<std::string>{"loadAvailableRewardedVideos", "OnRewardedVideoLoaded",
                                        "OnRewardedVideoReceivedReward", "OnRewardedVideoDismissed",
                                        "OnRewardedVideoLoaded"}));
    EXPECT_EQ(Requested("/track/rewarded/impression"), 1);
    // atLeast is 0 because no line is expected; the default of 1 would wait out the full five
    // seconds.
    EXPECT_EQ(Requested("/track/rewarded/click", 0), 0) << "never clicked";
    EXPECT_EQ(Requested("/ads/rewarded.xml", 2), 2);
    EXPECT_EQ(Sent("Add To Cart").size(), 1u);
}

TEST_F(AdNetworkEndToEndTest, ABannerIsBidForAtThePhoneOrTabletSizeAndShownWithItsImpression) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    // Both runs share one server log. The bid addresses differ, so each is expected once, while
    // the tracking addresses are shared and reach 2 in the tablet run.
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        Start("banner-unit", "", tablet);
        EXPECT_EQ(Requested(tablet ? "/bid/banner-tablet" : "/bid/banner-phone"), 1);
        ASSERT_EQ(presenter.banners.size(), 1u);
        EXPECT_EQ(presenter.banners[0].unit, "banner-unit");
        EXPECT_EQ(presenter.banners[0].position, platform::BannerPosition::BottomCenter);
        EXPECT_EQ(presenter.banners[0].background, engine::Color::Black());
        // The same document answers both runs, so the creative is 320 wide on the tablet too; only
        // the bid slot differs.
        EXPECT_EQ(presenter.banners[0].creative.width, 320);
        EXPECT_EQ(hooks.Count("OnBannerLoaded"), 1);
        presenter.banners[0].callbacks.onClicked();
        Settle();
        EXPECT_EQ(Requested("/track/banner/impression"), tablet ? 2 : 1);
        EXPECT_EQ(Requested("/track/banner/click"), tablet ? 2 : 1);
        controller->HideBanner(true);
        controller->DestroyBannerAd();
        EXPECT_EQ(presenter.calls.back(), "DestroyBanner banner-unit");
    }
}

TEST_F(AdNetworkEndToEndTest, NoFillAndFailuresBackOffOnTheEngineClock) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    struct Case {
        const char* name;
        std::string path;
        const char* code;
    } cases[] = {
        {"HTTP 204", "/ok", "NoFill"},
        {"empty VAST", "/ads/empty.xml", "NoFill"},
        {"HTTP 500", "/error", "AdLoadFailed"},
        {"malformed VAST", "/ads/malformed.xml", "AdLoadFailed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a placeholder the address is requested as it stands. Each case has its own path,
        // so its count starts at zero although the log is kept.
        settings.adRequestUrl = server.Url(c.path);
        Start("", "interstitial-unit");
        controller->LoadInterstitial();
        Settle();
        EXPECT_TRUE(
            logs.Contains(std::string("OnInterstitialFailedEvent : interstitial-unit ") + c.code));
        EXPECT_EQ(hooks.Count("OnInterstitialLoaded"), 0);
        EXPECT_EQ(Requested(c.path), 1);
        // Frames stepped by Settle also move the engine clock, 1/60 s each. Stopping at 1.9 s
        // leaves about six frames before the retry is due; the further 0.2 s then passes the 2 s
        // mark.
        RunFor(1.9);
        Settle();
        EXPECT_EQ(Requested(c.path), 1) << "no retry before 2 s";
        RunFor(0.2);
        Settle();
        EXPECT_EQ(Requested(c.path, 2), 2) << "the retry after 2 s";
        // Two cases in a row expect the same code, so a line left from the first would satisfy the
        // check of the second.
        logs.Clear();
    }
}

TEST_F(AdNetworkEndToEndTest, ASlowAnswerRunsIntoTheTimeOutAndCountsAsAFailure) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    settings.adRequestUrl = server.Url("/slow/ads/interstitial.xml");
    settings.requestTimeoutMs = 300;
    Start("", "interstitial-unit");
    controller->LoadInterstitial();
    Settle();
    EXPECT_TRUE(logs.Contains("OnInterstitialFailedEvent : interstitial-unit NetworkTimeout"));
    EXPECT_EQ(hooks.Count("OnInterstitialLoaded"), 0);
    // Exactly one failure: the time-out runs in real time, and too little engine time has passed
    // for the 2 s retry.
    EXPECT_EQ(controller->Listener()->consecutiveInterstitialFails, 1);
}

TEST_F(AdNetworkEndToEndTest, WithNetworkUseOffNothingAtAllIsRequested) {
    ASSERT_TRUE(server.Problem().empty()) << server.Problem();
    // Forbidden before Start, because Init already asks for the banner.
    platform::NetworkAccess::Forbid();
    Start("banner-unit", "interstitial-unit");
    controller->LoadInterstitial();
    Settle();
    // Passes the 2 s back-off, so the retry is covered by the empty log as well.
    RunFor(2.1);
    Settle();
    EXPECT_TRUE(logs.Contains("OnInterstitialFailedEvent : interstitial-unit NoNetwork"));
    EXPECT_TRUE(logs.Contains("On Amazon banner load error for Applovin : network use is off"));
    EXPECT_TRUE(presenter.banners.empty());
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
