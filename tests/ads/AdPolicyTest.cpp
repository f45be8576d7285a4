// The ad policy in a running start-up on the stepped clock, over a mediation SDK that records
// what it is asked: who is eligible when (install source, the delayed start by days and by
// finished games, players from before that rule), finished games counted from the analytics
// events, the first session, the pacing of interstitials on the device clock, no network
// without consent or on an excluded device, the diagnostic text and the banner heights.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdPanel.h"
#include "ads/ZoltGameAdManager.h"
#include "analytics/PlayerStat.h"
#include "persistence/FrameworkPrefKeys.h"
#include "persistence/ZoltPrefs.h"
#include "startup/StartupFixture.h"
#include "support/LogCapture.h"

namespace {

using StandardModule::ZoltGameAdManagerBase;

/// The mediation SDK as a recorder of the calls that reach the network.
class RecordingSdk final : public platform::IMediationSdk {
public:
    // One line of text per request, in order of arrival: the call's name and, where there is one,
    // the ad unit. The setters with empty bodies leave no trace, so an empty list does not prove
    // that they were not called.
    std::vector<std::string> calls;
    std::function<void()> onInitialized;
    bool initialized = false;
    // Set by the first load and not cleared by a show, so one load is enough for all the shows of
    // a pacing test.
    bool interstitialLoaded = false;

    // Matches by prefix: "CreateBanner" counts the banners of every unit, "CreateBanner
    // banner-unit" those of one unit.
    int Count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(
            calls.begin(), calls.end(), [&](const auto& c) { return c.rfind(prefix, 0) == 0; }));
    }
    // The flag goes up before the callback runs, because code reached from the callback may ask
    // IsInitialized.
    void FinishInit() {
        initialized = true;
        if (onInitialized) onInitialized();
    }
    void SetSdkKey(const std::string&) override {}
    void SetVerboseLogging(bool) override {}
    void SetHasUserConsent(bool) override {}
    void SetCreativeDebuggerEnabled(bool) override {}
    // Keeps the callback instead of running it, so the SDK counts as started only when a test
    // calls FinishInit.
    void InitializeSdk(std::function<void()> done) override {
        calls.push_back("InitializeSdk");
        onInitialized = std::move(done);
    }
    bool IsInitialized() const override { return initialized; }
    void SetMuted(bool) override {}
    bool IsTablet() const override { return false; }
    void SetCallbacks(platform::MediationCallbacks) override {}
    void CreateBanner(const std::string& unit, platform::BannerPosition) override {
        calls.push_back("CreateBanner " + unit);
    }
    void SetBannerBackgroundColor(const std::string&, engine::Color) override {}
    void SetBannerLocalExtraParameter(const std::string&, const std::string&,
                                      const std::string&) override {}
    void ShowBanner(const std::string& unit) override { calls.push_back("ShowBanner " + unit); }
    void HideBanner(const std::string& unit) override { calls.push_back("HideBanner " + unit); }
    void DestroyBanner(const std::string& unit) override {
        calls.push_back("DestroyBanner " + unit);
    }
    void SetInterstitialLocalExtraParameter(const std::string&, const std::string&,
                                            const std::string&) override {}
    void LoadInterstitial(const std::string& unit) override {
        calls.push_back("LoadInterstitial " + unit);
        interstitialLoaded = true;
    }
    bool IsInterstitialReady(const std::string&) const override { return interstitialLoaded; }
    void ShowInterstitial(const std::string& unit) override {
        calls.push_back("ShowInterstitial " + unit);
    }
    void LoadRewardedAd(const std::string& unit) override {
        calls.push_back("LoadRewardedAd " + unit);
    }
    bool IsRewardedAdReady(const std::string&) const override { return true; }
    void ShowRewardedAd(const std::string& unit) override {
        calls.push_back("ShowRewardedAd " + unit);
    }
};

/// Bids that never answer: the adapter goes on without them after its own rules.
class SilentBidding final : public platform::IHeaderBiddingSdk {
    struct Request final : platform::IBidRequest {
        void Destroy() override {}
    };

public:
    // The failure is reported before the request object is returned, so the caller goes on without
    // a bid inside its own call. This is why a banner can be expected without a frame in between.
    std::shared_ptr<platform::IBidRequest> RequestBannerBid(const std::string&, int, int,
                                                            platform::BidCallbacks c) override {
        c.onFailure("no bidder in this test");
        return std::make_shared<Request>();
    }
    std::shared_ptr<platform::IBidRequest> RequestInterstitialBid(
        const std::string&, platform::BidCallbacks c) override {
        c.onFailure("no bidder in this test");
        return std::make_shared<Request>();
    }
};

