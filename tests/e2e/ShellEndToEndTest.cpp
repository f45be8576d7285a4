// The shell in the real program with scripted input: a game paused, resumed,
// restarted and left; the sound switched off in the settings and still off
// after a restart; Back on the home screen asking to quit, and "Yes" ending
// the program with status 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TessivoProgram.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

class ShellEndToEndTest : public ::testing::Test {
protected:
    ShellEndToEndTest() { e2e::SeedNoDailyRewardDue(dir.Path() / "data"); }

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
    json Dump(const std::string& file) { return json::parse(e2e::ReadFile(dir.Path() / file)); }
    static bool Active(const json& dump, const std::string& path) {
        const json* node = e2e::FindNode(dump, path);
        return node && node->value("active", false);
    }
    static std::string TextAt(const json& dump, const std::string& path) {
        return e2e::ComponentAt(dump, path, "Text").value("text", "");
    }
    testsupport::TempDir dir;
};

TEST_F(ShellEndToEndTest, AGameIsPausedResumedRestartedAndLeftForHome) {
    const e2e::RunResult run = Run("shell_game.script");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    struct Step {
        const char* dump;
        bool game, pause, home;
    };
    for (const Step s :
         {Step{"paused.json", true, true, false}, Step{"resumed.json", true, false, false},
          Step{"restarted.json", true, false, false}, Step{"home.json", false, false, true}}) {
        SCOPED_TRACE(s.dump);
        const json dump = Dump(s.dump);
        EXPECT_EQ(Active(dump, "/Canvas/GamePanel"), s.game);
        EXPECT_EQ(Active(dump, "/Canvas/PauseGame"), s.pause);
        EXPECT_EQ(Active(dump, "/Canvas/HomePanel"), s.home);
    }
    for (const char* shot : {"game.png", "pause.png", "home.png"})
        EXPECT_TRUE(e2e::PngSize(dir.Path() / shot)) << shot;
}

TEST_F(ShellEndToEndTest, SoundSwitchedOffInTheSettingsIsStillOffAfterARestart) {
    ASSERT_EQ(Run("shell_settings.script").exitCode, 0);
    const json before = Dump("settings_before.json");
    EXPECT_TRUE(Active(before, "/Canvas/Settings"));
    EXPECT_EQ(TextAt(before, "/Canvas/Settings/Window/Sound/Toggle/State"), "On");
    const json first = Dump("settings.json");
    EXPECT_EQ(TextAt(first, "/Canvas/Settings/Window/Sound/Toggle/State"), "Off");
    EXPECT_EQ(TextAt(first, "/Canvas/Settings/Window/Music/Toggle/State"),
              TextAt(before, "/Canvas/Settings/Window/Music/Toggle/State"))
        << "only the pressed switch changes";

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
    EXPECT_NE(run.output.find("quitting on the player's request"), std::string::npos) << run.output;
    const json dump = Dump("quit.json");
    EXPECT_TRUE(Active(dump, "/Canvas/CommonMessageScreen"));
    EXPECT_EQ(TextAt(dump, "/Canvas/CommonMessageScreen/Window/Title"), "Quit game?");
    EXPECT_EQ(TextAt(dump, "/Canvas/CommonMessageScreen/Window/Negative/Label"), "Yes");
    EXPECT_EQ(TextAt(dump, "/Canvas/CommonMessageScreen/Window/Positive/Label"), "No");
}

}  // namespace
