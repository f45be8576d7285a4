// The adapter over SDKs that record what they are asked and answer when the test says:
// the refused second Init, what the SDK's start triggers, the header-bidding bid before
// every banner (tablet or phone size) and before the first interstitial only, the
// one banner "Ad View" per ten loads, one click per unit, the back-off schedule on the
// stepped clock, revenue events and the lifetime-value events once per installation.
#include <gtest/gtest.h>

#include <map>

#include "ads/AdNetworkFixture.h"
#include "engine/time/Time.h"
#include "persistence/ZoltPrefs.h"

namespace {

using namespace adstest;
using platform::AdErrorInfo;
using platform::AdInfo;
using Zolt::ApplovinMax::AdStatus;

/// The mediation SDK as a recorder: calls as text, callbacks kept for the test to fire.
class FakeMediationSdk final : public platform::IMediationSdk {
public:
    std::vector<std::string> calls;
    // Engine time of each interstitial load, in step with the calls; the gaps between entries are
    // the retry delays.
    std::vector<double> interstitialLoadTimes;
    // The adapter hands over its whole set at once. Tests fire single members to play the SDK's
    // side.
    platform::MediationCallbacks callbacks;
    std::function<void()> onInitialized;
    bool initialized = false, tablet = false;
    // Shared by interstitial and rewarded units; a unit without an entry is not ready.
    std::map<std::string, bool> ready;
    // Unit, then key, then the last value set. Extras are kept apart from the calls, so they do
    // not show up in Count.
    std::map<std::string, std::map<std::string, std::string>> extras;

    // Needs an InitializeSdk call first: calling an empty std::function throws. The flag is set
    // before the callback so that the adapter finds the SDK initialized.
    void FinishInit() {
        initialized = true;
        onInitialized();
    }
    // Compares the whole text, so a banner creation has to be counted together with its position,
    // as in "CreateBanner banner-unit BottomCenter".
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    void SetSdkKey(const std::string& key) override { calls.push_back("SetSdkKey " + key); }
    void SetVerboseLogging(bool on) override { calls.push_back(on ? "Verbose on" : "Verbose off"); }
    void SetHasUserConsent(bool granted) override {
        calls.push_back(granted ? "Consent granted" : "Consent refused");
    }
    void SetCreativeDebuggerEnabled(bool on) override {
        calls.push_back(on ? "Debugger on" : "Debugger off");
    }
    void InitializeSdk(std::function<void()> done) override {
        calls.push_back("InitializeSdk");
        onInitialized = std::move(done);
    }
    bool IsInitialized() const override { return initialized; }
    void SetMuted(bool muted) override { calls.push_back(muted ? "Muted" : "Unmuted"); }
    bool IsTablet() const override { return tablet; }
    void SetCallbacks(platform::MediationCallbacks c) override { callbacks = std::move(c); }
    void CreateBanner(const std::string& unit, platform::BannerPosition position) override {
        calls.push_back("CreateBanner " + unit + " " + platform::ToString(position));
    }
    // Only the unit is recorded; the colour itself is not checked through this call.
    void SetBannerBackgroundColor(const std::string& unit, engine::Color) override {
        calls.push_back("SetBannerBackgroundColor " + unit);
    }
    void SetBannerLocalExtraParameter(const std::string& unit, const std::string& key,
                                      const std::string& value) override {
        extras[unit][key] = value;
    }
    void ShowBanner(const std::string& unit) override { calls.push_back("ShowBanner " + unit); }
    void HideBanner(const std::string& unit) override { calls.push_back("HideBanner " + unit); }
    void DestroyBanner(const std::string& unit) override {
        calls.push_back("DestroyBanner " + unit);
    }
    void SetInterstitialLocalExtraParameter(const std::string& unit, const std::string& key,
                                            const std::string& value) override {
        extras[unit][key] = value;
    }
    void LoadInterstitial(const std::string& unit) override {
        calls.push_back("LoadInterstitial " + unit);
        interstitialLoadTimes.push_back(engine::Time::time);
    }
    bool IsInterstitialReady(const std::string& unit) const override {
        // Looks the unit up without inserting it, which operator[] would do and a const method
        // does not allow.
        const auto it = ready.find(unit);
        return it != ready.end() && it->second;
    }
    void ShowInterstitial(const std::string& unit) override {
        calls.push_back("ShowInterstitial " + unit);
    }
    void LoadRewardedAd(const std::string& unit) override {
        calls.push_back("LoadRewardedAd " + unit);
    }
    bool IsRewardedAdReady(const std::string& unit) const override {
        return IsInterstitialReady(unit);
    }
    void ShowRewardedAd(const std::string& unit) override {
        calls.push_back("ShowRewardedAd " + unit);
    }
};

/// The header-bidding SDK as a recorder; the test answers the last request.
class FakeHeaderBidding final : public platform::IHeaderBiddingSdk {
public:
    // Shared between the adapter and the requests list, so a test can still read the destroyed
    // flag after the adapter has let go of it.
    struct Request final : platform::IBidRequest {
        std::string what;
        platform::BidCallbacks callbacks;
        bool destroyed = false;
        void Destroy() override { destroyed = true; }
    };
    std::vector<std::shared_ptr<Request>> requests;

