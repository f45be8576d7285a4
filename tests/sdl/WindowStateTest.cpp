// The window state kept between runs: its file, refused when it is not one the
// program wrote, and where the next window opens from it on the displays there
// are now.
#include <gtest/gtest.h>

#include "engine/backend/sdl/WindowState.h"

#include <fstream>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::sdl::PlaceWindow;
using engine::sdl::ScreenPoint;
using engine::sdl::ScreenRect;
using engine::sdl::WindowPlacement;
using engine::sdl::WindowSize;
using engine::sdl::WindowState;

TEST(WindowStateTest, TheFileReadsBackWhatWasWritten) {
    testsupport::TempDir dir;
    const std::filesystem::path file = dir.Path() / "window.json";
    // The second state holds values at the edge of what is accepted: negative coordinates, as on a
    // display left of or above the main one, width 1 and height 8192. It is saved over the first
    // file, so Save also has to replace an existing one.
    for (const WindowState state :
         {WindowState{{200, 30, 600, 800}, false}, WindowState{{-1900, -40, 1, 8192}, true}}) {
        ASSERT_TRUE(state.Save(file));
        EXPECT_EQ(WindowState::Load(file), state);
        // Save may not leave a file under the temporary name once it has succeeded.
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "window.json.tmp"));
    }
}

TEST(WindowStateTest, ATextTheProgramDoesNotWriteIsRefusedWithItsReason) {
    // The reason is only a fragment that the reported problem must contain, so the full wording
    // may change as long as it still names the field or the fault.
    struct Case {
        const char* text;
        const char* reason;
    };
    const std::string tail = R"(, "width": 600, "height": 800, "fullscreen": false})";
    // The cases cover text that is no complete object, then missing, wrongly typed and
    // out-of-range fields. Where y and fullscreen are both bad, the expected reason is the one for
    // y, which pins the order of the checks. Width 0 and height 8193 lie one past the accepted
    // limits, and the height of 18446744073709551615, the largest unsigned 64-bit value, must be
    // refused as out of range too.
    for (const Case c : {
             Case{"", "not a JSON object"},
             Case{"[1, 2, 3, 4]", "not a JSON object"},
             Case{R"({"x": 1, "y": 2, "width": 600, "height": 800)", "not a JSON object"},
             Case{R"({"y": 2, "width": 600, "height": 800, "fullscreen": false})", "\"x\""},
             Case{R"({"x": 1.5, "y": 2, "width": 600, "height": 800, "fullscreen": false})",
                  "\"x\""},
             Case{R"({"x": "1", "y": 2, "width": 600, "height": 800, "fullscreen": false})",
                  "\"x\""},
             Case{R"({"x": 1, "y": 99999999999, "width": 600, "height": 800, "fullscreen": 0})",
                  "\"y\" is out of range"},
             Case{R"({"x": 1, "y": 2, "width": 0, "height": 800, "fullscreen": false})",
                  "\"width\" is out of range"},
             Case{R"({"x": 1, "y": 2, "width": 600, "height": 8193, "fullscreen": false})",
                  "\"height\" is out of range"},
             Case{R"({"x": 1, "y": 2, "width": 600, "height": 18446744073709551615,
                      "fullscreen": false})",
                  "\"height\" is out of range"},
             Case{R"({"x": 1, "y": 2, "width": 600, "height": 800, "fullscreen": 1})",
                  "\"fullscreen\""},
             Case{R"({"x": 1, "y": 2, "width": 600, "height": 800})", "\"fullscreen\""},
         }) {
        SCOPED_TRACE(c.text);
        // Fresh for each case, so a reason left by an earlier text cannot satisfy the check.
        std::string problem;
        EXPECT_FALSE(WindowState::Parse(c.text, problem));
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    }
}

TEST(WindowStateTest, AFileThatCannotBeReadOpensTheWindowAsNewAndSaysWhy) {
    testsupport::TempDir dir;
    const std::filesystem::path file = dir.Path() / "window.json";
    EXPECT_FALSE(WindowState::Load(file)) << "no file: a first run";
    // The temporary stream closes at the end of this statement, so the cut-off text is on disk
    // before Load reads it.
    std::ofstream(file) << "{\"x\": 10, \"y\":";
    // Capturing starts only now, so the warning found below comes from the damaged file and not
    // from the missing one above.
    testsupport::LogCapture log;
    EXPECT_FALSE(WindowState::Load(file));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, file.string()));
    const WindowState small{{0, 0, 10, 10}, false};
    // Save reports a missing folder by returning false; it does not create the folder.
    EXPECT_FALSE(small.Save(dir.Path() / "missing" / "window.json"));
}

// One 1280x1024 display to the left of a 1920x1080 one with a 40-pixel task bar.
const std::vector<ScreenRect> kTwoDisplays{{0, 0, 1280, 1024}, {1280, 0, 1920, 1040}};

