// Scripts handed to the program: numbers the game cannot hold, and files
// that are no script, are refused with the line (or the file's fault) named;
// a program waiting between frames learns when the script next needs a frame.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <string>

#include "engine/input/Input.h"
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
        {"at 1 key left\nat 1 key 1\nat 1 key r 100\nat 1 key escape 1", ""},
        {"at 1 key f", "line 1: unknown key \"f\""},
        {"at 1 key", "line 1: unknown key \"\""},
        {"at 1 key 4", "line 1: unknown key \"4\""},
        {"# two\nat 1 key left 0", "line 2: key presses must be a whole number from 1 to 100"},
        {"at 1 key left 101", "line 1: key presses must be a whole number from 1 to 100"},
        {"at 1 key left 2.5", "line 1: key presses must be a whole number from 1 to 100"},
        {"at 1 key left 1e9", "line 1: key presses must be a whole number from 1 to 100"},
        {"at 1 key left 99999999999999999999",
         "line 1: key presses must be a whole number from 1 to 100"},
        {"at 1 key left 2 3", "line 1: unexpected \"3\""},
        {"at 1 button a\nat 1 button rb 3\nat 1 button dpleft\nat 1 button start", ""},
        {"at 1 button enter", "line 1: unknown button \"enter\""},
        {"at 1 button a -1", "line 1: button presses must be a whole number from 1 to 100"},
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

// Keys and buttons reach the host (which queues them as the window system's and the
// controller's own events), each with its count; without a host they go straight into the
// input queue, a press as a down and an up.
TEST(InputScriptTest, KeysAndButtonsGoToTheHostOrStraightToInput) {
    std::string error;
    auto script = InputScript::Parse("at 1 key left 3\nat 1 button rb\nat 2 key 2\n", error);
    ASSERT_TRUE(script) << error;
    using Kind = InputScript::Command::Kind;
    std::vector<std::string> seen;
    script->Feed(1.0, [&](const InputScript::Command& c) {
        if (c.kind == Kind::Key && c.key == engine::Key::Left)
            seen.push_back("left x" + std::to_string(c.count));
        if (c.kind == Kind::Button && c.button == engine::PadButton::RightShoulder)
            seen.push_back("rb x" + std::to_string(c.count));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"left x3", "rb x1"}));

    engine::Input::Reset();
    script->Feed(2.0);
    const std::vector<engine::InputEvent> events = engine::Input::BeginFrame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, engine::InputEvent::Type::KeyDown);
    EXPECT_EQ(events[1].type, engine::InputEvent::Type::KeyUp);
    EXPECT_EQ(events[0].key, engine::Key::Digit2);
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::Key::Digit2));
    EXPECT_TRUE(engine::Input::KeysInUse());
    engine::Input::Reset();
}

/// A named pipe in a fresh folder, with its write end open once the script reads it.
class ScriptPipe {
public:
    ScriptPipe() : path_(dir_.Path() / "script.fifo") { mkfifo(path_.c_str(), 0600); }
    ~ScriptPipe() { Close(); }
    std::string Path() const { return path_.string(); }
    /// Opens the write end; the read end must be open already (Load opens it).
    bool Open() {
        fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        return fd_ >= 0;
    }
    void Write(const std::string& text) {
        ASSERT_EQ(write(fd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    testsupport::TempDir dir_;
    std::filesystem::path path_;
    int fd_ = -1;
};

// A script read from a pipe runs as the same file would, and it reads on only after
// acting on what it has: a writer waiting for a dump gets the dump before the script
// waits for the writer. Closing the pipe ends the script.
TEST(InputScriptTest, APipedScriptReadsOnAfterActingOnWhatItHas) {
    ScriptPipe pipe;
    std::string error;
    auto script = InputScript::Load(pipe.Path(), error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(pipe.Open());
    pipe.Write("at 0.5 key left\nat 1 dump first.json\n");
    std::string seen;
    const auto host = [&](const InputScript::Command& c) {
        seen += "key@" + std::to_string(c.line) + "|";
    };
    InputScript::Actions actions;
    actions.dump = [&](const std::string& file) {
        seen += "dump " + file + "|";
        // What a test does on reading the dump: the next moves, then the end.
        if (file == "first.json") {
            pipe.Write("# chosen from the dump\nat 1.5 key right 2\nat 2 quit\n");
            pipe.Close();
        }
    };
    actions.quit = [&] { seen += "quit|"; };
    for (double now : {0.25, 0.5, 1.0, 1.5, 2.0}) {
        EXPECT_FALSE(script->Finished());
        script->Feed(now, host);
        script->AfterFrame(now, actions);
    }
    EXPECT_EQ(seen, "key@1|dump first.json|key@4|quit|");
    EXPECT_TRUE(script->Finished());
    EXPECT_EQ(script->StreamError(), "");
}

// A streamed line that cannot be read, or one that goes back in time, stops the stream
// with its line number; what was read before it still runs.
TEST(InputScriptTest, ABadOrLateStreamedLineStopsTheStreamWithItsLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"at 1 key left\nat 2 key sideways\n", "line 2: unknown key \"sideways\""},
        {"at 2 key left\n\nat 1 key right\n",
         "line 3: a streamed script runs in time order, and an earlier line is at 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptPipe pipe;
        std::string error;
        auto script = InputScript::Load(pipe.Path(), error);
        ASSERT_TRUE(script) << error;
        ASSERT_TRUE(pipe.Open());
        pipe.Write(c.text);
        int keys = 0;
        for (double now : {0.5, 1.0, 2.0, 3.0}) {
            script->Feed(now, [&](const InputScript::Command&) { ++keys; });
            script->AfterFrame(now, {});
        }
        EXPECT_EQ(keys, 1);
        EXPECT_EQ(script->StreamError().rfind(c.error, 0), 0u) << script->StreamError();
        EXPECT_TRUE(script->Finished());
    }
}

}  // namespace
