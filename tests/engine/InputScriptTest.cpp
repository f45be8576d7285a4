// Scripts handed to the program: numbers the game cannot hold, and files
// that are no script, are refused with the line (or the file's fault) named;
// a program waiting between frames learns when the script next needs a frame.

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>

#include "engine/input/InputScript.h"
#include "support/TempDir.h"

namespace {

using engine::InputScript;

TEST(InputScriptTest, NumbersOutOfRangeAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* error;  // empty: the script is taken
    } cases[] = {
        {"at 1 tap 540 960", ""},
        {"at 1000000 quit", ""},
        {"at 1 drag -100000 0 100000 1920 3600", ""},
        {"at 1e308 quit", "line 1: expected \"at <seconds> <command>\""},
        {"at -1 quit", "line 1: expected"},
        {"at nan quit", "line 1: expected"},
        {"at 1 tap 1e300 5", "line 1: tap needs x y (each within +-100000)"},
        {"# fine\nat 1 move 5 -1e39", "line 2: move needs x y"},
        {"at 1 drag 1 2 3 4 -1", "line 1: drag duration must be 0 to 1000000 seconds"},
        {"at 1 drag 1 2 3 4 1e7", "line 1: drag duration must be 0 to 1000000 seconds"},
        {"at 1 drag 1 2 3 4 1e400",
         "line 1: drag needs x1 y1 x2 y2 (each within +-100000) and seconds"},
        {"at 1 drag 1 2 3e5 4 1", "line 1: drag needs x1 y1 x2 y2"},
        {"at 1 focus lost\nat 2 focus gained\nat 3 background\nat 4 foreground", ""},
        {"at 1 focus", "line 1: focus needs \"lost\" or \"gained\""},
        {"at 1 focus away", "line 1: focus needs \"lost\" or \"gained\""},
        {"at 1 background now", "line 1: unexpected \"now\""},
        {"at 1 hold 0\nat 2 hold 600", ""},
        {"at 1 hold", "line 1: hold needs the longest wait, 0 to 600 seconds"},
        {"at 1 hold -1", "line 1: hold needs the longest wait, 0 to 600 seconds"},
        {"at 1 hold 601", "line 1: hold needs the longest wait, 0 to 600 seconds"},
        {"at 1 hold 1e400", "line 1: hold needs the longest wait, 0 to 600 seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto script = InputScript::Parse(c.text, error);
        EXPECT_EQ(script.has_value(), *c.error == '\0') << error;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// Focus and background changes reach the host before the frame of their time, in the
// script's order, so that frame already runs as a real window's would; a hold comes after
// its frame, with its longest wait.
TEST(InputScriptTest, HostEventsPrecedeTheirFrameAndAHoldFollowsIt) {
    std::string error;
    auto script = InputScript::Parse(
        "at 1.7 hold 30\nat 1.5 focus lost\nat 1.6 background\nat 2 foreground\n"
        "at 2 focus gained\nat 2.5 quit\n",
        error);
    ASSERT_TRUE(script) << error;
    using Kind = InputScript::Command::Kind;
    std::string seen;
    const auto host = [&](const InputScript::Command& c) {
        if (c.kind == Kind::Focus) seen += c.on ? "focus gained|" : "focus lost|";
        if (c.kind == Kind::Background) seen += c.on ? "background|" : "foreground|";
    };
    InputScript::Actions actions;
    actions.hold = [&](double seconds) { seen += "hold " + std::to_string(int(seconds)) + "|"; };
    actions.quit = [&] { seen += "quit|"; };
    for (const auto& [now, name] : {std::pair{1.0, "1"},
                                    {1.5, "1.5"},
                                    {1.6, "1.6"},
                                    {1.7, "1.7"},
                                    {2.0, "2"},
                                    {2.5, "2.5"}}) {
        script->Feed(now, host);
        seen += std::string("frame ") + name + "|";
        script->AfterFrame(now, actions);
    }
    EXPECT_EQ(seen,
              "frame 1|focus lost|frame 1.5|background|frame 1.6|frame 1.7|hold 30|foreground|"
              "focus gained|frame 2|frame 2.5|quit|");
    EXPECT_TRUE(script->Finished());
}

TEST(InputScriptTest, AWaitingHostIsWokenForTheNextCommandAndEveryFrameOfADrag) {
    // An idle program waits between frames; it must wake for scripted input as
    // for real input, or the script's drag starts late.
    std::string error;
    auto script = InputScript::Parse(
        "at 1 phase drag\nat 1 drag 100 100 500 500 0.5\nat 3 phase after\nat 4 quit\n", error);
    ASSERT_TRUE(script) << error;
    const double inf = std::numeric_limits<double>::infinity();
    // The time each frame was fed with, and when the host is woken after it.
    struct Step {
        double fed, asked, wake;
    } steps[] = {
        {0.2, 0.2, 1.0},   // the phase and the drag are next
        {0.99, 1.1, 1.1},  // the drag is due but not yet fed: wake at once
        {1.1, 1.1, 1.1},   // the drag moves every frame
        {1.7, 1.7, 3.0},   // released: the next phase
        {3.0, 3.0, 4.0},   // then the quit
        {4.0, 4.0, inf},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.asked);
        script->Feed(s.fed);
        script->AfterFrame(s.fed, {});
        EXPECT_DOUBLE_EQ(script->NextAt(s.asked), s.wake);
    }
}

TEST(InputScriptTest, AFolderOrAMissingFileIsNoScript) {
    testsupport::TempDir dir;
    const auto file = dir.Path() / "ok.script";
    std::ofstream(file) << "at 1 quit\n";
    struct Case {
        std::filesystem::path path;
        const char* error;
    } cases[] = {
        {file, ""}, {dir.Path(), "not a regular file"}, {dir.Path() / "nope", "no such file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        std::string error;
        EXPECT_EQ(InputScript::Load(c.path.string(), error).has_value(), *c.error == '\0');
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