    std::shared_ptr<platform::IBidRequest> RequestBannerBid(const std::string& slot, int w, int h,
                                                            platform::BidCallbacks c) override {
        // Slot and size end up in one text, for example "banner phone-slot 320x50", so a single
        // comparison checks both.
        return Add("banner " + slot + " " + std::to_string(w) + "x" + std::to_string(h), c);
    }
    std::shared_ptr<platform::IBidRequest> RequestInterstitialBid(
        const std::string& slot, platform::BidCallbacks c) override {
        return Add("interstitial " + slot, c);
    }
    // Answers the newest request, within this call. At least one request must exist, since back()
    // on an empty vector is undefined.
    void Succeed(const std::string& response) { requests.back()->callbacks.onSuccess(response); }
    void Fail(const std::string& error) { requests.back()->callbacks.onFailure(error); }

private:
    std::shared_ptr<platform::IBidRequest> Add(std::string what, platform::BidCallbacks c) {
        auto r = std::make_shared<Request>();
        r->what = std::move(what);
        r->callbacks = std::move(c);
        requests.push_back(r);
        return r;
    }
};

class ApplovinMaxControllerTest : public AdNetworkTest {
protected:
    ApplovinMaxControllerTest() {
        // A running application manager with its default values.
        ApplovinMaxAdEventListener::ManagerValues = [] {
            return std::optional<AdNetworkManagerValues>(AdNetworkManagerValues{});
        };
        Configure();
    }

    // Makes new recorders and fetches the controller instance again. Tests call it after each
    // RestartProgram, because the sdk, bidding and controller members would otherwise still be
    // those of the previous run.
    void Configure() {
        sdk = std::make_shared<FakeMediationSdk>();
        bidding = std::make_shared<FakeHeaderBidding>();
        controller = ApplovinMaxController::Instance();
        Zolt::ApplovinMax::ApplovinMaxSettings settings;
        settings.sdkKey = "test-sdk-key";
        settings.amazonBannerSlotId = "phone-slot";
        settings.amazonTabletBannerSlotId = "tablet-slot";
        settings.amazonInterstitialSlotId = "inter-slot";
        // The hooks go in by address, so values a test assigns to them later still reach the
        // controller.
        controller->Configure({sdk, bidding, &hooks}, settings);
    }

    /// Init with the three units and the SDK's start finished.
    void Started(const std::string& banner = "banner-unit",
                 const std::string& interstitial = "inter-unit", const std::string& rewarded = "") {
        // Counts the completions instead of only noting one, so a callback that ran twice would be
        // seen.
        controller->Init(banner, interstitial, rewarded, platform::BannerPosition::BottomCenter,
                         engine::Color::Black(), [this] { ++completions; });
        // The frame after the SDK's answer lets work run that was handed to the main thread.
        sdk->FinishInit();
        Frame();
    }

    // The format stays at its default; the revenue test sets it itself because the impression
    // event reports it.
    AdInfo Info(const std::string& unit, double revenue, const std::string& network = "Net") {
        AdInfo info;
        info.adUnitIdentifier = unit;
        info.networkName = network;
        info.revenue = revenue;
        return info;
    }

