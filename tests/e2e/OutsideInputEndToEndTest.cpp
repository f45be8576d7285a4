// The real program fed what a careless user, a damaged install or the
// system hands it: command lines it cannot honour, content it cannot start
// with, outputs it cannot write, and signals. Each ends with a clear message
// and the exit code README.md lists, never a crash or a silent success.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "TessivoProgram.h"
#include "support/TempDir.h"

namespace {

// Each test runs the program in its own temporary folder, against which relative names such as
// out.script or nowhere/out.png are resolved. Tests that wait for the program to finish by itself
// go through Run; the signal test calls the helper directly, because it has to act while the
// program is still running.
class OutsideInputEndToEndTest : public ::testing::Test {
protected:
    // No frame limit is added here, so a caller whose arguments are accepted must bring its own
    // end of the run: --frames, or a script with a quit.
    e2e::RunResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--data-dir", "data"});
        return e2e::RunTessivo(args, dir.Path());
    }
    testsupport::TempDir dir;
};

TEST_F(OutsideInputEndToEndTest, CommandLinesOutOfRangeAreRefusedNamingTheOption) {
    // A real directory, so that --script and --dump-scene are tried on a path that exists but is
    // no file. "nowhere" and "missing.script" are deliberately never created.
    std::filesystem::create_directories(dir.Path() / "folder");
    // `says` is looked for anywhere in the output. The last two rows are accepted values, with
    // --frames 2 to end their runs. They include the upper edges: seed 18446744073709551615 is
    // 2^64 - 1, while one more is refused above, and a window side of 8192 is the largest allowed.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"--window", "99999999999x10"}, 2, "--window"},
        {{"--window", "99999x99999"}, 2, "each side 1 to 8192 pixels"},
        {{"--window", "16000x16000"}, 2, "--window"},
        {{"--window", "0x10"}, 2, "--window"},
        {{"--frames", "-1"}, 2, "--frames"},
        {{"--frames", "99999999999999999999"}, 2, "--frames"},
        {{"--quit-after", "nan"}, 2, "--quit-after"},
        {{"--quit-after", "-1"}, 2, "--quit-after"},
        {{"--quit-after", "1e300"}, 2, "--quit-after"},
        {{"--seed", "-1"}, 2, "--seed"},
        {{"--seed", "18446744073709551616"}, 2, "from 0 to 18446744073709551615"},
        {{"--seed", "12abc"}, 2, "--seed"},
        {{"--script", "folder"}, 2, "--script"},
        {{"--script", "missing.script"}, 2, "--script"},
        {{"--screenshot", "nowhere/out.png"}, 2, "--screenshot"},
        {{"--dump-scene", "folder"}, 2, "--dump-scene"},
        {{"--autoplay", "99999999999"}, 2, "--autoplay"},
        {{"--safe-area", "0,40,0"}, 2, "--safe-area"},
        {{"--safe-area", "0,-40,0,0"}, 2, "--safe-area"},
        {{"--safe-area", "0,99999,0,0"}, 2, "--safe-area"},
        {{"--safe-area", "0,40,0,20", "--frames", "2"}, 0, ""},
        {{"--seed", "18446744073709551615", "--window", "8192x64", "--frames", "2"}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const e2e::RunResult run = Run(c.args);
        // EXPECT rather than ASSERT, so one failing row does not hide the results of the rows
        // after it.
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

TEST_F(OutsideInputEndToEndTest, AScriptOutputThatCannotBeWrittenFailsTheRun) {
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"at 0.2 screenshot out.script/shot.png",
         "could not write the script's screenshot to out.script/shot.png"},
        {"at 0.2 dump out.script/scene.json",
         "could not write the script's scene dump to out.script/scene.json"},
    };
    // The script itself stands where a folder would have to be.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before the program reads it. Opening it also discards the previous case's
        // script. The quit at 0.5 comes after the output at 0.2 and bounds the run.
        std::ofstream(dir.Path() / "out.script") << c.line << "\nat 0.5 quit\n";
        const e2e::RunResult run = Run({"--script", "out.script"});
        // Exit code 1, not the 2 of a refused command line: the options are fine here, and the
        // write fails only once the script is running.
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

/// A copy of the shipped content with one file changed (or removed, when `text` is null).
std::filesystem::path ContentWith(const std::filesystem::path& at, const std::string& file,
                                  const char* text) {
    // `at` must not hold an earlier copy: without an overwrite option, copy throws on files that
    // already exist. The shipped folder itself is only read.
    std::filesystem::copy(TESSIVO_CONTENT_DIR, at, std::filesystem::copy_options::recursive);
    if (text)
        std::ofstream(at / file, std::ios::trunc) << text;
    else
        std::filesystem::remove(at / file);
    return at;
}

TEST_F(OutsideInputEndToEndTest, ContentTheGameCannotStartWithIsRefusedNamingTheFile) {
    // The Block template is tried missing, cut off in the middle of its JSON, and as valid JSON
    // that lists only an Image component; the last has a message of its own, since the file parses
    // but cannot serve as a cell.
    struct Case {
        const char* file;
        const char* text;
        const char* says;
    } cases[] = {
        {"templates/Block.json", nullptr, "templates/Block.json is missing or broken"},
        {"templates/Block.json", "{\"name\": ", "templates/Block.json is missing or broken"},
        {"templates/Block.json", R"({"name": "Block", "components": [{"type": "Image"}]})",
         "templates/Block.json has no Block component"},
        {"data/GamePlaySettings.json", nullptr,
         "data/GamePlaySettings.json is missing or not playable"},
        {"data/GamePlaySettings.json", "", "data/GamePlaySettings.json is missing or not playable"},
        {"data/GamePlaySettings.json", "{}",
         "data/GamePlaySettings.json is missing or not playable"},
        {"scenes/_preload.json", nullptr, "scenes/_preload.json is missing"},
    };
    // Numbers the copies content0, content1 and so on, giving each case an unused folder for
    // ContentWith.
    int n = 0;
    for (const auto& c : cases) {
        // A null `text` must be replaced before it is appended, as building a string from a null
        // pointer is undefined.
        SCOPED_TRACE(std::string(c.file) + " = " + (c.text ? c.text : "(missing)"));
        const auto content =
            ContentWith(dir.Path() / ("content" + std::to_string(n++)), c.file, c.text);
        // The 30 frames matter only if the content is wrongly accepted: the run then still ends,
        // and the exit code check fails.
        const e2e::RunResult run = Run({"--content-dir", content.string(), "--frames", "30"});
        EXPECT_EQ(run.exitCode, 3) << run.output;
        EXPECT_NE(run.output.find("cannot start"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

TEST_F(OutsideInputEndToEndTest, ABrokenThemeListFallsBackToTheShippedTheme) {
    // The array is never closed, so the theme list cannot be parsed. Unlike the files in the test
    // above, this one is not required for a start, and the run is expected to succeed.
    const auto content = ContentWith(dir.Path() / "content", "data/UIThemeSettings.json", "[1, 2");
    const e2e::RunResult run = Run({"--content-dir", content.string(), "--mode", "Mode_9X9",
                                    "--frames", "60", "--screenshot", "out.png"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("using data/UIThemes/DefaultTheme.json"), std::string::npos)
        << run.output;
    // Naming the fallback is not enough: this message would mean that the theme in use lacks a
    // sprite tag the game asked for.
    EXPECT_EQ(run.output.find("has no sprite tag"), std::string::npos) << run.output;
}

TEST_F(OutsideInputEndToEndTest, SigtermAndSigintEndTheRunThroughTheOrderlyQuit) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // Removes the dump of the previous signal's pass; otherwise the existence check below
        // could pass on the old file.
        std::filesystem::remove(dir.Path() / "out.json");
        // The signal is sent once the output shows the main scene loaded. The 600 of --quit-after
        // is a far-off limit that the signal is meant to beat.
        const e2e::RunResult run =
            e2e::RunTessivoUntilSignalled({"--headless", "--data-dir", "data", "--mode", "Mode_9X9",
                                           "--quit-after", "600", "--dump-scene", "out.json"},
                                          dir.Path(), "Scene 'Main' loaded", signal);
        // SIGTERM is 15 and SIGINT is 2, giving 143 and 130. The program has to return these codes
        // itself after its normal shutdown.
        EXPECT_EQ(run.exitCode, 128 + signal) << run.output;
        EXPECT_NE(run.output.find("stopped by signal"), std::string::npos) << run.output;
        // The dump is written on the way out, after the loop ended and before the flush.
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / "out.json")) << run.output;
    }
}

}  // namespace
