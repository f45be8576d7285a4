// The shell's screens in the real program with scripted input: every mode
// started from the home screen, paused, resumed, restarted and left; the
// mode-selection panel and the review prompt opened from the home screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TessivoProgram.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// Each test makes one run in its own `dir` and then reads the dumps and screenshots the script
// left there. The panels are judged from those files alone, after the child has ended.
class ShellScreensEndToEndTest : public ::testing::Test {
protected:
    // The preferences must be in place before Run() starts the child, which is given the same
    // "data" folder; a reward popup would otherwise cover the home screen.
    ShellScreensEndToEndTest() { e2e::SeedNoDailyRewardDue(dir.Path() / "data"); }

    // The fixed seed gives every run the same starting point. The script is passed with its
    // folder, because the child's working folder is `dir`.
    e2e::RunResult Run(const std::string& script) {
        return e2e::RunTessivo({"--headless", "--data-dir", "data", "--seed", "5", "--script",
                                e2e::Script(script).string()},
                               dir.Path());
    }
    // Throws on a missing or empty dump, since empty text is not valid JSON, and so fails the test
    // there.
    json Dump(const std::string& file) { return json::parse(e2e::ReadFile(dir.Path() / file)); }
    // False for an absent node as well as an inactive one.
    static bool Active(const json& dump, const std::string& path) {
        const json* node = e2e::FindNode(dump, path);
        return node && node->value("active", false);
    }
    testsupport::TempDir dir;
};

// One run covers every mode, so the modes follow one another in the same process and each starts
// after the previous one was left for home.
TEST_F(ShellScreensEndToEndTest, EachModeIsStartedPausedResumedRestartedAndLeftForHome) {
    const e2e::RunResult run = Run("shell_modes.script");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    struct Mode {
        const char* name;
        const char* gameMode;
    };
    // `dump` is joined with the mode's name, so "home_" and "blast" give home_blast.json; the
    // flags are the expected state of the three panels.
    struct Step {
        const char* dump;
        bool game, pause, home;
    };
    for (const Mode m : {Mode{"classic", "Mode_6X6"}, Mode{"timed", "Mode_8X8"},
                         Mode{"blast", "Mode_9X9"}, Mode{"advanced", "Mode_12X12"}}) {
        const std::string mode = m.name;
        SCOPED_TRACE(mode);
        const json game = Dump("game_" + mode + ".json");
        // ComponentAt gives an empty object when the panel or component is absent, so the mode
        // then reads as "" and the comparison fails cleanly.
        EXPECT_EQ(
            e2e::ComponentAt(game, "/Canvas/GamePanel", "GamePlayUI").value("currentGameMode", ""),
            m.gameMode);
        for (const Step s :
             {Step{"paused_", true, true, false}, Step{"resumed_", true, false, false},
              Step{"restarted_", true, false, false}, Step{"home_", false, false, true}}) {
            SCOPED_TRACE(s.dump);
            const json dump = Dump(s.dump + mode + ".json");
            EXPECT_EQ(Active(dump, "/Canvas/GamePanel"), s.game);
            EXPECT_EQ(Active(dump, "/Canvas/PauseGame"), s.pause);
            EXPECT_EQ(Active(dump, "/Canvas/HomePanel"), s.home);
        }
        // Holds for a PNG of any size and fails when the file is missing.
        EXPECT_TRUE(e2e::PngSize(dir.Path() / ("game_" + mode + ".png")));
    }
    struct Tip {
        const char* mode;
        const char* text;
    };
    for (const Tip t : {Tip{"classic", ""},
                        Tip{"timed", "Beat the clock! Place blocks before the time runs out."},
                        Tip{"blast", ""}, Tip{"advanced", "Tap a piece to turn it."}}) {
        SCOPED_TRACE(t.mode);
        const json game = Dump(std::string("game_") + t.mode + ".json");
        const bool shown = Active(game, "/Canvas/TipView");
        // An empty expected text means the tip must not be active, as for "classic" and "blast".
        EXPECT_EQ(shown, *t.text != '\0');
        if (shown) {
            EXPECT_EQ(
                e2e::ComponentAt(game, "/Canvas/TipView/Bubble/Text", "Text").value("text", ""),
                t.text);
        }
    }
}

TEST_F(ShellScreensEndToEndTest, ModeSelectionAndTheReviewPromptOpenFromTheHomeScreen) {
    const e2e::RunResult run = Run("shell_screens.script");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json modes = Dump("select_mode.json");
    EXPECT_TRUE(Active(modes, "/Canvas/SelectMode"));
    const json review = Dump("review.json");
    // This dump is the later of the two, so it shows that the panel opened in the first has closed
    // again.
    EXPECT_FALSE(Active(review, "/Canvas/SelectMode")) << "Back closed the mode selection";
    EXPECT_TRUE(Active(review, "/Canvas/ReviewAppScreen"));
    // A missing rating would read as 0 and fail.
    EXPECT_FLOAT_EQ(e2e::ComponentAt(review, "/Canvas/ReviewAppScreen", "ReviewAppScreen")
                        .value("currentRating", 0.0f),
                    4.5f);
    for (const char* shot : {"select_mode.png", "review.png"})
        EXPECT_TRUE(e2e::PngSize(dir.Path() / shot)) << shot;
}

}  // namespace