    std::shared_ptr<FakeMediationSdk> sdk;
    std::shared_ptr<FakeHeaderBidding> bidding;
    ApplovinMaxController* controller = nullptr;
    int completions = 0;
};

TEST_F(ApplovinMaxControllerTest, InitStartsTheSdkOnceAndASecondInitIsRefused) {
    controller->Init("b", "i", "r", platform::BannerPosition::TopCenter, engine::Color::Clear(),
                     [] {});
    // The whole list is compared, so the order counts too: key, logging and consent reach the SDK
    // before it is told to start.
    EXPECT_EQ(sdk->calls,
              (std::vector<std::string>{"SetSdkKey test-sdk-key", "Verbose off", "Consent granted",
                                        "InitializeSdk", "Debugger off"}));
    EXPECT_TRUE(logs.Contains(
        "Initing ApplovinMaxController with bannerAdUnitID: b, interstitialAdUnitID: i, "
        "rewardedAdUnitID: r, bannerPosition: TopCenter, bannerBGColor: RGBA(0.000, 0.000, "
        "0.000, 0.000)"));
    const std::string refusal =
        "Applovin already initiazlied, returning! But check why its been called twice";
    // Refused although the SDK has not answered yet: the first Init call is what counts, not the
    // finished start.
    controller->Init("b2", "i2", "r2", platform::BannerPosition::BottomCenter,
                     engine::Color::Black(), [] {});
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, refusal));
    sdk->FinishInit();
    controller->Init("b3", "i3", "r3", platform::BannerPosition::BottomCenter,
                     engine::Color::Black(), [] {});
    EXPECT_EQ(logs.Count(refusal), 2) << "refused before and after the SDK's start";
    EXPECT_EQ(sdk->Count("InitializeSdk"), 1);
    EXPECT_EQ(controller->bannerAdUnitID, "b") << "the refused calls changed nothing";
}

