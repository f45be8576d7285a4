// Effect sounds, the music loop and haptic pulses: which clip each call
// plays, the sound switch, music that starts a second after creation and
// follows the music switch without restarting, the haptic pattern table and
// its output, and the vibration switch on the feedback every control plays.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Node.h"
#include "platform/HapticOutput.h"
#include "profile/AudioController.h"
#include "profile/BackgroundMusic.h"
#include "profile/HapticFeedbackGenerator.h"
#include "profile/ProfileManager.h"
#include "profile/UIFeedback.h"
#include "support/EngineFixture.h"
#include "ui/GameComponents.h"

namespace {

// Runs the audio controller, the music component and the haptic generator against a test backend
// that records clips, music starts and rumble steps. The helpers build the components on demand,
// without loading a scene, and the tests then flip the switches on the profile and read what
// reached the backend. The sound, music and vibration switches can only be toggled, so a test
// relies on the state they start in: sound on, music off. The haptic generator and its output are
// static, so the tests that replace the output release the generator around each change.
class SoundAndHapticsTest : public testsupport::EngineTest {
protected:
    SoundAndHapticsTest() { RegisterGameComponents(); }

    // Creates the profile on the first call and runs one frame so that it has started; later calls
    // return the same component and run no frame.
    ProfileManager& Profile() {
        if (!profile_) {
            profile_ = engine::Node::Create("ProfileManager")->AddComponent<ProfileManager>();
            Frame();
        }
        return *profile_;
    }
    AudioController& Audio() {
        if (!audio_) {
            audio_ = engine::Node::Create("AudioController")->AddComponent<AudioController>();
            // The path built here is also the name the backend records, so tests compare Played()
            // with the full "sounds/<name>.wav" form.
            auto clip = [](const char* name) {
                return engine::Resources::LoadAudioClip(std::string("sounds/") + name + ".wav");
            };
            audio_->btnPressSound = clip("button_click");
            audio_->blockPickSound = clip("pick");
            audio_->blockPlaceSound = clip("place");
            audio_->blockResetSound = clip("reset");
            audio_->addScoreSoundChord = clip("add_score");
            audio_->lineBreakSound1 = clip("line_break_1");
            audio_->lineBreakSound2 = clip("line_break_2");
            audio_->lineBreakSound3 = clip("line_break_3");
            audio_->lineBreakSound4 = clip("line_break_4");
        }
        return *audio_;
    }
    // The node is inactive while the component is added, so the clip is already set when the
    // component becomes active. Unlike the helpers above, each call makes another component, which
    // the test with a second music component needs.
    BackgroundMusic& Music() {
        engine::Node* node = engine::Node::Create("BackgroundMusic");
        node->SetActive(false);
        auto* music = node->AddComponent<BackgroundMusic>();
        music->BGMusicMain = engine::Resources::LoadAudioClip("sounds/music_loop.ogg");
        node->SetActive(true);
        return *music;
    }
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const auto& p : const_cast<SoundAndHapticsTest*>(this)->Backend().audio.played)
            out.push_back(p.clip);
        return out;
    }
    const std::vector<std::vector<engine::RumbleStep>>& Rumbles() {
        return Backend().rumble.played;
    }

private:
    ProfileManager* profile_ = nullptr;
    AudioController* audio_ = nullptr;
};

TEST_F(SoundAndHapticsTest, EachLineCountPlaysItsClipAndFourOrMoreShareTheLast) {
    Profile();
    const char* expected[] = {"line_break_1", "line_break_2", "line_break_3", "line_break_4",
                              "line_break_4"};
    // The count is one-based and the table zero-based: 4 lines read entry 3 and 5 lines read entry
    // 4, and both name line_break_4.
    for (int lines = 1; lines <= 5; ++lines) {
        SCOPED_TRACE(lines);
        Backend().audio.played.clear();
        Audio().PlayLineBreakSound(lines);
        EXPECT_EQ(Played(),
                  std::vector<std::string>{std::string("sounds/") + expected[lines - 1] + ".wav"});
        EXPECT_EQ(Backend().audio.played[0].channel, engine::AudioChannel::Effects);
    }
}