class TestAdManager : public StandardModule::ZoltGameAdManager<TestAdManager> {
protected:
    // One unit per format is enough here; these names are what the tests look for in the recorded
    // calls.
    void Awake() override {
        ZoltGameAdManagerBase::Awake();
        _interstitialDict[kApplovinNetwork] = {"inter-unit"};
        _bannerDict[kApplovinNetwork] = {"banner-unit"};
        _rewardedDict[kApplovinNetwork] = {"rewarded-unit"};
    }
};

class AdPolicyTest : public startuptest::StartupTest {
protected:
    AdPolicyTest() { Wire(); }
    // Both hooks are static and outlive the fixture. The factory holds this fixture's address, so
    // leaving it set would let a later test call into a destroyed object.
    ~AdPolicyTest() override {
        ZoltGameAdManagerBase::NetworkFactory = nullptr;
        ZoltGameAdManagerBase::DeviceNow = nullptr;
    }

    /// The ad manager of this run, created before the start-up wakes it, over a fresh SDK.
    void Wire() {
        engine::ComponentRegistry::Get().Register<TestAdManager>("TestAdManager");
        sdk = std::make_shared<RecordingSdk>();
        // The lambda reads the sdk member when it is called, not when it is made, so the network
        // gets the recorder of the current run.
        ZoltGameAdManagerBase::NetworkFactory = [this](ZoltGameAdManagerBase& owner) {
            return Zolt::ApplovinMax::AdNetworkServices{sdk, std::make_shared<SilentBidding>(),
                                                        &owner};
        };
        engine::Node* node = engine::Node::Create("AdManager");
        engine::DontDestroyOnLoad(node);
        ads = node->AddComponent<TestAdManager>();
    }
    // Wire comes after Restart so that the new node and component belong to the new run. It
    // replaces sdk and ads, so counts start at zero again and pointers copied earlier are stale.
    void NextStart() {
        Restart();
        Wire();
    }
    /// The start-up walked to its last stage and the SDK reported its start.
    void Started() {
        // A failed ASSERT leaves only this helper, not the test that called it; the test then runs
        // on and reports its own failures.
        ASSERT_TRUE(RunUntilStage(startuptest::LoadingStage::AdManagerInit));
        Frame(2);
        // Answers only if the SDK was really asked to start. On an excluded device nothing is
        // asked, and the recorder has to stay uninitialized.
        if (sdk->Count("InitializeSdk") > 0) sdk->FinishInit();
        Frame();
    }
    // Sends the event that counts as a finished game: this counter together with the name "Level
    // Complete". The type is open so that a test can turn it into a failure.
    void Finish(const std::string& type = "new_game") {
        StandardModule::PlayerStat stat;
        stat.counter = "game_completion";
        stat.type = type;
        stat.SendEvent("Level Complete");
    }
    // Moves the device clock in one jump while the engine runs for only 0.05 s, so a wait that
    // ends here was measured on the device clock and not in engine time.
    void Advance(std::chrono::seconds by) {
        clock->utc += by;
        RunFor(0.05);
    }

    std::shared_ptr<RecordingSdk> sdk;
    TestAdManager* ads = nullptr;
};

