// The shell in the real program with scripted input: each of the four modes
// started from the home screen, paused, resumed, restarted and left; the sound switched off
// in the settings and still off after a restart; Back on the home screen
// asking to quit, and "Yes" ending the program with status 0; the
// mode-selection panel and the review prompt opened from the home screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TessivoProgram.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// Every run of a test works in `dir` with the same "data" folder, so a later run sees the
// preferences an earlier one saved. The scripts leave dumps and screenshots in `dir`, and the
// tests examine them after the child has ended.
class ShellEndToEndTest : public ::testing::Test {
protected:
    // `dir` is a member and so exists before this body runs. The preferences are written before
    // the first child starts; otherwise a popup could cover the buttons the scripts tap.
    ShellEndToEndTest() { e2e::SeedNoDailyRewardDue(dir.Path() / "data"); }

    // `script` is a name in the tests' source folder, not a path. `extra` goes after the common
    // options.
    e2e::RunResult Run(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless",
                                         "--data-dir",
                                         "data",
                                         "--seed",
                                         "5",
                                         "--script",
                                         e2e::Script(script).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return e2e::RunTessivo(args, dir.Path());
    }
    // A missing dump reads as empty text, on which the parser throws; the test then fails at this
    // point and not in a later comparison.
    json Dump(const std::string& file) { return json::parse(e2e::ReadFile(dir.Path() / file)); }
    // A node that is absent counts as inactive, so an expectation of false holds both for a hidden
    // screen and for one that is not in the scene at all.
    static bool Active(const json& dump, const std::string& path) {
        const json* node = e2e::FindNode(dump, path);
        return node && node->value("active", false);
    }
    // An absent node, component or "text" key gives an empty string, so a comparison with a label
    // fails without a null being dereferenced.
    static std::string TextAt(const json& dump, const std::string& path) {
        return e2e::ComponentAt(dump, path, "Text").value("text", "");
    }
    testsupport::TempDir dir;
};

TEST_F(ShellEndToEndTest, SoundSwitchedOffInTheSettingsIsStillOffAfterARestart) {
    // This one run leaves two dumps, one from before the switch was pressed and one from after.
    ASSERT_EQ(Run("shell_settings.script").exitCode, 0);
    const json before = Dump("settings_before.json");
    EXPECT_TRUE(Active(before, "/Canvas/Settings"));
    EXPECT_EQ(TextAt(before, "/Canvas/Settings/Window/Sound/Toggle/State"), "On");
    const json first = Dump("settings.json");
    EXPECT_EQ(TextAt(first, "/Canvas/Settings/Window/Sound/Toggle/State"), "Off");
    // Music is compared with its own earlier state and not with a fixed word, so the check does
    // not depend on its default.
    EXPECT_EQ(TextAt(first, "/Canvas/Settings/Window/Music/Toggle/State"),
              TextAt(before, "/Canvas/Settings/Window/Music/Toggle/State"))
        << "only the pressed switch changes";

    // A new process on the same data folder: the "Off" it shows can only come from what the first
    // run stored. Its dump has the same name as the earlier one, which is already parsed into
    // `first`.
    const e2e::RunResult again = Run("shell_settings_again.script");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const json second = Dump("settings.json");
    EXPECT_EQ(TextAt(second, "/Canvas/Settings/Window/Sound/Toggle/State"), "Off");
    EXPECT_EQ(TextAt(second, "/Canvas/HomePanel/SoundButton/Label"), "Sound: Off");
}