TEST_F(SoundAndHapticsTest, TheQuietChannelPlaysAtItsDefaultOrTheGivenVolume) {
    Profile();
    Audio().PlayClipLow(Audio().addScoreSoundChord);
    Audio().PlayClipLow(Audio().addScoreSoundChord, 0.15f);
    ASSERT_EQ(Backend().audio.played.size(), 2u);
    EXPECT_FLOAT_EQ(Backend().audio.played[0].volume, 0.1f);
    EXPECT_FLOAT_EQ(Backend().audio.played[1].volume, 0.15f);
    EXPECT_EQ(Backend().audio.played[1].channel, engine::AudioChannel::Quiet);
}

TEST_F(SoundAndHapticsTest, WithSoundOffNothingPlays) {
    // Sound is on at first, so one toggle turns it off. The clips are still assigned by Audio(),
    // so the silence comes from the switch and not from a missing clip.
    Profile().ToggleSoundStatus();
    AudioController& a = Audio();
    a.PlayClip(a.btnPressSound);
    a.PlayClipLow(a.addScoreSoundChord, 0.15f);
    a.PlayButtonClickSound();
    a.PlayBlockShapePickSound();
    a.PlayBlockShapePlaceSound();
    a.PlayBlockShapeResetSound();
    for (int lines = 1; lines <= 5; ++lines) a.PlayLineBreakSound(lines);
    UIFeedback::Instance()->PlayButtonPressEffect();
    EXPECT_TRUE(Played().empty());
}

TEST_F(SoundAndHapticsTest, MusicOnWithNothingEverPlayedStartsTheLoopASecondAfterCreation) {
    // Music is switched on before the component exists, so the toggle has nothing to start and
    // only the component's own delayed start can begin the loop.
    Profile().ToggleMusicStatus();
    Music();
    RunFor(0.9);
    EXPECT_FALSE(Backend().audio.musicPlaying);
    RunFor(0.2);
    EXPECT_TRUE(Backend().audio.musicPlaying);
    EXPECT_EQ(Backend().audio.music, "sounds/music_loop.ogg");
}

TEST_F(SoundAndHapticsTest, MusicOffStaysSilentUntilTheSwitchStartsIt) {
    BackgroundMusic& music = Music();
    Profile();
    // This runs past the one second start delay, so the delayed start has had its chance and the
    // switch alone keeps the music silent.
    RunFor(1.5);
    EXPECT_FALSE(Backend().audio.musicPlaying) << "the music switch is off on a first start";
    Profile().ToggleMusicStatus();
    // No frame runs after the toggle, so the switch has to start the loop within the call itself.
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(Backend().audio.musicStarts, 1);
}

TEST_F(SoundAndHapticsTest, TheSwitchPausesAndResumesTheLoopWithoutRestartingIt) {
    Profile().ToggleMusicStatus();
    BackgroundMusic& music = Music();
    RunFor(1.2);
    Profile().ToggleMusicStatus();
    EXPECT_FALSE(Backend().audio.musicPlaying) << "paused at once, in the same frame";
    Profile().ToggleMusicStatus();
    EXPECT_TRUE(music.IsPlaying());
    // A resumed loop leaves the count at 1; stopping and playing the clip again would make it 2.
    EXPECT_EQ(Backend().audio.musicStarts, 1);
}

TEST_F(SoundAndHapticsTest, ASecondMusicComponentInALaterSceneDoesNotRestartTheLoop) {
    Profile().ToggleMusicStatus();
    BackgroundMusic& first = Music();
    RunFor(1.2);
    BackgroundMusic& second = Music();
    // The second component gets more than its one second delay, so a start of its own would show
    // up in the count below.
    RunFor(1.2);
    EXPECT_EQ(BackgroundMusic::Instance(), &first);
    EXPECT_FALSE(second.Enabled());
    EXPECT_EQ(Backend().audio.musicStarts, 1);
    Profile().ToggleMusicStatus();
    EXPECT_FALSE(Backend().audio.musicPlaying) << "only one component follows the switch";
}