TEST_F(AdPolicyTest, ANewOrganicInstallGetsItsFirstBannerWithTheThirdFinishedGame) {
    testsupport::LogCapture log;
    Started();
    EXPECT_EQ(sdk->Count("InitializeSdk"), 1);
    EXPECT_TRUE(ZoltPrefs::GetBool(ZoltGameAdManagerBase::PREF_SM_NEWADLOGIC));
    EXPECT_FALSE(ads->CanShowAds());
    // Days and games are shown side by side, but reaching either limit is enough: below, the third
    // game opens the ads while the days still stand at 0.
    EXPECT_EQ(ads->GetShowAdsDebug(), "[days 0/1], [games 0/3]");
    Finish();
    Finish();
    EXPECT_EQ(sdk->Count("CreateBanner"), 0);
    EXPECT_EQ(sdk->Count("LoadInterstitial"), 0);
    EXPECT_EQ(ads->GetShowAdsDebug(), "[days 0/1], [games 2/3]");
    Finish();
    EXPECT_TRUE(ads->CanShowAds());
    // Checked without a frame in between: the third event itself leads to the banner request, and
    // the silent bidder answers within that call.
    EXPECT_EQ(sdk->Count("CreateBanner banner-unit"), 1);
    EXPECT_TRUE(log.Contains("Requesting Interstitials and Banners - device is now eligible."));
    // The interstitial is only looked for after a frame, unlike the banner above.
    Frame();
    EXPECT_EQ(sdk->Count("LoadInterstitial inter-unit"), 1);
    // The request is made once per process.
    Finish();
    EXPECT_EQ(sdk->Count("CreateBanner"), 1);
}

TEST_F(AdPolicyTest, AnEventThatMentionsAFailureInAnyCaseCountsNoGame) {
    Started();
    // The word stands alone, at the end after an underscore and after a hyphen, each time in other
    // letter case, so neither an exact nor a case-sensitive comparison would pass.
    for (const char* type : {"fail", "Level_FAILED", "retry-Fail"}) Finish(type);
    StandardModule::PlayerStat other;
    other.counter = "game_completion";
    other.SendEvent("Level Start");
    EXPECT_EQ(ZoltPrefs::GetInt(ZoltGameAdManagerBase::PREF_SM_WINCOUNT), 0);
    StandardModule::PlayerStat failedEnd;
    failedEnd.end_state = "FaIlUrE";
    failedEnd.SendEvent("Level Complete");
    StandardModule::PlayerStat failedType2;
    failedType2.type_2 = "xFAILx";
    failedType2.SendEvent("Level Complete");
    EXPECT_EQ(ZoltPrefs::GetInt(ZoltGameAdManagerBase::PREF_SM_WINCOUNT), 0);
    // The counted game at the end shows that the zeros above come from the filter and not from
    // counting being switched off.
    Finish("continued_game");
    EXPECT_EQ(ZoltPrefs::GetInt(ZoltGameAdManagerBase::PREF_SM_WINCOUNT), 1);
}

TEST_F(AdPolicyTest, EligibilityFollowsInstallSourceDaysAndGames) {
    struct Case {
        const char* name;
        bool organic;
        bool delayNonOrganics;
        bool newLogic;
        // 0 stands for 23 hours and n for n days and one hour, so no case sits exactly on the
        // limit: 1 gives 25 hours.
        int wholeDays;
        int games;
        bool eligible;
    };
    const Case cases[] = {
        {"organic, new rule, nothing yet", true, false, true, 0, 0, false},
        {"organic, new rule, a whole day", true, false, true, 1, 0, true},
        {"organic, new rule, 23 hours short of it", true, false, true, 0, 2, false},
        {"organic, new rule, three games", true, false, true, 0, 3, true},
        {"organic, from before the rule", true, false, false, 0, 0, true},
        {"non-organic, no delay", false, false, true, 0, 0, true},
        {"non-organic, delayed like organics", false, true, true, 0, 0, false},
        {"non-organic, delayed, three games", false, true, true, 0, 3, true},
    };
    Started();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The inputs are written straight into the running manager and the preferences, so one
        // start-up serves all cases; this works because CanShowAds evaluates them anew on each
        // call.
        manager->DelayAdsForNonOrganics = c.delayNonOrganics;
        ZoltPrefs::SetBool(FrameworkPrefKeys::OrganicUser, c.organic);
        ZoltPrefs::SetBool(ZoltGameAdManagerBase::PREF_SM_NEWADLOGIC, c.newLogic);
        ZoltPrefs::SetInt(ZoltGameAdManagerBase::PREF_SM_WINCOUNT, c.games);
        // Without this the first day stored by the previous case would remain and the days would
        // be counted from there.
        ZoltPrefs::DeleteKey(ZoltGameAdManagerBase::PREF_SM_FIRSTDAY);
        ads->CanShowAds();  // the first evaluation stores the first day
        clock->utc += std::chrono::hours(24 * c.wholeDays + (c.wholeDays == 0 ? 23 : 1));
        EXPECT_EQ(ads->CanShowAds(), c.eligible);
        // Puts the clock back, so that each case starts from the same moment and hours do not add
        // up over the table.
        clock->utc = platform::DateTimeAt(std::chrono::year{2026} / 3 / 14);
    }
}

