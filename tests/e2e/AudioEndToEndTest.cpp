// Sound of the real program, recorded by SDL's disk audio driver: a scripted
// game writes audio that is not silent, and music stops in the frame in which
// its switch is turned off and stays silent after. A headless run steps its
// clock as fast as the machine allows and the sound device keeps that pace;
// the program lists every buffer it mixed with the game time it mixed it at,
// so each stretch of the recording is placed on the game's clock whatever
// the machine's speed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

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

/// One buffer of the recording: the game time it was mixed at, its length and its loudest sample.
struct Buffer {
    double time;
    std::size_t frames;
    int peak;
};

/// The recording cut into the buffers the program's record lists ("time frames" lines, in
/// order). The record covers the end of the recording; what comes before it is what the
/// device wrote before the mixer ran. Empty, with `problem` set, when the two disagree.
std::vector<Buffer> Buffers(const std::vector<std::int16_t>& samples,
                            const std::filesystem::path& record, std::string& problem) {
    std::vector<std::pair<double, std::size_t>> listed;
    std::istringstream lines(e2e::ReadFile(record));
    std::size_t listedFrames = 0;
    for (double time; lines >> time;) {
        std::size_t frames = 0;
        lines >> frames;
        listed.emplace_back(time, frames);
        listedFrames += frames;
    }
    const std::size_t recordedFrames = samples.size() / 2;
    if (listed.empty() || listedFrames > recordedFrames) {
        problem = std::to_string(listed.size()) + " buffers of " + std::to_string(listedFrames) +
                  " frames listed, " + std::to_string(recordedFrames) + " frames recorded";
        return {};
    }
    std::vector<Buffer> out;
    std::size_t at = 2 * (recordedFrames - listedFrames);
    if (const int before = Peak(samples, 0, at); before != 0)
        problem = "the recording before the mixer ran is not silent (peak " +
                  std::to_string(before) + ")";
    for (const auto& [time, frames] : listed) {
        out.push_back({time, frames, Peak(samples, at, at + 2 * frames)});
        at += 2 * frames;
    }
    return out;
}

/// The sound mixed while the game's clock was in [from, to): how many seconds of it (44.1 kHz),
/// and its peak.
struct Stretch {
    double seconds = 0;
    int peak = 0;
};
Stretch Between(const std::vector<Buffer>& buffers, double from, double to) {
    Stretch s;
    for (const Buffer& b : buffers) {
        if (b.time < from || b.time >= to) continue;
        s.seconds += static_cast<double>(b.frames) / 44100;
        s.peak = std::max(s.peak, b.peak);
    }
    return s;
}

/// The engine time at which the run entered the main scene, from which its script counts
/// (the sound record counts from start-up); -1 when the run does not say.
double MainSceneAt(const std::string& output) {
    static const std::regex line(R"(main scene entered at ([0-9.]+) s engine time)");
    std::smatch m;
    return std::regex_search(output, m, line) ? std::stod(m[1]) : -1;
}

/// A stretch of the game's clock holds as much sound, but for the buffers (23 ms each) cut at
/// its two ends.
constexpr double kBufferSlack = 0.05;

class AudioEndToEndTest : public ::testing::Test {
protected:
    AudioEndToEndTest() {
        e2e::SeedNoDailyRewardDue(dir.Path() / "data");
        engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
        store.SetInt("isMusicEnabled", 1);
        store.Flush();
    }
    e2e::RunResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--audio", "--data-dir", "data", "--seed", "7",
                                   "--log-level", "info"});
        return e2e::RunTessivo(
            args, dir.Path(),
            {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + (dir.Path() / "audio.raw").string(),
             "TESSIVO_AUDIO_RECORD=" + (dir.Path() / "audio.txt").string()});
    }
    testsupport::TempDir dir;
};

TEST_F(AudioEndToEndTest, AScriptedGameWritesAudioThatIsNotSilent) {
    const e2e::RunResult run =
        Run({"--mode", "Mode_9X9", "--script", e2e::Script("first_move.script").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string problem;
    const auto buffers =
        Buffers(Samples(dir.Path() / "audio.raw"), dir.Path() / "audio.txt", problem);
    ASSERT_TRUE(problem.empty()) << problem << "\n" << run.output;
    const double t0 = MainSceneAt(run.output);
    ASSERT_GE(t0, 0) << run.output;
    // From before the drag (picked up at 1.0 s, dropped at 1.5 s) to the quit at 2.0 s.
    const Stretch game = Between(buffers, t0 + 0.5, t0 + 2.0);
    EXPECT_NEAR(game.seconds, 1.5, kBufferSlack) << "the sound did not keep the game's pace";
    EXPECT_GT(game.peak, 1000) << "the recording is silent";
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

    std::string problem;
    const auto buffers =
        Buffers(Samples(dir.Path() / "audio.raw"), dir.Path() / "audio.txt", problem);
    ASSERT_TRUE(problem.empty()) << problem;
    const double t0 = MainSceneAt(run.output);
    ASSERT_GE(t0, 0) << run.output;
    // The second before the tap at 3.0 s, with the loop playing since about 1.5 s.
    const Stretch on = Between(buffers, t0 + 2.0, t0 + 3.0);
    EXPECT_NEAR(on.seconds, 1.0, kBufferSlack) << "the sound did not keep the game's pace";
    EXPECT_GT(on.peak, 1000) << "no music before the switch";
    // From just after the tap's 50 ms click to the end of the run.
    const Stretch off = Between(buffers, t0 + 3.25, t0 + 6.0);
    EXPECT_NEAR(off.seconds, 2.75, kBufferSlack) << "the sound did not keep the game's pace";
    EXPECT_EQ(off.peak, 0) << "music sounds after the switch turned it off";
}

}  // namespace