// The two lists run in parallel: entry i of each describes one step, a duration and its strength
// from 0 to 255. A strength of 0 is a wait, and each pattern begins with a wait of length 0.
struct PatternCase {
    FeedbackType kind;
    std::vector<long> timings;
    std::vector<int> amplitudes;
};

TEST(HapticPatternTest, EveryKindHasItsTimingsAndAmplitudes) {
    // The longer patterns are built from the three impacts, 20 at 40, 40 at 120 and 80 at 255,
    // with waits of 20 between them. Success is light then heavy, Warning is heavy then medium,
    // and Failure is medium, medium, heavy, light.
    const PatternCase cases[] = {
        {FeedbackType::LightImpact, {0, 20}, {0, 40}},
        {FeedbackType::MediumImpact, {0, 40}, {0, 120}},
        {FeedbackType::HeavyImpact, {0, 80}, {0, 255}},
        {FeedbackType::Selection, {0, 20}, {0, 40}},
        {FeedbackType::Success, {0, 20, 20, 80}, {0, 40, 0, 255}},
        {FeedbackType::Warning, {0, 80, 20, 40}, {0, 255, 0, 120}},
        {FeedbackType::Failure, {0, 40, 20, 40, 20, 80, 20, 20}, {0, 120, 0, 120, 0, 255, 0, 40}},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const HapticPattern p = HapticFeedbackGenerator::PatternOf(c.kind);
        EXPECT_EQ(p.timings, c.timings);
        EXPECT_EQ(p.amplitudes, c.amplitudes);
    }
}

TEST(HapticPatternTest, TheSystemLevelIsTheThreeCharactersAfterTheFirstDash) {
    // After the dash, "33 " reads as 33 with its trailing space and "100" uses all three
    // characters. No dash, nothing after the dash, or letters there give -1.
    const std::pair<const char*, int> cases[] = {
        {"Android OS 13 / API-33 (TP1A.220624.014)", 33},
        {"Android OS 7.1.2 / API-25 (N2G47H)", 25},
        {"Android OS 14 / API-100 (X)", 100},
        {"Linux", -1},
        {"API-", -1},
        {"API-xx (y)", -1},
        {"", -1},
    };
    for (const auto& [os, level] : cases) {
        SCOPED_TRACE(os);
        EXPECT_EQ(HapticFeedbackGenerator::ParseApiLevel(os), level);
    }
}

/// A vibrator that says which system it runs on and records what it is asked.
class RecordingVibrator final : public platform::HapticOutput {
public:
    // The log belongs to the test and is only pointed to, because Install takes ownership of the
    // vibrator and the entries must outlive it.
    explicit RecordingVibrator(std::string os, std::vector<std::string>* log)
        : os_(std::move(os)), log_(log) {}
    std::string OperatingSystem() const override { return os_; }
    // Only the sizes are logged: 0 amplitudes shows that the plain timings were sent, and equal
    // sizes that each step had its strength.
    void Vibrate(const std::vector<long>& timings, const std::vector<int>& amplitudes) override {
        log_->push_back(std::to_string(timings.size()) + " timings, " +
                        std::to_string(amplitudes.size()) + " amplitudes");
    }
    void Cancel() override { log_->push_back("cancel"); }

private:
    std::string os_;
    std::vector<std::string>* log_;
};