TEST_F(AdPolicyTest, ThePlayerOfAnEarlierFirstSessionIsEligibleOnceRemoteConfigIsFetched) {
    // Has to be stored before the start-up reads it. False means that an earlier run has already
    // been the first session, so the delayed start is not switched on.
    ZoltPrefs::SetBool(ZoltGameAdManagerBase::PREF_FIRST_SESSION, false);
    Started();
    EXPECT_FALSE(ZoltPrefs::GetBool(ZoltGameAdManagerBase::PREF_SM_NEWADLOGIC));
    EXPECT_TRUE(ads->CanShowAds());
    EXPECT_EQ(sdk->Count("CreateBanner banner-unit"), 1);
    // An eligible player has nothing to explain, so the text is empty.
    EXPECT_EQ(ads->GetShowAdsDebug(), "");
}

TEST_F(AdPolicyTest, TheFirstSessionIsRememberedAndTheNextStartIsNoFirstSession) {
    Started();
    EXPECT_TRUE(ads->_firstSession);
    // The stored preferences survive this restart; otherwise the second run would count as a first
    // session again.
    NextStart();
    Started();
    EXPECT_FALSE(ads->_firstSession);
    // The delayed start stays with the installation whose first run had it.
    EXPECT_TRUE(ZoltPrefs::GetBool(ZoltGameAdManagerBase::PREF_SM_NEWADLOGIC));
}

TEST_F(AdPolicyTest, InterstitialsArePacedOnTheDeviceClockFromTheStartOfTheRun) {
    // Makes the player eligible from the start, so that a refusal below can only come from the
    // pacing.
    ZoltPrefs::SetBool(ZoltGameAdManagerBase::PREF_FIRST_SESSION, false);
    testsupport::LogCapture log;
    Started();
    // The pacing time starts when the manager is made: none in the first 14 seconds.
    Advance(std::chrono::seconds(13));
    ads->showLoadedInterstitials(0);
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 0);
    EXPECT_TRUE(log.Contains("Not showing interstitial ad, need to wait 1 more seconds"));
    // 13 + 2 = 15 seconds since the manager was made, past the 14 that are required.
    Advance(std::chrono::seconds(2));
    ads->showLoadedInterstitials(0);
    EXPECT_EQ(sdk->Count("ShowInterstitial inter-unit"), 1);
    // A second request 10 s later waits the 4 s left, and the refusal keeps the clock.
    Advance(std::chrono::seconds(10));
    ads->showLoadedInterstitials(0);
    EXPECT_TRUE(log.Contains("need to wait 4 more seconds"));
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 1);
    // Closing an ad restarts the pacing.
    Advance(std::chrono::seconds(20));
    ads->OnInterstitialDismissed();
    Advance(std::chrono::seconds(5));
    ads->showLoadedInterstitials(0);
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 1);
    // 5 + 10 = 15 seconds after the dismissal, so the second interstitial may show.
    Advance(std::chrono::seconds(10));
    ads->showLoadedInterstitials(0);
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 2);
}

TEST_F(AdPolicyTest, TheRemotePacingValueDecidesTheWait) {
    ZoltPrefs::SetBool(ZoltGameAdManagerBase::PREF_FIRST_SESSION, false);
    // Remote values are text and have to be in place before the start-up fetches them; the
    // assertion below checks the converted number.
    remote->values["timeBetweenInterstitials"] = "30";
    Started();
    ASSERT_EQ(manager->TimeBetweenInterstitials, 30);
    // 20 seconds would satisfy the default wait of 14, so this refusal shows that the remote 30 is
    // in force. The next step brings the total to 31.
    Advance(std::chrono::seconds(20));
    ads->showLoadedInterstitials(0);
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 0);
    Advance(std::chrono::seconds(11));
    ads->showLoadedInterstitials(0);
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 1);
}

