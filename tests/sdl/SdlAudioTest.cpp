#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/backend/sdl/SdlAudioOutput.h"
#include "sdl/SdlFixture.h"
#include "support/ScopedEnv.h"

namespace {

using engine::AudioChannel;
using engine::sdl::SdlAudioOutput;

/// Ten seconds of 8 kHz 8-bit mono silence: long enough to still be playing
/// when the test looks, whatever the machine's speed.
std::string SilentWav() {
    // Ten seconds at 8000 a second; with one byte per sample this is also the size of the data
    // chunk.
    const std::uint32_t samples = 80000;
    std::string w = "RIFF";
    // WAV numbers are little-endian, so the low byte goes first whatever the byte order of the
    // machine.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](std::uint16_t v) {
        for (int i = 0; i < 2; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // The RIFF size leaves out its own 8-byte header: 4 for the WAVE tag, 24 for the format chunk
    // and 8 for the data header make 36, plus the samples.
    u32(36 + samples);
    w += "WAVEfmt ";
    u32(16);
    u16(1);     // PCM
    u16(1);     // mono
    u32(8000);  // rate
    u32(8000);  // bytes per second
    u16(1);     // block align
    u16(8);     // bits
    w += "data";
    u32(samples);
    // Eight-bit PCM is unsigned, so silence is the midpoint 128 and not 0.
    w.append(samples, static_cast<char>(128));
    return w;
}

// Makes a clip straight from a path without Resources, so a test can hold a clip whose file does
// not exist.
engine::AudioClip ClipAt(const std::string& path) {
    return engine::AudioClip(std::make_shared<engine::AudioClipData>(engine::AudioClipData{path}));
}

using testsupport::ScopedEnv;

class SdlAudioTest : public sdltest::SdlTest {
protected:
    // The base constructor has already made the content folder, so the clip is in place before any
    // test body loads it.
    SdlAudioTest() { WriteContent("sounds/blip.wav", SilentWav()); }
};

TEST_F(SdlAudioTest, HeadlessBackendIsSilentButStillReportsMissingClipsOnce) {
    auto& audio = dynamic_cast<SdlAudioOutput&>(Backend().Audio());
    EXPECT_FALSE(audio.HasDevice());
    const engine::AudioClip blip = engine::Resources::LoadAudioClip("sounds/blip.wav");
    ASSERT_TRUE(blip);
    audio.PlayOneShot(blip, 1, AudioChannel::Effects);
    audio.PlayMusic(blip, 0.5f, true);
    audio.SetMasterVolume(0.25f);
    EXPECT_EQ(audio.MasterVolume(), 0.25f);
    // The notice about the headless window is the only SDL line allowed so far; subtracting it
    // leaves zero if playing in silence logs nothing.
    EXPECT_EQ(logs.Count("[SDL]") - logs.Count("[SDL] headless window"), 0);

    const engine::AudioClip gone = ClipAt("sounds/gone.wav");
    audio.PlayOneShot(gone, 1, AudioChannel::Quiet);
    audio.PlayOneShot(gone, 1, AudioChannel::Effects);
    audio.PlayMusic(gone, 1, true);
    // Three attempts, over two effect channels and the music, share one report per path.
    EXPECT_EQ(logs.Count("[SDL] audio clip missing: sounds/gone.wav"), 1);
    audio.PlayOneShot(engine::AudioClip{}, 1, AudioChannel::Effects);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "without a clip"));
}

TEST_F(SdlAudioTest, NoOpenableDeviceFallsBackToSilenceWithOneWarning) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    // Drops what the fixture logged at start-up, so the count of one below covers just this output
    // and its plays.
    logs.Clear();
    SdlAudioOutput audio(true);
    EXPECT_FALSE(audio.HasDevice());
    audio.PlayOneShot(engine::Resources::LoadAudioClip("sounds/blip.wav"), 1,
                      AudioChannel::Effects);
    audio.PlayMusic(engine::Resources::LoadAudioClip("sounds/blip.wav"), 1, true);
    EXPECT_TRUE(audio.PlayingVolumes(AudioChannel::Effects).empty());
    // A volume of -1 means no music is playing, which differs from music at volume 0.
    EXPECT_EQ(audio.MusicVolume(), -1);
    ASSERT_EQ(logs.Lines().size(), 1u);
    EXPECT_EQ(logs.Lines()[0].first, engine::LogLevel::Warning);
    EXPECT_NE(logs.Lines()[0].second.find("sounds are silent"), std::string::npos);
}

