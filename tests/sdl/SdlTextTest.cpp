/*
 * Renders labels with the SDL backend and judges them by their ink, the bright pixels on a black
 * background, instead of comparing whole pictures. A test makes a label, takes a shot, has InkIn
 * or InkAll reduce it to a pixel count and bounding box, and checks the size, position or
 * direction of that box. Label rectangles are in reference units, and Box converts them to the
 * screen pixels in which ink is measured. Tests that depend on particular font families look them
 * up with FontLocator and skip themselves where one is not installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/backend/sdl/FontLocator.h"
#include "sdl/SdlFixture.h"

namespace {

using engine::Rect;
using engine::TextAnchor;
using sdltest::PngImage;

/// Where a shot differs from its black background, within a screen rectangle.
struct Ink {
    // Zero means no ink was found, and the bounds below then hold no position.
    int count = 0;
    // The extreme starting values let the first inked pixel set all four bounds. Both ends are
    // inclusive.
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;

    // Adds one because the bounds are inclusive: 10 to 12 is three pixels wide. The check on count
    // also avoids subtracting the extreme starting values, which would overflow an int.
    int Width() const { return count ? maxX - minX + 1 : 0; }
    int Height() const { return count ? maxY - minY + 1 : 0; }
    // Keeps half pixels: bounds 10 and 13 give 11.5. It is meaningful just when there is ink, so
    // callers assert on count first.
    float CentreX() const { return (static_cast<float>(minX) + static_cast<float>(maxX)) / 2; }
    float CentreY() const { return (static_cast<float>(minY) + static_cast<float>(maxY)) / 2; }
};

// Scans from x0, y0 up to but not including x1, y1, clamped to the shot, so a rectangle that
// reaches past the picture is harmless.
Ink InkIn(const PngImage& shot, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = std::max(0, y0); y < std::min(y1, shot.Height()); ++y) {
        for (int x = std::max(0, x0); x < std::min(x1, shot.Width()); ++x) {
            const auto p = shot.At(x, y);
            // Skips pixels averaging below 64 per channel, which leaves out the faintest rims of
            // smoothed glyphs. Grey 63 sums to 189 and is skipped; grey 64 sums to 192 and counts.
            if (p.r + p.g + p.b < 3 * 64) continue;
            ++ink.count;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    }
    return ink;
}

Ink InkAll(const PngImage& shot) {
    return InkIn(shot, 0, 0, shot.Width(), shot.Height());
}

/// Screen pixels of a rectangle in reference pixels (the window is half the reference size).
struct Box {
    // The far edges are exclusive, as InkIn expects. The rectangle {40, 760, 1000, 400} becomes x
    // 20 to 520 and y 380 to 580.
    int x0, y0, x1, y1;
    explicit Box(Rect r)
        : x0(static_cast<int>(r.x / 2)),
          y0(static_cast<int>(r.y / 2)),
          x1(static_cast<int>(r.xMax() / 2)),
          y1(static_cast<int>(r.yMax() / 2)) {}
};

class SdlTextTest : public sdltest::SdlTest {
protected:
    // Measuring ink relies on a black background: with a bright clear colour every pixel would
    // count.
    SdlTextTest() { Backend().SetClearColor(engine::Color::Black()); }
};

struct ScriptCase {
    const char* name;
    const char* text;
    /// The family a label asking for the default "Noto Sans" ends up drawn with.
    const char* family;
};

// GoogleTest finds this overload through the argument's namespace and prints the short name
// instead of the struct's raw contents.
void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter through WithParamInterface because the fixture already derives from the test
// base class; TestWithParam would bring in a second one.
class SdlTextScriptTest : public SdlTextTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(SdlTextScriptTest, RendersInkInsideItsRectWithAFamilyThatHasTheGlyphs) {
    const ScriptCase& c = GetParam();
    engine::sdl::FontLocator fonts;
    // Fonts belong to the machine, so a missing family skips the case and does not count as a
    // failure.
    if (!fonts.Family(c.family, false)) GTEST_SKIP() << c.family << " is not installed";
    // Asks for the default family with text it may not cover. Latin and Cyrillic must stay with
    // it, while the other scripts must fall back to the family named in the case.
    const auto face = fonts.ForText("Noto Sans", false, c.text);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->family, c.family);

    const Rect rect{40, 760, 1000, 400};
    MakeText(MakeCanvas(), rect, c.text, 160);
    auto shot = Shot(std::string("script-") + c.name);
    ASSERT_TRUE(shot);
    const Box box(rect);
    const Ink inside = InkIn(*shot, box.x0, box.y0, box.x1, box.y1);
    // Loose lower limits: enough ink for a drawn word at 80 pixels, without tying the test to
    // exact glyph shapes.
    EXPECT_GT(inside.count, 400);
    EXPECT_GT(inside.Width(), 60);
    // The inside count is part of the total, so equal numbers mean that no ink lies beyond the
    // rectangle.
    EXPECT_EQ(InkAll(*shot).count, inside.count) << "ink outside the label's rectangle";
    EXPECT_EQ(logs.Count("[SDL] no installed font has every character"), 0);
}

// The lambda supplies the last part of each test's name. GoogleTest wants these unique and made of
// letters, digits or underscores, which is why they are the plain English script names.
INSTANTIATE_TEST_SUITE_P(Scripts, SdlTextScriptTest,
                         ::testing::Values(ScriptCase{"Latin", "Tessivo", "Noto Sans"},
                                           ScriptCase{"Cyrillic", "Привет", "Noto Sans"},
                                           ScriptCase{"Devanagari", "हिन्दी",
                                                      "Noto Sans Devanagari"},
                                           ScriptCase{"Arabic", "العربية", "Noto Sans Arabic"},
                                           ScriptCase{"Japanese", "日本語", "Noto Sans CJK JP"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SdlTextTest, MixedScriptsTakeEachPieceFromAFamilyThatHasIt) {
    engine::sdl::FontLocator fonts;
    for (const char* family :
         {"Noto Sans", "Noto Sans Devanagari", "Noto Sans Arabic", "Noto Sans CJK JP"}) {
        if (!fonts.Family(family, false)) GTEST_SKIP() << family << " is not installed";
    }
    // No installed font has all of these, so one font for the whole label would draw boxes.
    const std::string text = "Level 5: हिन्दी العربية 日本語";
    // Even though the requested family lacks some of the characters, it is still the one returned
    // for the whole text; the other pieces have to be found while drawing.
    ASSERT_EQ(fonts.ForText("Noto Sans", false, text)->family, "Noto Sans");
    // Drops whatever the lookups above logged, so the count at the end concerns the drawing alone.
    logs.Clear();
    MakeText(MakeCanvas(), {40, 760, 1000, 400}, text, 72);
    auto shot = Shot("mixed-scripts");
    ASSERT_TRUE(shot);
    EXPECT_GT(InkAll(*shot).Width(), 300);
    EXPECT_EQ(logs.Count("[SDL] no installed font has every character"), 0);
}

/// The column holding the longest unbroken vertical stroke of ink.
int TallestStrokeColumn(const PngImage& shot, const Ink& within) {
    // Stays -1 when there is no ink, since the loop's bounds are then reversed and it never runs.
    // The strict comparison below gives ties to the leftmost column.
    int best = -1, bestRun = 0;
    for (int x = within.minX; x <= within.maxX; ++x) {
        int run = 0;
        for (int y = within.minY; y <= within.maxY; ++y) {
            const auto p = shot.At(x, y);
            // Uses the same threshold as InkIn and starts again at each gap, so a column with runs
            // of 12 and 5 pixels scores 12, not 17.
            run = p.r + p.g + p.b >= 3 * 64 ? run + 1 : 0;
            if (run > bestRun) {
                bestRun = run;
                best = x;
            }
        }
    }
    return best;
}

// The word starts with alef and lam, its only tall upright strokes: drawn
// right to left they stand at its right end, drawn left to right at its left.
TEST_F(SdlTextTest, TheBackendSaysItShapesComplexScripts) {
    // Text is handed over as written (no Hindi corrector) only because of this.
    EXPECT_TRUE(Backend().ShapesComplexScripts());
}

TEST_F(SdlTextTest, ArabicIsDrawnRightToLeft) {
    engine::sdl::FontLocator fonts;
    if (!fonts.Family("Noto Sans Arabic", false))
        GTEST_SKIP() << "Noto Sans Arabic is not installed";
    MakeText(MakeCanvas(), {40, 760, 1000, 400}, "العربية", 200);
    auto shot = Shot("arabic-direction");
    ASSERT_TRUE(shot);
    const Ink word = InkAll(*shot);
    ASSERT_GT(word.count, 0);
    // The tall strokes must stand in the right quarter of the word. For ink from x 100 to 299 the
    // centre is 199.5 and the column has to lie beyond 249.5.
    EXPECT_GT(static_cast<float>(TallestStrokeColumn(*shot, word)),
              word.CentreX() + word.Width() / 4.0f);
}

TEST_F(SdlTextTest, AlignmentPlacesTheBlockInTheMatchingPartOfTheRect) {
    struct Case {
        TextAnchor anchor;
        int column, row;  // thirds of the rectangle, 0..2
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0},   {TextAnchor::UpperCenter, 1, 0},
        {TextAnchor::MiddleRight, 2, 1}, {TextAnchor::MiddleCenter, 1, 1},
        {TextAnchor::LowerLeft, 0, 2},   {TextAnchor::LowerRight, 2, 2},
    };
    const Rect rect{140, 560, 800, 800};
    // One label serves all the cases, so each shot must also pick up an alignment changed after an
    // earlier draw.
    engine::Text* label = MakeText(MakeCanvas(), rect, "Ab", 100);
    const Box box(rect);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        label->alignment = c.anchor;
        auto shot = Shot("align");
        ASSERT_TRUE(shot);
        const Ink ink = InkAll(*shot);
        ASSERT_GT(ink.count, 0);
        // The rectangle is square, so one third, about 133 pixels, serves both axes. An ink centre
        // 380 pixels from the left edge gives 2.85, which truncates to column 2.
        const float third = static_cast<float>(box.x1 - box.x0) / 3;
        EXPECT_EQ(static_cast<int>((ink.CentreX() - static_cast<float>(box.x0)) / third), c.column);
        EXPECT_EQ(static_cast<int>((ink.CentreY() - static_cast<float>(box.y0)) / third), c.row);
    }
}

TEST_F(SdlTextTest, WrapBreaksIntoLinesAndBestFitShrinksIntoTheRect) {
    const Rect rect{340, 760, 400, 200};
    engine::Text* label = MakeText(MakeCanvas(), rect, "one two three four five", 80);
    const Box box(rect);
    // The two within flags state what must happen, overflow included: a case that should spill out
    // of the rectangle fails if its ink stays inside.
    struct Case {
        const char* what;
        bool wrap, bestFit;
        bool withinWidth, withinHeight;
        int minLines;
    } cases[] = {
        {"one overflowing line", false, false, false, true, 1},
        {"wrapped lines overflow the height", true, false, true, false, 3},
        {"best fit on one line", false, true, true, true, 1},
        {"best fit, wrapped", true, true, true, true, 2},
    };
    // Multiplies before dividing: 40 * 13 / 10 is 52, whereas 13 / 10 alone would be cut to 1.
    const int lineHeight = 40 * 13 / 10;  // about one line of an 80-unit font at scale 0.5
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The label is shared, so each case sets all of these again and nothing carries over from
        // the previous one.
        label->wrap = c.wrap;
        label->bestFit = c.bestFit;
        label->minSize = 10;
        auto shot = Shot("wrap");
        ASSERT_TRUE(shot);
        const Ink ink = InkAll(*shot);
        ASSERT_GT(ink.count, 0);
        EXPECT_EQ(ink.minX >= box.x0 && ink.maxX < box.x1, c.withinWidth)
            << ink.minX << ".." << ink.maxX;
        EXPECT_EQ(ink.minY >= box.y0 && ink.maxY < box.y1, c.withinHeight)
            << ink.minY << ".." << ink.maxY;
        // Best fit picks its own font size, so line height is known just for the other cases.
        // Three wrapped lines need at least 52 * 2 + 20 = 124 pixels, more than the 100-pixel
        // height of the rectangle.
        if (!c.bestFit) {
            EXPECT_GE(ink.Height(), lineHeight * (c.minLines - 1) + 20);
        }
    }
}

TEST_F(SdlTextTest, RotatedLabelRunsAlongItsRotation) {
    engine::Node* canvas = MakeCanvas();
    engine::Node* n = engine::Node::Create("Label", canvas);
    n->transform.SetSizeDelta({900, 200});
    n->transform.SetLocalRotation(90);
    auto* label = n->AddComponent<engine::Text>();
    label->text = "Tessivo";
    label->fontSize = 120;
    auto shot = Shot("rotated-text");
    ASSERT_TRUE(shot);
    const Ink ink = InkAll(*shot);
    ASSERT_GT(ink.count, 0);
    // An unrotated word is much wider than high, so a tall, narrow ink box shows that the glyphs
    // turned along with the line.
    EXPECT_GT(ink.Height(), 2 * ink.Width());
    // The tolerance leaves room for ink that is not symmetrical within its line.
    EXPECT_NEAR(ink.CentreX(), 270, 20);
    EXPECT_NEAR(ink.CentreY(), 480, 20);
}

TEST_F(SdlTextTest, ColourTintsTheWhiteGlyphs) {
    engine::Text* label = MakeText(MakeCanvas(), {40, 760, 1000, 400}, "HHHH", 300);
    label->color = {1, 0, 0, 1};
    auto shot = Shot("text-colour");
    ASSERT_TRUE(shot);
    int red = 0, other = 0;
    for (int y = 0; y < shot->Height(); ++y) {
        for (int x = 0; x < shot->Width(); ++x) {
            const auto p = shot->At(x, y);
            // Counts fully covered pixels, which must be pure red. A smoothed edge such as (128,
            // 0, 0) falls in neither count, while any trace of green or blue means that white
            // glyphs came through untinted.
            if (p.r == 255 && p.g == 0 && p.b == 0)
                ++red;
            else if (p.g > 0 || p.b > 0)
                ++other;
        }
    }
    EXPECT_GT(red, 500);
    EXPECT_EQ(other, 0);
}

}  // namespace
