// Sound of the real program, recorded by SDL's disk audio driver: a scripted
// game writes audio that is not silent, and music stops in the frame in which
// its switch is turned off and stays silent after.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "TessivoProgram.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

/// 16-bit stereo samples, as the program opens the device.
std::vector<std::int16_t> Samples(const std::filesystem::path& file) {
    const std::string bytes = e2e::ReadFile(file);
    std::vector<std::int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

int Peak(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::abs(s[i]));
    return peak;
}

class AudioEndToEndTest : public ::testing::Test {
protected:
    AudioEndToEndTest() {
        e2e::SeedNoDailyRewardDue(dir.Path() / "data");
        engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
        store.SetInt("isMusicEnabled", 1);
        store.Flush();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir.Path() / "audio.raw").c_str(), 1);
    }
    ~AudioEndToEndTest() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    e2e::RunResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--audio", "--data-dir", "data", "--seed", "7"});
        return e2e::RunTessivo(args, dir.Path());
    }
    testsupport::TempDir dir;
};

TEST_F(AudioEndToEndTest, AScriptedGameWritesAudioThatIsNotSilent) {
    const e2e::RunResult run =
        Run({"--mode", "Mode_9X9", "--script", e2e::Script("first_move.script").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto samples = Samples(dir.Path() / "audio.raw");
    ASSERT_FALSE(samples.empty()) << "nothing was recorded:\n" << run.output;
    EXPECT_GT(Peak(samples, 0, samples.size()), 1000) << "the recording is silent";
}

TEST_F(AudioEndToEndTest, MusicStopsInTheFrameItsSwitchTurnsOffAndStaysSilent) {
    const e2e::RunResult run = Run({"--script", e2e::Script("music_switch.script").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json before = json::parse(e2e::ReadFile(dir.Path() / "before.json"));
    const json after = json::parse(e2e::ReadFile(dir.Path() / "after.json"));
    EXPECT_EQ(before["audio"]["musicPlaying"], true) << "the loop started with music on";
    EXPECT_EQ(after["audio"]["musicPlaying"], false) << "still playing after the tap's frame";
    EXPECT_EQ(e2e::ComponentAt(after, "/Canvas/HomePanel/MusicButton/Label", "Text")["text"],
              "Music: Off");

    const auto samples = Samples(dir.Path() / "audio.raw");
    ASSERT_GT(samples.size(), 44100u / 2) << "less than a quarter second recorded";
    // The recording runs on the device's clock, not the game's, so where the tap falls in it
    // varies; the mixer's own state in the dumps pins the frame.
    EXPECT_GT(Peak(samples, 0, samples.size()), 1000) << "the recording is silent";
    // The last tenth of a second (stereo): long after the tap and its click.
    const std::size_t tail = 2 * 4410;
    EXPECT_EQ(Peak(samples, samples.size() - tail, samples.size()), 0)
        << "music still sounds at the end of the recording";
}

}  // namespace