// SDL's dummy driver is a real device that plays to nowhere, in real time.
TEST_F(SdlAudioTest, MixerPlaysGroupsAtTheirLevelsUnderTheMasterVolume) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SdlAudioOutput audio(true);
    if (!audio.HasDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    const engine::AudioClip blip = engine::Resources::LoadAudioClip("sounds/blip.wav");

    audio.PlayOneShot(blip, 1.0f, AudioChannel::Effects);
    audio.PlayOneShot(blip, 1.0f, AudioChannel::Quiet);
    audio.PlayOneShot(blip, 0.5f, AudioChannel::Effects);
    // Full volume is 128, so 0.5 gives 64. The quiet group plays at half level, which turns its
    // full-volume clip into 64.
    EXPECT_EQ(audio.PlayingVolumes(AudioChannel::Effects), (std::vector<int>{128, 64}));
    EXPECT_EQ(audio.PlayingVolumes(AudioChannel::Quiet), (std::vector<int>{64}));

    audio.PlayMusic(blip, 0.5f, true);
    EXPECT_EQ(audio.MusicVolume(), 64);
    // The master volume also reaches sounds already playing: 128 and 64 halve to 64 and 32, the
    // quiet 64 and the music's 64 to 32.
    audio.SetMasterVolume(0.5f);
    EXPECT_EQ(audio.PlayingVolumes(AudioChannel::Effects), (std::vector<int>{64, 32}));
    EXPECT_EQ(audio.PlayingVolumes(AudioChannel::Quiet), (std::vector<int>{32}));
    EXPECT_EQ(audio.MusicVolume(), 32);

    // More effects than channels: the oldest give way, quiet ones are untouched.
    for (int i = 0; i < 2 * SdlAudioOutput::EffectChannels; ++i)
        audio.PlayOneShot(blip, 1.0f, AudioChannel::Effects);
    EXPECT_EQ(audio.PlayingVolumes(AudioChannel::Effects).size(),
              static_cast<std::size_t>(SdlAudioOutput::EffectChannels));
    // Still the one quiet clip from before the flood, at its halved level.
    EXPECT_EQ(audio.PlayingVolumes(AudioChannel::Quiet), (std::vector<int>{32}));
    audio.StopMusic();
    EXPECT_EQ(audio.MusicVolume(), -1);
}

/// Seconds of sound the record lists for buffers mixed while the game's time was in [from, to).
double RecordedSeconds(const std::filesystem::path& record, double from, double to) {
    std::ifstream in(record);
    double seconds = 0;
    for (double time = 0, frames = 0; in >> time >> frames;)
        if (time >= from && time < to) seconds += frames / 44100;
    return seconds;
}

// A headless run's stepped clock runs as fast as the machine allows; the device follows it. The
// dummy driver plays in real time, so a frame that takes long (here a pause standing for a slow
// machine) would let it run ahead but for the mixer being held between frames.
TEST_F(SdlAudioTest, FollowingTheGameClockMixesAsMuchSoundAsTheGameRanAndWaitsOutNoJump) {
    const std::string record = (TempPath() / "record.txt").string();
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    const ScopedEnv listing("TESSIVO_AUDIO_RECORD", record.c_str());
    {
        SdlAudioOutput audio(true);
        if (!audio.HasDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
        audio.PlayMusic(engine::Resources::LoadAudioClip("sounds/blip.wav"), 1, true);
        // Half a second of frames from 1 s on; what the device mixed before is tagged 0.
        for (int frame = 0; frame <= 30; ++frame) audio.FollowGameTime(1.0 + frame / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // A clock that jumps an hour ahead (a device that slept) goes on at once.
        for (int frame = 0; frame <= 30; ++frame) audio.FollowGameTime(3600.5 + frame / 60.0);
    }
    // Half a second each, but for the last buffer's overshoot and a late hold under load.
    EXPECT_NEAR(RecordedSeconds(record, 1.0, 1.51), 0.5, 0.1)
        << "the device mixed while the game stood between frames";
    EXPECT_NEAR(RecordedSeconds(record, 3600, 3601.01), 0.5, 0.1);
    EXPECT_FALSE(logs.Contains(engine::LogLevel::Warning, "caught up"));
}

}  // namespace
