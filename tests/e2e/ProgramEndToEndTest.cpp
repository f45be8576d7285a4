// The program as a tool: headless frames and screenshots, scripted taps seen in
// the scene dump, refused scripts, exact replays, and a ruined preference file.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "TessivoProgram.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

class ProgramEndToEndTest : public ::testing::Test {
protected:
    // Puts the common options first and runs in the test's own folder, so relative names such as
    // "out.json" are looked up there afterwards.
    e2e::RunResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--data-dir", "data"});
        return e2e::RunTessivo(args, dir.Path());
    }
    testsupport::TempDir dir;
};

TEST_F(ProgramEndToEndTest, HeadlessFramesEndInAScreenshotOfTheWindowSize) {
    const e2e::RunResult run = Run({"--frames", "30", "--screenshot", "out.png"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // No --window is passed, so this is the default size.
    EXPECT_EQ(e2e::PngSize(dir.Path() / "out.png"), std::make_pair(540, 960));
}

TEST_F(ProgramEndToEndTest, AScriptedTapOnTheSoundButtonChangesItsLabel) {
    const e2e::RunResult run =
        Run({"--seed", "3", "--script", e2e::Script("sound_toggle.script").string(), "--dump-scene",
             "out.json"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json dump = json::parse(e2e::ReadFile(dir.Path() / "out.json"));
    const json* label = e2e::FindNode(dump, "/Canvas/HomePanel/SoundButton/Label");
    ASSERT_NE(label, nullptr);
    const json* text = e2e::FindComponent(*label, "Text");
    ASSERT_NE(text, nullptr);
    // The label is read from the scene dump, so the check covers the whole way from the scripted
    // tap to the changed text.
    EXPECT_EQ((*text)["text"], "Sound: Off");
}

TEST_F(ProgramEndToEndTest, AMalformedScriptIsRefusedWithItsLineNumber) {
    struct Case {
        const char* line;
        const char* says;
    };
    // The cases are an unknown command, a time that is no number, a missing coordinate and a
    // negative last number. The first also pins the wording; the others pin just the line.
    for (const Case& c : {Case{"at 1 jump 3 4", "line 3: unknown command \"jump\""},
                          Case{"at soon tap 1 2", "line 3:"}, Case{"at 1 tap 540", "line 3:"},
                          Case{"at 1 drag 1 2 3 4 -1", "line 3:"}}) {
        SCOPED_TRACE(c.line);
        {
            std::ofstream script(dir.Path() / "bad.script");
            script << "# a comment\nat 0.5 tap 540 960\n" << c.line << "\nat 2 quit\n";
        }
        const e2e::RunResult run = Run({"--script", "bad.script", "--dump-scene", "out.json"});
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.json"))
            << "a refused script runs nothing";
    }
}

TEST_F(ProgramEndToEndTest, TheSameSeedAndScriptReplayToAByteIdenticalDump) {
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        // Separate data folders keep what the first run stores from reaching the second, which
        // would make the two start from different states. Run() is not used because it fixes the
        // folder to "data".
        const std::string data = "data" + std::to_string(i),
                          out = "out" + std::to_string(i) + ".json";
        e2e::SeedNoDailyRewardDue(dir.Path() / data);
        const e2e::RunResult run = e2e::RunTessivo(
            {"--headless", "--data-dir", data, "--mode", "Mode_12X12", "--seed", "11", "--script",
             e2e::Script("first_move.script").string(), "--dump-scene", out},
            dir.Path());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        dumps[i] = e2e::ReadFile(dir.Path() / out);
    }
    // Two empty dumps would also be equal, so emptiness is ruled out first.
    EXPECT_FALSE(dumps[0].empty());
    // Comparing inside EXPECT_TRUE keeps a failure from printing both dumps in full.
    EXPECT_TRUE(dumps[0] == dumps[1]) << "the two dumps differ";
}

TEST_F(ProgramEndToEndTest, AutoplayPlaysWholeGamesAndSumsThemUpInOneLine) {
    const e2e::RunResult run = Run({"--autoplay", "2", "--mode", "Mode_6X6", "--seed", "5"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Groups 1 to 4 are moves, lines, mean and maximum score, 5 to 7 the search times and 8 the
    // number of searches. The deal times must be present but are not captured.
    const std::regex summary(
        R"(games=2 moves=(\d+) lines=(\d+) mean_score=([\d.]+) max_score=(\d+) deal_ms_p50=[\d.]+ deal_ms_p99=[\d.]+ deal_ms_max=[\d.]+ search_ms_p50=([\d.]+) search_ms_p99=([\d.]+) search_ms_max=([\d.]+) searches=(\d+))");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.output, m, summary)) << run.output;
    const int moves = std::stoi(m[1]), maxScore = std::stoi(m[4]);
    const double meanScore = std::stod(m[3]);
    // Two games of a 6x6 board end only when the tray's shapes no longer fit, after dozens of
    // drops.
    EXPECT_GT(moves, 20);
    EXPECT_GE(maxScore, meanScore);
    // The mean is over two games, so 40 moves must give a mean of at least 40 * 10 / 2 = 200.
    EXPECT_GE(meanScore, moves * 10.0 / 2) << "every drop scores at least 10 for its cells";
    // Every full deal's search is counted: one when a game starts and one each time its
    // tray of three has been placed, so a game that ends with r shapes left made
    // (placements - r) / 3 + 1 deals.
    const int searches = std::stoi(m[8]);
    // A game's last tray has 0 to 2 shapes placed, as a third would bring a new deal, so over two
    // games 0 to 4 moves belong to unfinished trays. With 40 moves the count lies between 2 + 36 /
    // 3 = 14 and 2 + 40 / 3 = 15 in whole numbers.
    EXPECT_LE(searches, 2 + moves / 3);
    EXPECT_GE(searches, 2 + (moves - 4) / 3);
    // The median, the 99th percentile and the maximum must come in rising order.
    EXPECT_LE(std::stod(m[5]), std::stod(m[6]));
    EXPECT_LE(std::stod(m[6]), std::stod(m[7]));
    EXPECT_NE(run.output.find("end of game requested: GRID_FILLED"), std::string::npos)
        << run.output;
}

TEST_F(ProgramEndToEndTest, AGarbagePreferenceFileIsSetAsideAndTheProgramStarts) {
    std::filesystem::create_directories(dir.Path() / "data");
    {
        std::ofstream garbage(dir.Path() / "data" / "prefs.sqlite", std::ios::binary);
        // A fixed pattern, the same on every run: it starts 0, 138, 25, which is not the header of
        // an SQLite file, so the store cannot open it as a database.
        for (int i = 0; i < 4096; ++i) garbage.put(static_cast<char>((i * 7919) % 251));
    }
    const e2e::RunResult run = Run({"--frames", "30", "--screenshot", "out.png"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("could not be read"), std::string::npos) << run.output;
    int setAside = 0;
    // Matched by prefix, so the test does not depend on what follows it in the name. Exactly one
    // such file means the garbage was kept, and set aside once.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "data"))
        setAside += entry.path().filename().string().starts_with("prefs.sqlite.corrupt-") ? 1 : 0;
    EXPECT_EQ(setAside, 1);
    // The screenshot shows that the program went on to draw frames after the bad file.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "out.png"));
}

}  // namespace