TEST_F(ApplovinMaxControllerTest, TheSdkStartMutesCompletesAndAsksForWhatTheUnitsAllow) {
    struct Case {
        const char* name;
        std::string banner, interstitial, rewarded;
        // Taken over into the hooks before the start, because the requests are decided when the
        // SDK reports it.
        bool canShowAds;
        int bannerBids, interstitialLoads, rewardedLoads;
        const char* logged;
    } cases[] = {
        {"all units, eligible", "b", "i", "r", true, 1, 1, 1, nullptr},
        {"not eligible", "b", "i", "r", false, 0, 0, 1, nullptr},
        {"no banner unit", "", "i", "r", true, 0, 1, 1, "No banner ad unit to Init banner"},
        {"no rewarded unit", "b", "i", "", true, 1, 1, 0, "No rewarded ad unit to Init rewarded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A second Init in the same run is refused, so each case needs a new program and a new
        // configuration.
        RestartProgram();
        Configure();
        // Back to the defaults, which also drops the calls that the previous case recorded.
        hooks = {};
        hooks.canShowAds = c.canShowAds;
        completions = 0;
        Started(c.banner, c.interstitial, c.rewarded);
        EXPECT_TRUE(logs.Contains("Applovin sdk initialized"));
        EXPECT_EQ(sdk->Count("Muted"), 1);
        EXPECT_EQ(completions, 1);
        // A banner shows as a bid request, because it asks the bidder first. Interstitials only
        // reach the recording hook here, so they add no bid to this number.
        EXPECT_EQ(static_cast<int>(bidding->requests.size()), c.bannerBids);
        EXPECT_EQ(hooks.Count("loadAvailableInterstitials"), c.interstitialLoads);
        // Rewarded ads depend on their unit alone: the player who may not see ads still gets them
        // requested.
        EXPECT_EQ(hooks.Count("loadAvailableRewardedVideos"), c.rewardedLoads);
        if (c.logged) {
            EXPECT_TRUE(logs.Contains(c.logged));
        }
        // The messages of one case must not satisfy the expectation of the next.
        logs.Clear();
    }
}

TEST_F(ApplovinMaxControllerTest, ATabletBidsForTheTabletBannerAndAPhoneForThePhoneBanner) {
    struct Case {
        bool tablet;
        const char* bid;
    } cases[] = {{true, "banner tablet-slot 728x90"}, {false, "banner phone-slot 320x50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bid);
        RestartProgram();
        Configure();
        // Set before the start, since the banner bid goes out while the SDK's start is being
        // handled.
        sdk->tablet = c.tablet;
        Started();
        ASSERT_EQ(bidding->requests.size(), 1u);
        EXPECT_EQ(bidding->requests[0]->what, c.bid);
        // The status already reads Requested while the bid is still open and the mediation SDK has
        // not been asked for a banner.
        EXPECT_EQ(controller->bannerStatus, AdStatus::Requested);
        EXPECT_TRUE(logs.Contains("Ads - Sent banner request"));
    }
}

TEST_F(ApplovinMaxControllerTest,
       ABannerIsCreatedAfterTheBidAnswersEitherWayWithTheAnswerAttached) {
    Started();
    EXPECT_EQ(sdk->Count("ShowBanner banner-unit"), 0) << "not before the bid answers";
    bidding->Succeed("bid-1");
    // Success and failure are passed on under different keys: the response here, the error text
    // further down.
    EXPECT_EQ(sdk->extras["banner-unit"]["amazon_ad_response"], "bid-1");
    EXPECT_EQ(sdk->Count("CreateBanner banner-unit BottomCenter"), 1);
    EXPECT_EQ(sdk->Count("SetBannerBackgroundColor banner-unit"), 1);
    EXPECT_EQ(sdk->Count("ShowBanner banner-unit"), 1);

    controller->RequestBannerAd();
    EXPECT_TRUE(bidding->requests[0]->destroyed) << "a new request destroys the earlier one";
    // Answers the second request, as the first has been destroyed. The banner is shown all the
    // same; a failed bid costs only the attached response.
    bidding->Fail("no bid");
    EXPECT_EQ(sdk->extras["banner-unit"]["amazon_ad_error"], "no bid");
    EXPECT_TRUE(logs.Contains("On Amazon banner load error for Applovin : no bid"));
    EXPECT_EQ(sdk->Count("ShowBanner banner-unit"), 2);
}

TEST_F(ApplovinMaxControllerTest, BannerRequestsAreRefusedWithoutTheSdkUnitOrPlayerConsentToAds) {
    // Called before Init: the request is logged and dropped, not kept for later.
    controller->RequestBannerAd();
    EXPECT_TRUE(logs.Contains("Applovin is not initialized yet."));
    Started("", "inter-unit");
    controller->RequestBannerAd();
    // A missing unit is reported as NoFill, while ads removed for the player leave the status at
    // NotRequested, as the second half shows.
    EXPECT_EQ(controller->bannerStatus, AdStatus::NoFill);
    RestartProgram();
    Configure();
    // Has to be set before the start, which would otherwise send the banner bid at once.
    hooks.adsRemoved = true;
    Started();
    EXPECT_TRUE(bidding->requests.empty()) << "ads are switched off for the player";
    EXPECT_EQ(controller->bannerStatus, AdStatus::NotRequested);
    // Hiding, showing and destroying are passed to the SDK even though no banner was requested in
    // this run: true hides and false shows.
    controller->HideBanner(true);
    controller->HideBanner(false);
    controller->DestroyBannerAd();
    EXPECT_EQ(sdk->Count("HideBanner banner-unit"), 1);
    EXPECT_EQ(sdk->Count("ShowBanner banner-unit"), 1);
    EXPECT_EQ(sdk->Count("DestroyBanner banner-unit"), 1);
}

TEST_F(ApplovinMaxControllerTest, OnlyTheFirstInterstitialLoadAsksForABid) {
    controller->LoadInterstitial();
    EXPECT_TRUE(logs.Contains("Applovin is not initialized yet. Interstitial"));
    // Without a banner unit no banner bid is sent, so the interstitial's request is the only one
    // in the list.
    Started("", "inter-unit");
    controller->LoadInterstitial();
    ASSERT_EQ(bidding->requests.size(), 1u);
    EXPECT_EQ(bidding->requests[0]->what, "interstitial inter-slot");
    EXPECT_EQ(sdk->Count("LoadInterstitial inter-unit"), 0) << "the load waits for the bid";
    bidding->Succeed("bid-7");
    EXPECT_TRUE(logs.Contains("On Amazon intersitial onSuccess for Applovin : bid-7"));
    EXPECT_EQ(sdk->extras["inter-unit"]["amazon_ad_response"], "bid-7");
    EXPECT_EQ(sdk->Count("LoadInterstitial inter-unit"), 1);
    EXPECT_EQ(controller->interstitialStatus, AdStatus::Requested);
    // From the second load on the SDK is asked directly: the number of bids stays at 1 while the
    // loads rise to 2.
    controller->LoadInterstitial();
    EXPECT_EQ(bidding->requests.size(), 1u);
    EXPECT_EQ(sdk->Count("LoadInterstitial inter-unit"), 2);
    // A loaded interstitial is kept: a further load only logs and sends neither a bid nor a
    // request.
    sdk->ready["inter-unit"] = true;
    controller->LoadInterstitial();
    EXPECT_TRUE(logs.Contains("interstitial already loaded"));
    EXPECT_EQ(sdk->Count("LoadInterstitial inter-unit"), 2);
    EXPECT_TRUE(ApplovinMaxController::IsInterstitialLoaded());
    controller->ShowInterstitialAd();
    EXPECT_EQ(sdk->Count("ShowInterstitial inter-unit"), 1);
}

TEST_F(ApplovinMaxControllerTest, TenBannerLoadsSendOneAdViewWithTheirSummedRevenue) {
    Started();
    for (int i = 1; i <= 25; ++i) {
        // Each load brings a different revenue, 0.001 up to 0.025, so a sum over the wrong ten
        // loads would not match.
        sdk->callbacks.onBannerLoaded("banner-unit", Info("banner-unit", i / 1000.0));
        if (i == 1) {
            EXPECT_EQ(hooks.Count("OnBannerLoaded"), 0) << "handled on the main thread";
        }
        // Banner loads are queued and handled in the next frame; one frame per load keeps them
        // apart.
        Frame();
    }
    const std::vector<SentEvent> views = Sent("Ad View");
    ASSERT_EQ(views.size(), 2u) << "after the 10th and the 20th load";
    EXPECT_EQ(views[0].payload["ad_type"], "banner");
    EXPECT_EQ(views[0].payload["end_state"], "0.055");  // 0.001 + ... + 0.010
    EXPECT_EQ(views[1].payload["end_state"], "0.155");  // 0.011 + ... + 0.020
    EXPECT_EQ(hooks.Count("OnBannerLoaded"), 25);
    // 25 loads less the two batches of 10 leave 5 waiting in the preferences.
    EXPECT_EQ(ZoltPrefs::GetInt(ApplovinMaxAdEventListener::kBannerImpressionsKey), 5);
    // The rest is 0.021 + ... + 0.025 = 0.115. It is stored as a float, hence the tolerance.
    EXPECT_NEAR(ZoltPrefs::GetFloat(ApplovinMaxAdEventListener::kBannerRevenueKey), 0.115, 1e-5);
}

TEST_F(ApplovinMaxControllerTest, ClickingOneUnitTwiceCountsOneClickAndRewardedSharesTheSet) {
    Started("banner-unit", "inter-unit", "reward-unit");
    // Fired twice for the same unit on purpose: the second click of an interstitial or rewarded
    // unit sends nothing.
    sdk->callbacks.onInterstitialClicked("inter-unit", Info("inter-unit", 0.01));
    sdk->callbacks.onInterstitialClicked("inter-unit", Info("inter-unit", 0.01));
    sdk->callbacks.onRewardedClicked("reward-unit", Info("reward-unit", 0.02));
    sdk->callbacks.onRewardedClicked("reward-unit", Info("reward-unit", 0.02));
    // Banner clicks are not filtered by unit, so both of them appear in the expected list.
    sdk->callbacks.onBannerClicked("banner-unit", Info("banner-unit", 0.003));
    sdk->callbacks.onBannerClicked("banner-unit", Info("banner-unit", 0.003));
    std::vector<std::string> clicks;
    // Read without a frame in between: clicks send their event directly from the callback, unlike
    // banner loads.
    for (const SentEvent& e : Sent("AdClick"))
        clicks.push_back(e.payload["type"].get<std::string>() + " " +
                         e.payload["ad_type"].get<std::string>() + " " +
                         e.payload["counter"].get<std::string>() + " " +
                         e.payload["end_state"].get<std::string>());
    EXPECT_EQ(clicks, (std::vector<std::string>{
                          "interstitial inter-unit Net 0.010", "rewarded reward-unit Net 0.020",
                          "banner banner-unit Net 0.003", "banner banner-unit Net 0.003"}));
}

TEST_F(ApplovinMaxControllerTest, ThreeInterstitialFailuresRetryAfterTwoFourAndFourSeconds) {
    Started("", "inter-unit");
    // Skips the bid that only the first load makes. The load then reaches the SDK at once and its
    // time is recorded.
    controller->isFirstLoadInterstitial = false;
    controller->LoadInterstitial();
    for (int failure = 0; failure < 3; ++failure) {
        // Remembered before the failure is reported, so the loop below can tell when the retry has
        // arrived. The loop also ends at 60 s of engine time, so a missing retry fails the test
        // instead of hanging it.
        const std::size_t loads = sdk->interstitialLoadTimes.size();
        sdk->callbacks.onInterstitialLoadFailed("inter-unit", AdErrorInfo{});
        while (sdk->interstitialLoadTimes.size() == loads && engine::Time::time < 60) Frame();
    }
    const std::vector<double>& t = sdk->interstitialLoadTimes;
    // The first load and three retries. Stops here if one is missing, because the lines below
    // index up to t[3].
    ASSERT_EQ(t.size(), 4u);
    // A retry can only start on a frame, so it may come up to one sixtieth of a second late; the
    // small addend absorbs rounding.
    const double frame = 1.0 / 60.0 + 1e-6;
    EXPECT_NEAR(t[1] - t[0], 2, frame);
    EXPECT_NEAR(t[2] - t[1], 4, frame);
    // The third wait would be 8 seconds after 2 and 4, but the default cap holds it at 4.
    EXPECT_NEAR(t[3] - t[2], 4, frame);
    EXPECT_TRUE(
        logs.Contains("ApplovinAdEventListener : ApplovinMax interstitial "
                      "OnInterstitialFailedEvent : inter-unit Unspecified"));
    // Handled at once, without a frame, so the count can be read right after the callback.
    sdk->callbacks.onInterstitialLoaded("inter-unit", Info("inter-unit", 0));
    auto* listener = controller->Listener();
    EXPECT_EQ(listener->consecutiveInterstitialFails, 0) << "a load resets the count";
    EXPECT_EQ(hooks.Count("OnInterstitialLoaded"), 1);
}

// Without refresh logic the delay is 2 to the power of the failures, at most the cap: 3 failures
// give 8, or 4 under the default cap. The exponent stops growing at 6, so 7 failures under a cap
// of 100 give 64. Logic 1 and 2 take 10 seconds per failure, and only logic 2 obeys the cap: 3
// failures give 30, cut to 25.
TEST_F(ApplovinMaxControllerTest, TheBackOffFollowsAdRefreshLogicAndItsCap) {
    struct Case {
        const char* name;
        // Refresh logic, cap in seconds, and whether revenue is forwarded. An empty optional
        // stands for no running manager; the delay then stops at 16.
        std::optional<AdNetworkManagerValues> values;
        std::vector<float> delays;  // after 1, 2, 3, 4, 5, 7 failures
    } cases[] = {
        {"default", AdNetworkManagerValues{0, 4, true}, {2, 4, 4, 4, 4, 4}},
        {"default, cap 100", AdNetworkManagerValues{0, 100, true}, {2, 4, 8, 16, 32, 64}},
        {"logic 1 ignores the cap", AdNetworkManagerValues{1, 4, true}, {10, 20, 30, 40, 50, 70}},
        {"logic 2 is capped", AdNetworkManagerValues{2, 25, true}, {10, 20, 25, 25, 25, 25}},
        {"no manager", std::nullopt, {2, 4, 8, 16, 16, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> delays;
        // Leaves out 6, so the last column is the delay after 7 failures.
        for (int n : {1, 2, 3, 4, 5, 7})
            delays.push_back(ApplovinMaxAdEventListener::GetRetryDelay(n, c.values));
        EXPECT_EQ(delays, c.delays);
    }
}

TEST_F(ApplovinMaxControllerTest, WithAdRefreshLogicOneTheRetryWaitsTenSecondsOnTheEngineClock) {
    // Replaces the values set by the fixture. One failure under logic 1 means 1 * 10 seconds, and
    // the cap of 4 does not apply.
    ApplovinMaxAdEventListener::ManagerValues = [] {
        return std::optional<AdNetworkManagerValues>(AdNetworkManagerValues{1, 4, true});
    };
    Started("", "inter-unit");
    controller->isFirstLoadInterstitial = false;
    controller->LoadInterstitial();
    sdk->callbacks.onInterstitialLoadFailed("inter-unit", AdErrorInfo{});
    // 9.9 seconds are just short of the wait; the 0.2 that follow bring it to 10.1.
    RunFor(9.9);
    EXPECT_EQ(sdk->interstitialLoadTimes.size(), 1u);
    RunFor(0.2);
    EXPECT_EQ(sdk->interstitialLoadTimes.size(), 2u);
}

TEST_F(ApplovinMaxControllerTest, ShownAdsSendTheirViewsWithTheSourceAndReloadWhenHidden) {
    Started("", "inter-unit", "reward-unit");
    // Not loaded yet, so the call only logs; the SDK's count stays at 0 until the unit is marked
    // ready.
    controller->ShowRewardedAd(nullptr);
    EXPECT_TRUE(logs.Contains("rewarded ad not loaded"));
    sdk->ready["reward-unit"] = true;
    // Describes where in the game the ad was asked for. Its fields have to turn up again in the
    // events sent for this ad.
    StandardModule::PlayerStat source(false);
    source.game_mode = "Mode_9X9";
    source.game_mode_2 = "rescue";
    source.counter = "3";
    source.price = 25;
    controller->ShowRewardedAd(&source);
    EXPECT_EQ(sdk->Count("ShowRewardedAd reward-unit"), 1);
    // The network name given here differs from the default "Net", so type_2 below can only come
    // from the displayed ad's info.
    sdk->callbacks.onRewardedDisplayed("reward-unit", Info("reward-unit", 0.02, "Bidder"));
    sdk->callbacks.onRewardedReceivedReward("reward-unit", Info("reward-unit", 0.02));
    sdk->callbacks.onRewardedHidden("reward-unit", Info("reward-unit", 0.02));
    const std::vector<SentEvent> views = Sent("Ad View");
    const std::vector<SentEvent> carts = Sent("Add To Cart");
    ASSERT_EQ(views.size(), 1u);
    // Both sizes are asserted because the checks below index the first element.
    ASSERT_EQ(carts.size(), 1u);
    EXPECT_EQ(views[0].payload["ad_type"], "rewarded");
    EXPECT_EQ(views[0].payload["type_2"], "Bidder");
    // Revenue is written as text with three decimals, so 0.02 becomes "0.020".
    EXPECT_EQ(views[0].payload["end_state"], "0.020");
    EXPECT_EQ(views[0].payload["game_mode"], "Mode_9X9");
    EXPECT_EQ(views[0].payload["counter"], "3");
    EXPECT_EQ(carts[0].payload["counter"], "rewarded_ad_status");
    EXPECT_EQ(carts[0].payload["end_state"], "filled");
    // The cart event takes its fields from the same source as the view.
    EXPECT_EQ(carts[0].payload["game_mode_2"], "rescue");
    EXPECT_EQ(hooks.Count("OnRewardedVideoReceivedReward"), 1);
    EXPECT_EQ(hooks.Count("OnRewardedVideoDismissed"), 1);
    EXPECT_GE(sdk->Count("LoadRewardedAd reward-unit"), 1) << "reloaded after hiding";

    // No source was given for this interstitial. A source left over from the rewarded ad would
    // show up in its view.
    sdk->callbacks.onInterstitialDisplayed("inter-unit", Info("inter-unit", 0.0125));
    ASSERT_EQ(Sent("Ad View").size(), 2u);
    EXPECT_EQ(Sent("Ad View")[1].payload["ad_type"], "interstitial");
    EXPECT_EQ(Sent("Ad View")[1].payload["game_mode"], "") << "the source was cleared";
    EXPECT_EQ(hooks.Count("OnInterstitialShown"), 1);
    // Taken before the failure, so that the sum below measures only what the failure adds.
    const int loads = sdk->Count("LoadInterstitial inter-unit");
    sdk->callbacks.onInterstitialDisplayFailed("inter-unit", AdErrorInfo{}, AdInfo{});
    EXPECT_EQ(hooks.Count("OnInterstitialFailedToShow"), 1);
    // The reload may appear as a bid or as an SDK load, depending on whether it is the first
    // interstitial load, so both are added. No banner unit was given, so no banner bid disturbs
    // the sum.
    EXPECT_EQ(
        sdk->Count("LoadInterstitial inter-unit") + static_cast<int>(bidding->requests.size()),
        loads + 1)
        << "a display failure loads again at once";
}

TEST_F(ApplovinMaxControllerTest, RevenueIsAnImpressionEventAndReachesAttributionOnce) {
    Started();
    // Built in place because only this ad needs its format set; the impression event writes it as
    // "INTER".
    sdk->callbacks.onInterstitialRevenuePaid("inter-unit", [&] {
        AdInfo info = Info("inter-unit", 0.4, "Bidder");
        info.adFormat = platform::AdFormat::Interstitial;
        return info;
    }());
    EXPECT_TRUE(analytics->events.empty()) << "handled on the main thread";
    Frame();
    // Exactly one event, asserted before the first element is read.
    ASSERT_EQ(analytics->events.size(), 1u);
    const auto& e = analytics->events[0];
    EXPECT_EQ(e.name, "ad_impression");
    const StandardModule::StatParams expected = {{"ad_platform", std::string("AppLovin")},
                                                 {"ad_source", std::string("Bidder")},
                                                 {"ad_unit_name", std::string("inter-unit")},
                                                 {"ad_format", std::string("INTER")},
                                                 {"value", 0.4},
                                                 {"currency", std::string("USD")}};
    // Compares the complete set, so a parameter too many fails as well as one missing. The value
    // is passed as a number and the rest as text.
    EXPECT_EQ(e.params, expected);
    EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"Start Trial"}))
        << "0.4 passes no lifetime-value threshold";
    EXPECT_EQ(nlohmann::json::parse(attribution->Recorded()[0].json)["currency"], "USD");
    // The waiting total is back at 0 because the amount was forwarded as "Start Trial"; the
    // lifetime total below keeps it.
    EXPECT_FLOAT_EQ(ZoltPrefs::GetFloat(ApplovinMaxAdEventListener::kTotalAdRevenueKey), 0);
    EXPECT_FLOAT_EQ(ZoltPrefs::GetFloat(ApplovinMaxAdEventListener::kTotalLtvKey), 0.4f);
}

TEST_F(ApplovinMaxControllerTest, EachLifetimeValueEventIsSentOncePerInstallationAcrossRestarts) {
    // Revenue is handled on the main thread, so every payment needs its frame before anything can
    // be checked.
    const auto pay = [&](double revenue) {
        sdk->callbacks.onBannerRevenuePaid("banner-unit", Info("banner-unit", revenue));
        Frame();
    };
    // Leaves out "Start Trial", which belongs to the forwarding of revenue and would mix with the
    // lifetime-value events.
    const auto ltvEvents = [&] {
        std::vector<std::string> names;
        for (const std::string& name : AttributionEvents())
            if (name != "Start Trial") names.push_back(name);
        return names;
    };
    Started();
    // The payments add up to 1.2 and send two events. A third event would need more than that.
    pay(0.6);
    pay(0.6);
    EXPECT_EQ(ltvEvents(), (std::vector<std::string>{"50ltvsent", "100ltvsent"}));
    // Writes the total and the sent marks out before the restart, which the next run has to find
    // again.
    ZoltPrefs::Save();

    RestartProgram();
    Configure();
    Started();
    EXPECT_TRUE(ltvEvents().empty()) << "nothing is sent again at the next start";
    // The 1.2 from the previous run counts on: 1.2 + 0.35 = 1.55 sends the next event, although
    // this payment alone is smaller than the 0.4 that sent nothing in the test above.
    pay(0.35);  // 1.55
    EXPECT_EQ(ltvEvents(), (std::vector<std::string>{"150ltvsent"}));
    // One payment can pass several thresholds. Both events are sent, the lower one first.
    pay(2.0);  // 3.55
    EXPECT_EQ(ltvEvents(), (std::vector<std::string>{"150ltvsent", "200ltvsent", "300ltvsent"}));
    // Each event's name is also the preference key that marks it as sent.
    for (const char* key : {"50ltvsent", "100ltvsent", "150ltvsent", "200ltvsent", "300ltvsent"})
        EXPECT_TRUE(ZoltPrefs::GetBool(key)) << key;
    ZoltPrefs::Save();

    RestartProgram();
    Configure();
    Started();
    // The total is now 4.55, above every threshold, and still nothing is sent, because the marks
    // were stored.
    pay(1);
    EXPECT_TRUE(ltvEvents().empty());

    // The third value switches forwarding off while the program runs; the next payment already
    // follows it.
    ApplovinMaxAdEventListener::ManagerValues = [] {
        return std::optional<AdNetworkManagerValues>(AdNetworkManagerValues{0, 4, false});
    };
    pay(1);
    EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"Start Trial"}))
        << "with forwarding off the revenue waits; the earlier one was forwarded";
    // Only the last payment waits here, since the one before it was forwarded. Lifetime value is
    // kept under a key of its own.
    EXPECT_FLOAT_EQ(ZoltPrefs::GetFloat(ApplovinMaxAdEventListener::kTotalAdRevenueKey), 1.0f);
}

TEST_F(ApplovinMaxControllerTest, WithoutItsCollaboratorsTheControllerSaysWhichOneIsMissing) {
    // Replaces the complete configuration of the fixture before any Init has run.
    controller->Configure({sdk, nullptr, &hooks}, {});
    controller->Init("b", "i", "r", platform::BannerPosition::BottomCenter, engine::Color::Clear(),
                     [] {});
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "the header-bidding SDK is missing"));
    // Init gives up before its first SDK call, so not even the key has been set.
    EXPECT_TRUE(sdk->calls.empty());

    // A focus change needs only the mediation SDK, so the missing bidder does not matter here and
    // no error is logged.
    controller->OnApplicationFocusChanged(true);
    EXPECT_FALSE(logs.Contains(engine::LogLevel::Error, "the mediation SDK is missing"));
    // Now every collaborator is gone, and the same call names the one it needs.
    controller->Configure({}, {});
    controller->OnApplicationFocusChanged(false);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "the mediation SDK is missing"));
    EXPECT_FALSE(logs.Contains(engine::LogLevel::Error, "the ad event listener is missing"))
        << "the listener was created with the controller";
    // Answers without any collaborator configured.
    EXPECT_TRUE(controller->IsAttEnabled());
}

}  // namespace