TEST_F(SoundAndHapticsTest, OlderSystemsGetThePlainTimingsOrNothingWithoutFallback) {
    std::vector<std::string> log;
    // Each release comes before the next Install, so its cancel reaches the vibrator that was in
    // use. This first one leaves no entry, since no recording vibrator is installed yet.
    HapticFeedbackGenerator::ReleaseHapticFeedbackGenerator();
    platform::HapticOutput::Install(
        std::make_unique<RecordingVibrator>("Android OS 7.1.2 / API-25 (N2G47H)", &log));
    HapticFeedbackGenerator::Haptic(FeedbackType::Success);
    // Level 25 gets timings without strengths, and with the fallback refused it gets nothing, so
    // this call adds no entry to the log.
    HapticFeedbackGenerator::Haptic(FeedbackType::Success, false);
    HapticFeedbackGenerator::ReleaseHapticFeedbackGenerator();
    platform::HapticOutput::Install(
        std::make_unique<RecordingVibrator>("Android OS 13 / API-33 (T)", &log));
    HapticFeedbackGenerator::Haptic(FeedbackType::Success);
    HapticFeedbackGenerator::ReleaseHapticFeedbackGenerator();
    // Takes the recording vibrator out before the log it points to goes out of scope.
    platform::HapticOutput::Install(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"4 timings, 0 amplitudes", "cancel",
                                             "4 timings, 4 amplitudes", "cancel"}));
}

TEST_F(SoundAndHapticsTest, OnTheDesktopAPulseRumblesTheHostsControllerWithItsSteps) {
    HapticFeedbackGenerator::Haptic(FeedbackType::Warning);
    ASSERT_EQ(Rumbles().size(), 1u);
    // Strengths are scaled from 0 to 255 down to 0 to 1, so 255 becomes 1.0 and 120 about 0.47,
    // while the waits stay in the list as steps of strength 0.
    const std::vector<engine::RumbleStep> expected{
        {0, 0}, {80, 1.0f}, {20, 0}, {40, 120.0f / 255.0f}};
    EXPECT_EQ(Rumbles()[0], expected);
}

TEST_F(SoundAndHapticsTest, TheProfileInitialisesTheGeneratorWhileEnabled) {
    // Released first, so that only the profile created on the next line can have initialised it.
    HapticFeedbackGenerator::ReleaseHapticFeedbackGenerator();
    ProfileManager& profile = Profile();
    EXPECT_TRUE(HapticFeedbackGenerator::IsInitialised());
    profile.GetNode()->SetActive(false);
    EXPECT_FALSE(HapticFeedbackGenerator::IsInitialised());
}

TEST_F(SoundAndHapticsTest, VibrationOffStillClicksButSendsNoPulse) {
    struct Effect {
        const char* name;
        void (UIFeedback::*play)();
        const char* clip;
    };
    const Effect effects[] = {
        {"button", &UIFeedback::PlayButtonPressEffect, "sounds/button_click.wav"},
        {"pick", &UIFeedback::PlayBlockShapePickEffect, "sounds/pick.wav"},
        {"place", &UIFeedback::PlayBlockShapePlaceEffect, "sounds/place.wav"},
        {"reset", &UIFeedback::PlayBlockShapeResetEffect, "sounds/reset.wav"},
    };
    // Assigns the clips before any effect is played, since the recorded clip is checked for each
    // one.
    Audio();
    for (bool vibration : {true, false}) {
        // Comparing first brings the switch to the wanted value whatever its state was; a bare
        // toggle would depend on it.
        if (Profile().isVibrationEnabled != vibration) Profile().TogglVibrationStatus();
        for (const Effect& e : effects) {
            SCOPED_TRACE(std::string(e.name) + (vibration ? " vibrating" : " silent"));
            Backend().audio.played.clear();
            Backend().rumble.played.clear();
            (UIFeedback::Instance()->*e.play)();
            EXPECT_EQ(Played(), std::vector<std::string>{e.clip});
            EXPECT_EQ(Rumbles().size(), vibration ? 1u : 0u);
        }
        Backend().rumble.played.clear();
        UIFeedback::Instance()->PlayHapticHeavy();
        EXPECT_EQ(Rumbles().size(), vibration ? 1u : 0u);
        if (vibration) {
            // Step 0 is the empty wait that opens each pattern, so the heavy pulse is step 1. With
            // vibration off nothing was recorded and there is no entry to index.
            EXPECT_EQ(Rumbles()[0][1], (engine::RumbleStep{80, 1.0f}));
        }
    }
}

}  // namespace