TEST_F(ShellEndToEndTest, BackOnHomeAsksToQuitAndYesEndsTheProgramWithStatusZero) {
    // Without the dialog's "Yes" the run would go on until the safety limit.
    const e2e::RunResult run =
        Run("shell_quit.script", {"--quit-after", "20", "--log-level", "info"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The status alone does not tell what ended the run; this log line ties the end to the
    // player's answer.
    EXPECT_NE(run.output.find("quitting on the player's request"), std::string::npos) << run.output;
    const json dump = Dump("quit.json");
    EXPECT_TRUE(Active(dump, "/Canvas/CommonMessageScreen"));
    EXPECT_EQ(TextAt(dump, "/Canvas/CommonMessageScreen/Window/Title"), "Quit game?");
    // The node names run against the labels: "Yes", which quits, is on the Negative button and
    // "No" on the Positive one.
    EXPECT_EQ(TextAt(dump, "/Canvas/CommonMessageScreen/Window/Negative/Label"), "Yes");
    EXPECT_EQ(TextAt(dump, "/Canvas/CommonMessageScreen/Window/Positive/Label"), "No");
}

// A single run goes through all four modes and leaves one dump for each step and mode. The loops
// below only read those files, so a failure in one mode does not keep the others from being
// checked.
TEST_F(ShellEndToEndTest, EachModeIsStartedPausedResumedRestartedAndLeftForHome) {
    const e2e::RunResult run = Run("shell_modes.script");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // `name` is the ending of the mode's file names, `gameMode` the value the game panel reports.
    struct Mode {
        const char* name;
        const char* gameMode;
    };
    // `dump` is the start of a file name: "paused_" with "timed" gives paused_timed.json. The
    // flags say which of the three panels must be active in it.
    struct Step {
        const char* dump;
        bool game, pause, home;
    };
    for (const Mode m : {Mode{"classic", "Mode_6X6"}, Mode{"timed", "Mode_8X8"},
                         Mode{"blast", "Mode_9X9"}, Mode{"advanced", "Mode_12X12"}}) {
        const std::string mode = m.name;
        SCOPED_TRACE(mode);
        const json game = Dump("game_" + mode + ".json");
        EXPECT_EQ(
            e2e::ComponentAt(game, "/Canvas/GamePanel", "GamePlayUI").value("currentGameMode", ""),
            m.gameMode);
        // While paused the game panel stays active beneath the pause screen. Resumed and restarted
        // expect the same panels, and only leaving for home turns the game panel off.
        for (const Step s :
             {Step{"paused_", true, true, false}, Step{"resumed_", true, false, false},
              Step{"restarted_", true, false, false}, Step{"home_", false, false, true}}) {
            SCOPED_TRACE(s.dump);
            const json dump = Dump(s.dump + mode + ".json");
            EXPECT_EQ(Active(dump, "/Canvas/GamePanel"), s.game);
            EXPECT_EQ(Active(dump, "/Canvas/PauseGame"), s.pause);
            EXPECT_EQ(Active(dump, "/Canvas/HomePanel"), s.home);
        }
        // Any size will do; an empty result, from a missing file or one that is not a PNG, counts
        // as false.
        for (const char* shot : {"game_", "pause_", "home_"})
            EXPECT_TRUE(e2e::PngSize(dir.Path() / (shot + mode + ".png"))) << shot;
    }
    struct Tip {
        const char* mode;
        const char* text;
    };
    // An empty text stands for a mode in which no tip may be showing.
    for (const Tip t : {Tip{"classic", ""},
                        Tip{"timed", "Beat the clock! Place blocks before the time runs out."},
                        Tip{"blast", ""}, Tip{"advanced", "Tap a piece to turn it."}}) {
        SCOPED_TRACE(t.mode);
        const json game = Dump(std::string("game_") + t.mode + ".json");
        const bool shown = Active(game, "/Canvas/TipView");
        EXPECT_EQ(shown, *t.text != '\0');
        // The text is compared only when the tip is showing; a tip wrongly absent has already
        // failed the check above.
        if (shown) {
            EXPECT_EQ(
                e2e::ComponentAt(game, "/Canvas/TipView/Bubble/Text", "Text").value("text", ""),
                t.text);
        }
    }
}

TEST_F(ShellEndToEndTest, ModeSelectionAndTheReviewPromptOpenFromTheHomeScreen) {
    const e2e::RunResult run = Run("shell_screens.script");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json modes = Dump("select_mode.json");
    EXPECT_TRUE(Active(modes, "/Canvas/SelectMode"));
    const json review = Dump("review.json");
    // Both dumps come from the same run, so the panel seen open in the first must be closed by the
    // second.
    EXPECT_FALSE(Active(review, "/Canvas/SelectMode")) << "Back closed the mode selection";
    EXPECT_TRUE(Active(review, "/Canvas/ReviewAppScreen"));
    // The fallback of 0 differs from 4.5, so a missing component or key fails the comparison.
    EXPECT_FLOAT_EQ(e2e::ComponentAt(review, "/Canvas/ReviewAppScreen", "ReviewAppScreen")
                        .value("currentRating", 0.0f),
                    4.5f);
    for (const char* shot : {"select_mode.png", "review.png"})
        EXPECT_TRUE(e2e::PngSize(dir.Path() / shot)) << shot;
}

}  // namespace
