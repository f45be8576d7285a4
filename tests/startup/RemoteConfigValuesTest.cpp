// What the start-up makes of the remote values: the experiment table and its
// summary, experiment changes between runs, the event sampling map and the
// freeze-watchdog settings.
#include <gtest/gtest.h>

#include "analytics/ZoltNetworkUtils.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/ANRDetector.h"
#include "startup/StartupFixture.h"

namespace startuptest {
namespace {

class RemoteConfigValuesTest : public StartupTest {
protected:
    // The mapping ties letter "b" to the key hideAppOpenAd, and the value is served under that key
    // as text. Call it before StartUp(); the served values stay in `remote` across Restart() until
    // a test overwrites them.
    void ServeExperiment(int value) {
        remote->values["experimentMapping"] =
            R"([{"experiment": "b", "description": "app-open ad", "stringname": "hideAppOpenAd"}])";
        remote->values["hideAppOpenAd"] = std::to_string(value);
    }
    /// Runs the start-up to its end; `offline` makes it find no network at all.
    void StartUp(bool offline = false) {
        // Both the connectivity verdict and the fetch have to fail here. These settings live in
        // the fixture's fakes, so they also hold for later runs of the same test.
        if (offline) {
            NoNetworkAtAll();
            remote->outcome = platform::LastFetchStatus::Failure;
        }
        // A failed ASSERT leaves just this helper, and the calling test goes on to its own checks.
        // The limit is 12 engine seconds, about 720 frames at 1/60 s.
        ASSERT_TRUE(RunUntilStage(LoadingStage::AdManagerInit, 12));
        Frame();
    }
};

TEST_F(RemoteConfigValuesTest, AnExperimentIsReadOnlineAndRememberedForAnOfflineRun) {
    ServeExperiment(1);
    StartUp();
    // The caller's default of 7 differs from both the served 1 and the 0 of a missing value, so
    // each source of the result can be told apart.
    EXPECT_EQ(manager->GetExperimentValue("hideAppOpenAd", 7), 1);
    // The summary has one entry per letter from A to Y. B reads 1 because the mapping names letter
    // "b"; the others stay 0.
    EXPECT_EQ(manager->rConfigInfo,
              "_A_0_B_1_C_0_D_0_E_0_F_0_G_0_H_0_I_0_J_0_K_0_L_0_M_0_N_0_O_0_P_0_Q_0_R_0_S_0_T_0_"
              "U_0_V_0_W_0_X_0_Y_0");
    EXPECT_TRUE(logs.Contains("Cached experiment HIDEAPPOPENAD with value 1"));

    // Boot() resets the static experiment tables, so the second run cannot find the value left
    // over in memory.
    Restart();
    StartUp(/*offline=*/true);
    ASSERT_TRUE(manager->IsOfflineMode);
    EXPECT_EQ(manager->GetExperimentValue("hideAppOpenAd", 7), 1) << "the cached value";
    EXPECT_EQ(manager->GetExperimentValue("neverSeen", 7), 0) << "offline, the default is 0";
}

// Three runs serve 0, 1 and 1. Each Boot() makes a new TestManager with an empty `updates`, so
// every check sees the reports of its own run: none for the first value, one for the step from 0
// to 1, none for the repeat.
TEST_F(RemoteConfigValuesTest, AChangedExperimentValueIsReportedOnceAndANewOneNot) {
    ServeExperiment(0);
    StartUp();
    EXPECT_TRUE(manager->updates.empty()) << "the first run with the experiment";
    ServeExperiment(1);
    Restart();
    StartUp();
    EXPECT_EQ(manager->updates, (std::vector<std::pair<std::string, int>>{{"HIDEAPPOPENAD", 1}}));
    Restart();
    StartUp();
    EXPECT_TRUE(manager->updates.empty()) << "unchanged since the last run";
}

TEST_F(RemoteConfigValuesTest, AnUnknownExperimentNameIsAnErrorThatReadsZero) {
    StartUp();
    // The default passed in is 3, so a result of 0 shows that the error path does not hand back
    // the caller's default.
    EXPECT_EQ(manager->GetExperimentValue("hideAppOpenAd", 3), 0);
    EXPECT_TRUE(logs.Contains("No experimentKey found for hideAppOpenAd. Available keys: "));
}

TEST_F(RemoteConfigValuesTest, ABrokenSamplingTextIsPostedAsAnAlertAndLeavesTheMapEmpty) {
    // The alerts are recorded outside the manager, so the list is emptied first for the count of 1
    // below to cover this start-up alone.
    StandardModule::ZoltNetworkUtils::ClearRecordedAlerts();
    // The text breaks off after a complete first pair. Even that readable "View" entry must not
    // reach the map.
    remote->values["EventSendProbabilityJson"] = "{\"View\": 0.5,";
    StartUp();
    EXPECT_TRUE(manager->EventSendProbability.empty());
    const auto& alerts = StandardModule::ZoltNetworkUtils::RecordedAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    // The alert quotes the received text and then gives the parser's message. Just the beginning
    // is compared, so the parser's wording may vary.
    EXPECT_TRUE(alerts[0].starts_with("Error parsing EventSendProbabilityJson {\"View\": 0.5,: "))
        << alerts[0];
    EXPECT_TRUE(
        std::filesystem::exists(engine::Application::persistentDataPath() / "alerts.jsonl"));
}

TEST_F(RemoteConfigValuesTest, TheDefaultSamplingTextGivesItsTwoEntries) {
    StartUp();
    // The map is ordered by key, so default_is_1 comes first although the registered text lists
    // example_event first.
    EXPECT_EQ(manager->EventSendProbability,
              (std::map<std::string, float>{{"default_is_1", 1.0f}, {"example_event", 0.1f}}));
}

TEST_F(RemoteConfigValuesTest, AnEmptyWatchdogTextGivesTheDefaultSettings) {
    // A key present in `values` wins over the registered default in TestRemoteConfig::GetValue, so
    // the manager reads this text and not the default one.
    remote->values["ANRDetectorConfig"] = "";
    remote->values["screenSleepTime"] = "30";
    StartUp();
    EXPECT_EQ(manager->anrDetectorConfig.anrCountUntilAdBlock, 2);
    EXPECT_EQ(manager->anrDetectorConfig.anrThresholdMs, 3500);
    EXPECT_TRUE(manager->anrDetectorConfig.closeAppBeforeGoogleANR);
    EXPECT_EQ(manager->screenSleepTime, 30);
    // The number is parsed and kept in the manager, yet the log reports that it is not applied in
    // this run.
    EXPECT_TRUE(logs.Contains("Not applying screen sleep time 30"));
}

TEST_F(RemoteConfigValuesTest, TheRemoteWatchdogSettingsReachTheRunningWatchdogAndCountFreezes) {
    remote->values["ANRDetectorConfig"] =
        R"({"anrCountUntilAdBlock": 1,"anrThresholdMs": 1000,"closeAppBeforeGoogleANR": false})";
    // The fixture's constructor has already run Boot(), so the manager is awake before any remote
    // value has been read.
    ASSERT_NE(platform::ANRDetector::Running(), nullptr) << "started when the manager woke";
    EXPECT_EQ(platform::ANRDetector::Running()->ThresholdMs(), 3500) << "the defaults first";
    StartUp();
    // The pointer is asked for again after the start-up, so the test holds whether the first
    // watchdog was adjusted or replaced.
    platform::ANRDetector* watchdog = platform::ANRDetector::Running();
    ASSERT_NE(watchdog, nullptr);
    EXPECT_EQ(watchdog->ThresholdMs(), 1000);
    EXPECT_FALSE(watchdog->CloseApp());
    EXPECT_FALSE(manager->IsDeviceExcludedFromAds());
    // 1500 ms lies above the remote threshold of 1000 and below the default of 3500, so the freeze
    // counts only if the remote settings arrived.
    Clock().Skip(1.5);  // one frame of a second and a half: a freeze of this version
    Frame();
    // The count is stored under a key that contains the version. One freeze reaches the remote
    // limit of 1 but would stay below the default limit of 2.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ANRCount-" + manager->CurrentVersion), 1);
    EXPECT_TRUE(manager->IsDeviceExcludedFromAds()) << "one freeze is enough with these settings";
}

TEST_F(RemoteConfigValuesTest, RemoteModelsJoinTheContentsExclusionList) {
    // The test content has no exclusion record: the test gives the manager one, as the
    // program's content does.
    EXPECT_FALSE(manager->deviceExclusionSettings);
    manager->deviceExclusionSettings = DeviceExclusionInfo{};
    manager->deviceExclusionSettings->exclusionList = {"Old-Phone 1"};
    // The text is split at the comma, and each part is trimmed and put in lower case: " TEST-phone
    // " becomes "test-phone". The entry already in the list keeps its capitals.
    remote->values["AdditionalExcludedDevices"] = "some-other-phone, TEST-phone ";
    StartUp();
    EXPECT_EQ(manager->deviceExclusionSettings->exclusionList,
              (std::vector<std::string>{"Old-Phone 1", "some-other-phone", "test-phone"}));
    // The entry "test-phone" matches a part of the model name "Tessivo Test-Phone 7", whatever the
    // case of the letters.
    EXPECT_TRUE(manager->IsDeviceExcludedFromAds()) << TestDevice::kModel << " has test-phone";
    EXPECT_TRUE(logs.Contains("[model:Tessivo Test-Phone 7, ram:"));
}

TEST_F(RemoteConfigValuesTest, ARemoteRatingLinkThatIsNoWebAddressIsRefused) {
    // The scheme is neither http nor https, so the rating link has to remain the store link.
    remote->values["gameLink"] = "file:///etc/passwd";
    StartUp();
    EXPECT_TRUE(manager->gameRatingLink.starts_with("market://details?id="))
        << manager->gameRatingLink;
    EXPECT_TRUE(logs.Contains("only http and https links are opened"));
}

TEST_F(RemoteConfigValuesTest, EveryRegisteredDefaultIsHandedToTheService) {
    StartUp();
    EXPECT_EQ(remote->defaults.at("timeBetweenInterstitials"), "14");
    EXPECT_EQ(remote->defaults.at("PingCooldown"), "2");
    EXPECT_EQ(remote->defaults.at("LogEventsToMonitoring"), "true");
    EXPECT_EQ(remote->defaults.at("EventSendProbabilityJson"),
              "{\"example_event\": 0.1, \"default_is_1\": 1}");
    EXPECT_EQ(remote->defaults.at("ANRDetectorConfig"),
              "{\"anrCountUntilAdBlock\": 2,\"anrThresholdMs\": 3500,\"closeAppBeforeGoogleANR\": "
              "true}");
    // Just the first four characters are compared, so further digits in the number's text do not
    // matter.
    EXPECT_EQ(remote->defaults.at("leaderboardBotTrophyMultiplier").substr(0, 4), "0.92");
    // 32 keys this application reads, 33 of the maker's other games, and the consent switch.
    EXPECT_EQ(remote->defaults.size(), 66u);
}

}  // namespace
}  // namespace startuptest
