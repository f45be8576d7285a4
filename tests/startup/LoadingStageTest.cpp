// The stage machine of the start-up on the stepped clock: where it starts, what
// the stage setter refuses, the waits of remote configuration and
// connectivity, the progress bar, waited jobs and the screen sleep setting.
#include <gtest/gtest.h>

#include "engine/ui/Screen.h"
#include "persistence/ZoltPrefs.h"
#include "startup/StartupFixture.h"

namespace startuptest {
namespace {

class LoadingStageTest : public StartupTest {};

class OutsideThePreloadSceneTest : public StartupTest {
protected:
    // Starts the application in a scene other than the loading scene, which keeps the stage
    // machine at its first stage.
    OutsideThePreloadSceneTest() : StartupTest("Other") {}
};

TEST_F(OutsideThePreloadSceneTest, NothingHappensUntilTheLoadingSceneIsActive) {
    RunFor(2);
    EXPECT_EQ(manager->GetLoadingStage(), LoadingStage::GameManagerInit);
    EXPECT_EQ(remote->fetches, 0);
    // The manager already running picks up the new active scene by itself. No restart is needed.
    App().Graph().AttachScene(std::make_unique<engine::Scene>("_preload"), true);
    EXPECT_TRUE(RunUntilStage(LoadingStage::AdManagerInit, 5));
    EXPECT_EQ(ActiveScene(), "StartupMain");
}

TEST_F(OutsideThePreloadSceneTest, TheSetterIgnoresTheCurrentStageAndRefusesACompletedOne) {
    // Setting the stage already held is silently ignored. The log line is kept for real steps
    // backwards. With the loading scene inactive, nothing but these calls moves the stage.
    manager->SetLoadingStage(LoadingStage::GameManagerInit);
    EXPECT_FALSE(logs.Contains("Tried to reset"));
    manager->SetLoadingStage(LoadingStage::FirebaseDeps);
    manager->SetLoadingStage(LoadingStage::RemoteConfig);
    // RemoteConfig has been reached, so the earlier FirebaseDeps counts as complete. The call
    // leaves the stage alone and logs the name of the refused one.
    manager->SetLoadingStage(LoadingStage::FirebaseDeps);
    EXPECT_EQ(manager->GetLoadingStage(), LoadingStage::RemoteConfig);
    EXPECT_TRUE(
        logs.Contains("Tried to reset LoadingStage to an already-complete value: FirebaseDeps!"));
    manager->SetLoadingStage(LoadingStage::GameManagerInit);
    EXPECT_EQ(manager->GetLoadingStage(), LoadingStage::RemoteConfig);
}

TEST_F(LoadingStageTest, TheStagesAreEnteredInTheirOrderIntoTheMainScene) {
    // The stage before the first frame is put in by hand, because the loop records a stage only
    // after a frame has run.
    std::vector<LoadingStage> seen = {manager->GetLoadingStage()};
    while (manager->GetLoadingStage() != LoadingStage::AdManagerInit &&
           engine::Time::unscaledTime < 5) {
        Frame();
        // The stage is sampled once a frame, so the expected list holds only if each stage is
        // still current at the end of some frame. Passing two stages within one frame would leave
        // a gap.
        if (seen.back() != manager->GetLoadingStage()) seen.push_back(manager->GetLoadingStage());
    }
    using S = LoadingStage;
    EXPECT_EQ(seen, (std::vector<S>{S::GameManagerInit, S::FirebaseDeps, S::RemoteConfig,
                                    S::ConnectionCheck, S::TrackingPrompt, S::Ump, S::VersionCheck,
                                    S::AssetBundleInit, S::LoadMainScene, S::KochavaInit,
                                    S::AuthCheck, S::SignInPrompt, S::EnterMainScene,
                                    S::PostEnterMainScene, S::AdManagerInit}));
    EXPECT_EQ(ActiveScene(), "StartupMain");
    EXPECT_EQ(manager->remoteConfigInitialized(), RemoteConfigStatus::Success);
    EXPECT_FALSE(manager->IsOfflineMode);
}

TEST_F(LoadingStageTest, WithoutInternetRemoteConfigurationGivesUpAfterItsTimeOut) {
    struct Case {
        const char* name;
        bool versionRun;
        double seconds;
        RemoteConfigStatus status;
    };
    // A version that has run before waits only 0.25 seconds and still reports success. A new
    // version waits the full 5 seconds and then reports failure.
    for (const Case& c : {Case{"version already run", true, 0.25, RemoteConfigStatus::Success},
                          Case{"new version", false, 5.0, RemoteConfigStatus::Failed}}) {
        SCOPED_TRACE(c.name);
        ZoltPrefs::DeleteAll();
        // This entry is what marks the version as already run. It is written and saved before
        // Restart, so the new start reads it.
        if (c.versionRun) ZoltPrefs::SetFloat("VersionRan", 2.4f);
        ZoltPrefs::Save();
        Restart();
        NoInternet();
        // The fetch never ends, so nothing but the time limit can move the start out of this
        // stage.
        remote->fetchHangs = true;
        ASSERT_TRUE(RunUntilStage(LoadingStage::RemoteConfig));
        const double waited = SecondsAt(LoadingStage::RemoteConfig);
        EXPECT_GE(waited, c.seconds);
        // 3 / 60 is 0.05 seconds, so the short wait has to end between 0.25 and 0.30 seconds.
        EXPECT_LT(waited, c.seconds + 3.0 / 60) << "a frame or two after the limit";
        EXPECT_EQ(manager->GetLoadingStage(), LoadingStage::ConnectionCheck);
        EXPECT_EQ(manager->remoteConfigInitialized(), c.status);
        // Effective only in the row where the version has run: a late fetch must not change the
        // configuration of a session already under way. For the new version the condition holds by
        // itself.
        EXPECT_FALSE(manager->canActivateFetchedConfig && c.versionRun)
            << "a fetch that ends later is applied at the next start";
        // -1 is the default for a missing entry, so a failed first start must not mark the version
        // as run.
        EXPECT_EQ(ZoltPrefs::GetFloat("VersionRan", -1), c.versionRun ? 2.4f : -1.0f);
    }
}

TEST_F(LoadingStageTest, WithInternetRemoteConfigurationWaitsForTheFetch) {
    remote->fetchHangs = true;
    ASSERT_TRUE(RunUntilStage(LoadingStage::RemoteConfig));
    // The second argument limits the measuring to eight seconds. That is longer than the five
    // seconds after which a start without internet gives up, so this wait follows no such limit.
    EXPECT_GE(SecondsAt(LoadingStage::RemoteConfig, 8), 8);
    EXPECT_EQ(manager->GetLoadingStage(), LoadingStage::RemoteConfig);
}

TEST_F(LoadingStageTest, ConnectivityIsAwaitedFiveSecondsOnlyWithANetworkInterface) {
    struct Case {
        const char* name;
        bool interface;
        bool verified;
        double seconds;
        bool offline;
    };
    // The five seconds are spent only where an interface gives hope of internet. Without one the
    // start goes offline at once, and verified internet needs no wait either.
    for (const Case& c : {Case{"interface, no verified internet", true, false, 5.0, true},
                          Case{"no interface", false, false, 0.0, true},
                          Case{"verified internet", true, true, 0.0, false}}) {
        SCOPED_TRACE(c.name);
        Restart();
        verifier->status =
            c.verified ? platform::VerifierStatus::Verified : platform::VerifierStatus::Error;
        network->reachability =
            c.interface ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
                        : platform::NetworkReachability::NotReachable;
        ASSERT_TRUE(RunUntilStage(LoadingStage::ConnectionCheck));
        const double waited = SecondsAt(LoadingStage::ConnectionCheck);
        EXPECT_GE(waited, c.seconds);
        // For the two rows with no wait this means leaving the stage within 0.05 seconds.
        EXPECT_LT(waited, c.seconds + 3.0 / 60);
        EXPECT_EQ(manager->IsOfflineMode, c.offline);
        EXPECT_EQ(manager->GetLoadingStage(), LoadingStage::TrackingPrompt);
    }
}

TEST_F(LoadingStageTest, TheProgressBarIsEmptyUntilTheSceneLoadsThenStageOverThirteen) {
    engine::Node* background = engine::Node::Create("Bar");
    engine::Node* fill = engine::Node::Create("Fill");
    // The background's width is the full length of the bar, and the fill is sized as a part of it.
    background->transform.SetSizeDelta({650, 30});
    manager->ProgressBarBackground = background;
    manager->ProgressBarPercent = fill;
    ASSERT_TRUE(RunUntilStage(LoadingStage::VersionCheck));
    EXPECT_EQ(fill->transform.Size().x, 0);
    ASSERT_TRUE(RunUntilStage(LoadingStage::KochavaInit));
    Frame();
    // Read after the frame, because the stage can advance during it and the fill has to match the
    // stage that was drawn.
    const float stage = static_cast<float>(manager->GetLoadingStage());
    // The width grows with the numeric value of the stage: a value of 10 would give 650 * 10 / 13
    // = 500, and 13 fills the bar. The height is that of the background.
    EXPECT_FLOAT_EQ(fill->transform.Size().x, 650 * stage / 13);
    EXPECT_FLOAT_EQ(fill->transform.Size().y, 30);
}

TEST_F(LoadingStageTest, AWaitedJobHoldsTheMainSceneBackUntilItIsDone) {
    // The job is shared with the manager and starts out unfinished. It stays so until SetResult is
    // called below.
    auto job = std::make_shared<engine::Task<void>>();
    manager->WaitFor(job);
    EXPECT_TRUE(logs.Contains("Added waiting job"));
    ASSERT_TRUE(RunUntilStage(LoadingStage::EnterMainScene));
    RunFor(1);
    EXPECT_EQ(manager->GetLoadingStage(), LoadingStage::EnterMainScene);
    ASSERT_NE(manager->GetAsync(), nullptr);
    // The main scene may load in the background, but its activation is held back, so the loading
    // scene stays the active one while the job runs.
    EXPECT_FALSE(manager->GetAsync()->allowSceneActivation);
    EXPECT_EQ(ActiveScene(), "_preload");
    job->SetResult();
    // One second is enough once the job is done, which shows that the start was held by the job
    // alone.
    EXPECT_TRUE(RunUntilStage(LoadingStage::AdManagerInit, 1));
    EXPECT_EQ(ActiveScene(), "StartupMain");
}

TEST_F(LoadingStageTest, OnlyTheTwoSpecialScreenSleepTimesAreApplied) {
    // Set to a known value first, so the check after the refused call proves that nothing was
    // written.
    engine::Screen::sleepTimeout = engine::SleepTimeout::SystemSetting;
    // An ordinary number of seconds is refused and logged. The special value -1 below is applied
    // as NeverSleep.
    manager->UpdateScreenSleepTime(30);
    EXPECT_EQ(engine::Screen::sleepTimeout, engine::SleepTimeout::SystemSetting);
    EXPECT_TRUE(logs.Contains("Not applying screen sleep time 30"));
    manager->UpdateScreenSleepTime(-1);
    EXPECT_EQ(engine::Screen::sleepTimeout, engine::SleepTimeout::NeverSleep);
    // The setting is global, so it is put back for the tests that follow.
    engine::Screen::sleepTimeout = engine::SleepTimeout::SystemSetting;
}

}  // namespace
}  // namespace startuptest