TEST_F(AdPolicyTest, AnIneligiblePlayerGetsNoInterstitialAndNoBanner) {
    testsupport::LogCapture log;
    Started();
    // Far beyond the pacing time, so the missing eligibility is the only reason left to refuse.
    Advance(std::chrono::seconds(60));
    ads->showLoadedInterstitials(0);
    // False asks for the banner to be shown, which is why the log speaks of not showing it.
    ads->HideBanner(false);
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 0);
    EXPECT_EQ(sdk->Count("ShowBanner"), 0);
    EXPECT_TRUE(log.Contains("Not showing interstitial: [days 0/1], [games 0/3]"));
    EXPECT_TRUE(log.Contains("Not showing banner: [days 0/1], [games 0/3]"));
}

TEST_F(AdPolicyTest, RewardedAdsLoadUnlessTheRemoteValueHidesThem) {
    remote->values["hideRewarded"] = "1";
    testsupport::LogCapture log;
    Started();
    EXPECT_EQ(sdk->Count("LoadRewardedAd"), 0);
    EXPECT_TRUE(log.Contains("AdManager: loadAvailableRewardedVideos Return"));
    // The field is read on each call, so clearing it and asking again is enough. This player has
    // finished no game: rewarded ads do not wait for the eligibility that banners and
    // interstitials need.
    manager->hideRewarded = 0;
    ads->loadAvailableRewardedVideos();
    Frame();
    EXPECT_EQ(sdk->Count("LoadRewardedAd rewarded-unit"), 1);
}

TEST_F(AdPolicyTest, WithoutConsentNothingOfTheNetworkStarts) {
    remote->values["ConsentFormRequired"] = "true";
    testsupport::LogCapture log;
    // The walk stops at the consent stage because the form has to be answered there; Started would
    // run straight past it.
    ASSERT_TRUE(RunUntilStage(startuptest::LoadingStage::Ump));
    Frame(2);
    consent->OnFormAnswered(false, "FR");
    ASSERT_TRUE(RunUntilStage(startuptest::LoadingStage::AdManagerInit));
    Frame(3);
    EXPECT_TRUE(log.Contains("UMP hasn't been consented yet."));
    EXPECT_TRUE(sdk->calls.empty());
    // Stays false here, whereas the excluded device below reports true without a network.
    EXPECT_FALSE(ads->isAdSDKInitialized);
}

TEST_F(AdPolicyTest, AnExcludedDeviceFinishesTheStartWithoutAnyNetwork) {
    DeviceExclusionInfo exclusion;
    exclusion.exclusionList = {startuptest::TestDevice::kModel};
    // Set before the start-up, which decides during its run whether to create a network at all.
    manager->deviceExclusionSettings = exclusion;
    Started();
    EXPECT_TRUE(sdk->calls.empty());
    // Reported as initialized although no SDK was started, so the start-up can finish on such a
    // device.
    EXPECT_TRUE(ads->isAdSDKInitialized);
    EXPECT_TRUE(ads->AreAdsRemoved());
}

TEST_F(AdPolicyTest, TheDiagnosticTextSaysWhatTheStartUpHasNotDoneYet) {
    EXPECT_EQ(ads->GetShowAdsDebug(), "[Remote Config Not Fetched Yet.]");
    EXPECT_FALSE(ads->CanShowAds());
    // The destruction takes effect with the next frame. The fixture's manager pointer must not be
    // used after that.
    engine::Destroy(manager->GetNode());
    Frame();
    EXPECT_EQ(ads->GetShowAdsDebug(), "[ZoltGameManager Not Initialized Yet.]");
    EXPECT_FALSE(ads->CanShowAds());
}

TEST(AdPanelHeight, FollowsTheDensityBucketAndTheScreenHeight) {
    struct Case {
        float dpi;
        int height;
        int expected;
    };
    // The expected values fit a scale of dpi / 160 rounded half to even: 240 gives 2, 400 gives 2,
    // 560 gives 4 and 80 gives 0. The height divided by the scale picks 90 above 720, 50 above 400
    // and 32 otherwise, and the scale multiplies it back: 480 dpi and 1000 px give 333, so 32 * 3
    // = 96.
    const Case cases[] = {
        {160, 1920, 90},  {160, 720, 50},   {160, 721, 90},  {160, 401, 50},   {160, 400, 32},
        {240, 1920, 180}, {400, 1000, 100}, {480, 1000, 96}, {560, 3200, 360}, {80, 1920, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.height << " px");
        EXPECT_EQ(StandardModule::AdPanel::GetBannerHeight(c.dpi, c.height), c.expected);
    }
}

}  // namespace
