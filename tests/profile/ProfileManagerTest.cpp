// The profile's switches, their events at start and on toggles, what survives a
// restart, the build without haptics, best scores, the configuration record and
// its review lists.
#include <gtest/gtest.h>

#include <functional>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Node.h"
#include "profile/ProfileManager.h"
#include "support/EngineFixture.h"

namespace {

// Records the four switch events as texts such as "sound off", in the order they arrive. The
// handlers are subscribed once, in the constructor, and go on recording across Restart, so one
// test can compare the events of several starts.
class ProfileManagerTest : public testsupport::EngineTest {
protected:
    ProfileManagerTest() { Listen(); }

    /// A fresh profile component as the scene makes one, started now.
    ProfileManager& Start(std::optional<AppSettings> settings = std::nullopt) {
        engine::Node* node = engine::Node::Create("ProfileManager");
        ProfileManager* profile = node->AddComponent<ProfileManager>();
        // The settings have to be in place before Frame starts the component, because its
        // initialisation reads them. With nullopt the profile takes its settings from the content
        // directory instead.
        profile->appSettings = std::move(settings);
        Frame();
        return *profile;
    }
    // Clearing the events after the restart means the next Start is judged by its own events
    // alone.
    void Restart() {
        EngineTest::Restart();
        events.clear();
    }
    // Old handles are dropped before new ones are made, so a second call would not record an event
    // twice. The handles are declared after `events` and are therefore destroyed before the vector
    // their handlers write to.
    void Listen() {
        subscriptions.clear();
        // The outer lambda binds a switch name and returns the handler for it. The name is kept as
        // a bare pointer, which is fine for the string literals passed below.
        auto record = [this](const char* name) {
            return [this, name](bool on) {
                events.push_back(std::string(name) + (on ? " on" : " off"));
            };
        };
        subscriptions.push_back(
            ProfileManager::OnSoundStatusChangedEvent.Subscribe(record("sound")));
        subscriptions.push_back(
            ProfileManager::OnMusicStatusChangedEvent.Subscribe(record("music")));
        subscriptions.push_back(
            ProfileManager::OnVibrationStatusChangedEvent.Subscribe(record("vibration")));
        subscriptions.push_back(
            ProfileManager::OnNotificationStatusChangedEvent.Subscribe(record("notification")));
    }

