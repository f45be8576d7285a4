// Scripts handed to the program: numbers the game cannot hold, and files
// that are no script, are refused with the line (or the file's fault) named.

#include <gtest/gtest.h>

#include <fstream>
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto script = InputScript::Parse(c.text, error);
        EXPECT_EQ(script.has_value(), *c.error == '\0') << error;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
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