TEST(WindowStateTest, TheWindowOpensWhereItWasOnlyWhereItStillFits) {
    // The first inputs are `remembered`, `sizeGiven`, `requested` and `usable`; the last three
    // fields are the expected placement. An empty position means that no remembered place could be
    // used, which the case names call centred.
    struct Case {
        const char* what;
        std::optional<WindowState> remembered;
        bool sizeGiven;
        WindowSize requested;
        std::vector<ScreenRect> usable;
        WindowSize size;
        std::optional<ScreenPoint> position;
        bool fullscreen;
    };
    const WindowSize defaultSize{540, 960};
    // A remembered place counts only if one display holds the whole window. At x 1000 with width
    // 600 the right edge is 1600, past the first display's 1280, so the size stays and the
    // position is dropped. A remembered size too large for the displays is dropped as well: 1400
    // exceeds 1280, so the default returns. On the 1280x800 display the default shrinks to height
    // 752 and width 752 * 540 / 960 = 423. A given size also overrides remembered fullscreen,
    // while a lost place does not.
    const std::vector<Case> cases{
        {"first run", std::nullopt, false, defaultSize, kTwoDisplays, defaultSize, {}, false},
        {"first run on a small display: shrunk",
         std::nullopt,
         false,
         defaultSize,
         {{0, 0, 1280, 800}},
         {423, 752},
         {},
         false},
        {"on the first display",
         WindowState{{200, 30, 600, 800}, false},
         false,
         defaultSize,
         kTwoDisplays,
         {600, 800},
         ScreenPoint{200, 30},
         false},
        {"on the second display",
         WindowState{{1500, 100, 700, 900}, false},
         false,
         defaultSize,
         kTwoDisplays,
         {700, 900},
         ScreenPoint{1500, 100},
         false},
        {"across both displays: its size, centred",
         WindowState{{1000, 100, 600, 800}, false},
         false,
         defaultSize,
         kTwoDisplays,
         {600, 800},
         {},
         false},
        {"on a display gone since",
         WindowState{{1500, 100, 700, 900}, false},
         false,
         defaultSize,
         {{0, 0, 1280, 1024}},
         {700, 900},
         {},
         false},
        {"larger than any display now",
         WindowState{{0, 0, 1400, 1000}, false},
         false,
         defaultSize,
         {{0, 0, 1280, 1024}},
         defaultSize,
         {},
         false},
        {"the given size wins and keeps the place",
         WindowState{{200, 30, 600, 800}, true},
         true,
         {300, 400},
         kTwoDisplays,
         {300, 400},
         ScreenPoint{200, 30},
         false},
        {"a given size that does not fit the place: centred",
         WindowState{{900, 30, 300, 400}, false},
         true,
         {540, 960},
         {{0, 0, 1280, 1024}},
         {540, 960},
         {},
         false},
        {"fullscreen, back to its window",
         WindowState{{200, 30, 600, 800}, true},
         false,
         defaultSize,
         kTwoDisplays,
         {600, 800},
         ScreenPoint{200, 30},
         true},
        {"fullscreen with the window's place gone",
         WindowState{{5000, 30, 600, 800}, true},
         false,
         defaultSize,
         kTwoDisplays,
         {600, 800},
         {},
         true},
        {"no display known",
         WindowState{{200, 30, 600, 800}, true},
         false,
         defaultSize,
         {},
         defaultSize,
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The size to test against the remembered place is the given one if there is one: 540 wide
        // at x 900 ends at 1440, beyond 1280, although the remembered 300 would have fitted.
        const WindowPlacement got = PlaceWindow(c.requested, c.sizeGiven, c.remembered, c.usable);
        EXPECT_EQ(got.size, c.size);
        EXPECT_EQ(got.position, c.position);
        EXPECT_EQ(got.fullscreen, c.fullscreen);
    }
}

TEST(WindowStateTest, ARectangleContainsOnlyWhatLiesWhollyInsideIt) {
    const ScreenRect display{0, 0, 1280, 1024};
    // Edges count as inside, so a maximised window that fills its display exactly still keeps its
    // place.
    EXPECT_TRUE(display.Contains({0, 0, 1280, 1024}));
    // One pixel to the right is enough to fail: the right edge becomes 1281.
    EXPECT_FALSE(display.Contains({1, 0, 1280, 1024}));
    EXPECT_FALSE(display.Contains({-1, 10, 100, 100}));
    EXPECT_FALSE(display.Contains({10, 10, 0, 100})) << "an empty window lies nowhere";
    // The inner rectangle's right edge is 4,000,000,000, beyond the largest 32-bit int of
    // 2,147,483,647. The edges therefore have to be compared in a wider type or without that sum,
    // or a wrapped negative edge would look as if it lay inside.
    const ScreenRect far{2'000'000'000, 0, 100, 100};
    EXPECT_FALSE(far.Contains({2'000'000'000, 0, 2'000'000'000, 10})) << "no wrap past int";
}

}  // namespace