    std::vector<std::string> events;
    std::vector<engine::Event<bool>::Subscription> subscriptions;
};

// One row describes a switch through member pointers, so a single test body can drive all four.
// `storedWhenOn` is the integer kept in the preferences while the switch is on; the off value is 1
// minus it.
struct Switch {
    const char* name;
    void (ProfileManager::*toggle)();
    bool ProfileManager::*state;
    const char* key;
    int storedWhenOn;
};

// Sound, vibration and notification are stored inverted, 0 for on, while music is stored as 1 for
// on. The row order also matters: the restart test expects the start events in this order.
const Switch kSwitches[] = {
    {"sound", &ProfileManager::ToggleSoundStatus, &ProfileManager::isSoundEnabled, "isSoundEnabled",
     0},
    {"music", &ProfileManager::ToggleMusicStatus, &ProfileManager::isMusicEnabled, "isMusicEnabled",
     1},
    {"vibration", &ProfileManager::TogglVibrationStatus, &ProfileManager::isVibrationEnabled,
     "isVibrationEnabled", 0},
    {"notification", &ProfileManager::ToggleNotificationStatus,
     &ProfileManager::isNotificationEnabled, "isNotificationEnabled", 0},
};

// The switches that are on stay quiet at start, so a listener has to assume "on" until it hears
// otherwise.
TEST_F(ProfileManagerTest, AFirstLaunchHasEverySwitchOnButMusicAndRaisesOnlyTheMusicOffEvent) {
    ProfileManager& profile = Start();
    EXPECT_TRUE(profile.hasInitialised);
    EXPECT_TRUE(ProfileManager::IsSoundEnabled());
    EXPECT_FALSE(ProfileManager::IsMusicEnabled());
    EXPECT_TRUE(ProfileManager::IsVibrationEnabled());
    EXPECT_TRUE(ProfileManager::IsNotificationEnabled());
    EXPECT_EQ(events, std::vector<std::string>{"music off"});
}

// Each pass toggles one switch from first-launch values, checks the state, the event and the
// stored integer, then restarts to see that the value is read back.
TEST_F(ProfileManagerTest, EachToggleFlipsStoresRaisesAndSurvivesARestart) {
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.name);
        ProfileManager& profile = Start();
        const bool before = profile.*s.state;
        events.clear();
        (profile.*s.toggle)();
        EXPECT_EQ(profile.*s.state, !before);
        EXPECT_EQ(events,
                  std::vector<std::string>{std::string(s.name) + (before ? " off" : " on")});
        // The -1 default tells a missing key from a stored 0. For sound, `before` is true, so it
        // is now off and 1 - 0 = 1 is stored; for music, `before` is false, so it is now on and 1
        // is stored.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(s.key, -1),
                  !before ? s.storedWhenOn : 1 - s.storedWhenOn);

        Restart();
        ProfileManager& again = Start();
        EXPECT_EQ(again.*s.state, !before) << "the switch is read back at start";
        // At start only switches that are off announce themselves.
        std::vector<std::string> expected;
        // After the sound toggle this builds "sound off", "music off"; after the music toggle all
        // four switches are on and the list is empty.
        for (const Switch& t : kSwitches)
            if (!(again.*t.state)) expected.push_back(std::string(t.name) + " off");
        EXPECT_EQ(events, expected);
        // Wiping the preferences gives the next switch first-launch values; otherwise the toggle
        // just made would carry over into its expected events.
        engine::PlayerPrefs::DeleteAll();
        Restart();
    }
}

// This is the one case where a switch is off at start without announcing it. The toggle still
// works on the state and the store: it turns the switch on and writes 0, the stored form of on for
// vibration.
TEST_F(ProfileManagerTest, ABuildWithoutHapticsReadsVibrationOffWithoutAnEventButStillToggles) {
    AppSettings settings;
    settings.enableVibrations = false;
    ProfileManager& profile = Start(settings);
    EXPECT_FALSE(ProfileManager::IsVibrationEnabled());
    EXPECT_EQ(events, std::vector<std::string>{"music off"});
    profile.TogglVibrationStatus();
    EXPECT_TRUE(profile.isVibrationEnabled);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isVibrationEnabled", -1), 0);
}

// No profile component is created here, so scores work through the preferences alone. A mode
// without a score reads 0, and a lower score replaces a higher one, which leaves the comparison to
// the caller.
TEST_F(ProfileManagerTest, ABestScoreBelongsToItsModeOnly) {
    ProfileManager::SetBestScore(1200, GameMode::Mode_8X8);
    EXPECT_EQ(ProfileManager::GetBestScore(GameMode::Mode_8X8), 1200);
    EXPECT_EQ(ProfileManager::GetBestScore(GameMode::Mode_9X9), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("bestScore_Mode_8X8"), 1200);
    ProfileManager::SetBestScore(300, GameMode::Mode_8X8);
    EXPECT_EQ(ProfileManager::GetBestScore(GameMode::Mode_8X8), 300) << "stored unconditionally";
}

// Start is given no settings, so these values come from the shipped content and have to be changed
// together with it.
TEST_F(ProfileManagerTest, TheShippedRecordHasASevenDayLadderAndReviewSessions) {
    ProfileManager& profile = Start();
    const AppSettings& settings = profile.GetAppSettings();
    EXPECT_EQ(settings.defaultGemsAmount, 240);
    EXPECT_EQ(settings.rescueGameGemsAmount, 35);
    EXPECT_TRUE(settings.useDailyRewards);
    const auto& ladder = settings.dailyRewardsSettings.allDayRewards;
    // ASSERT stops the test on a wrong length, before the order of the ladder is judged.
    ASSERT_EQ(ladder.size(), 7u);
    EXPECT_TRUE(std::is_sorted(ladder.begin(), ladder.end())) << "each day in a row pays more";
    EXPECT_EQ(profile.appLaunchReviewSessions, (std::vector<int>{4, 12, 30}));
    EXPECT_EQ(profile.gameOverReviewSessions, (std::vector<int>{6, 25, 60}));
    EXPECT_FALSE(logs.Contains(engine::LogLevel::Error, "")) << "the shipped content is clean";
}

// On an inactive node the component is not initialised by being added. The first GetAppSettings
// call does that work, including the start events, so callers may ask for settings before the
// scene has started the profile.
TEST_F(ProfileManagerTest, GetAppSettingsInitialisesAProfileThatHasNotStarted) {
    engine::Node* node = engine::Node::Create("ProfileManager");
    node->SetActive(false);
    ProfileManager* profile = node->AddComponent<ProfileManager>();
    EXPECT_FALSE(profile->hasInitialised);
    EXPECT_EQ(profile->GetAppSettings().dailyRewardsSettings.allDayRewards.size(), 7u);
    EXPECT_TRUE(profile->hasInitialised);
    EXPECT_EQ(events, std::vector<std::string>{"music off"});
}

// The texts are split at commas and each part must be a whole int. In "3,,x,10" the empty part and
// "x" are left out with a log line each; in "3, 10" the leading space spoils the second part;
// 99999999999 does not fit an int. A negative number is kept, and a list that is switched off is
// not read, so it logs nothing.
TEST_F(ProfileManagerTest, ReviewListsKeepTheirNumbersAndLeaveOutBadPartsWithALogLine) {
    struct Case {
        const char* text;
        bool shown;
        std::vector<int> sessions;
        int errors;
    };
    const Case cases[] = {
        {"3,10", true, {3, 10}, 0},   {"7", true, {7}, 0},        {"3,,x,10", true, {3, 10}, 2},
        {"3, 10", true, {3}, 1},      {"3,10", false, {}, 0},     {"", true, {}, 0},
        {"99999999999", true, {}, 1}, {"-2,5", true, {-2, 5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        logs.Clear();
        AppSettings settings;
        settings.reviewPopupAppLaunchCount = c.text;
        settings.showReviewPopupOnLaunch = c.shown;
        settings.reviewPopupGameOverCount = c.text;
        settings.showReviewPopupOnGameOver = c.shown;
        ProfileManager& profile = Start(settings);
        EXPECT_EQ(profile.appLaunchReviewSessions, c.sessions);
        EXPECT_EQ(profile.gameOverReviewSessions, c.sessions);
        // Both lists get the same text, so each bad part is logged twice.
        EXPECT_EQ(logs.Count("is not a session number"), 2 * c.errors);
        Restart();
    }
}

// Runs the engine at 60 frames a second on the test content directory, where the settings record
// is not found.
class ProfileWithoutContentTest : public testsupport::EngineTest {
protected:
    ProfileWithoutContentTest() : EngineTest(1.0 / 60.0, TESSIVO_TEST_CONTENT_DIR) {}
};

// The built-in amounts still serve, but the built-in ladder is empty, so code that uses the daily
// rewards must cope with having no days.
TEST_F(ProfileWithoutContentTest, AMissingRecordIsLoggedAndTheBuiltInValuesServe) {
    engine::Node* node = engine::Node::Create("ProfileManager");
    ProfileManager* profile = node->AddComponent<ProfileManager>();
    const AppSettings& settings = profile->GetAppSettings();
    EXPECT_EQ(settings.defaultGemsAmount, 240);
    EXPECT_EQ(settings.watchVideoRewardAmount, 35);
    EXPECT_TRUE(settings.dailyRewardsSettings.allDayRewards.empty());
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "data/AppSettings.json is missing"));
}

}  // namespace
