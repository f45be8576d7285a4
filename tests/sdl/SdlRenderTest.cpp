/*
 * Builds small canvases, renders them through the SDL backend without a display, and compares
 * chosen pixels of the resulting screenshot with expected colours. A typical test writes its
 * sprite files, sets the clear colour, makes a canvas and its images, then takes a shot and hands
 * it to the sample checks. Images are placed in reference units while samples are in screen
 * pixels, so at the starting window size a layout coordinate is halved before it is compared. The
 * tests about resizing, screenshots and broken sprites also check the screen state or the captured
 * log.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScreenFill.h"
#include "sdl/SdlFixture.h"

namespace {

using engine::Color;
using engine::Rect;
using sdltest::Rgba;

// Left half green, right half white: tint and orientation show at once.
constexpr char kHalvesSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <rect x="0" y="0" width="50" height="100" fill="#00ff00"/>
  <rect x="50" y="0" width="50" height="100" fill="#ffffff"/>
</svg>)";
// Gives only a viewBox, so the 2:1 shape comes from there. Plain white makes the tinted sprite
// show exactly the tint colour.
constexpr char kWideSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100">
  <rect width="200" height="100" fill="#ffffff"/>
</svg>)";

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// One pixel to check: x and y are pixels of the shot, not canvas units, and `what` labels the
// failure message.
struct Sample {
    const char* what;
    int x, y;
    Rgba expected;
};

// Uses EXPECT, so a wrong sample does not stop the ones after it and a single run shows the whole
// pattern of errors.
void ExpectSamples(const sdltest::PngImage& shot, std::initializer_list<Sample> samples) {
    for (const Sample& s : samples) {
        const Rgba got = shot.At(s.x, s.y);
        EXPECT_TRUE(sdltest::Near(got, s.expected))
            << s.what << " at (" << s.x << "," << s.y << "): " << sdltest::Describe(got)
            << ", expected " << sdltest::Describe(s.expected);
    }
}

class SdlRenderTest : public sdltest::SdlTest {};

TEST_F(SdlRenderTest, HeadlessBackendDrawsInSoftwareOnAnOffscreenWindowWithoutSound) {
    EXPECT_TRUE(Backend().IsHeadless());
    // The test body has drawn nothing yet, so this line has to come from the backend's start, with
    // the log capture already running by then.
    EXPECT_TRUE(logs.Contains("[SDL] headless window 540x960, renderer software"));
    EXPECT_EQ(engine::Screen::width, 540);
    EXPECT_EQ(engine::Screen::height, 960);
    EXPECT_EQ(engine::Screen::pixelDensity, 1.0f);
    EXPECT_EQ(engine::Screen::safeArea, (Rect{0, 0, 540, 960}));
}

// The window is half the reference size, so screen pixels are reference pixels / 2.
TEST_F(SdlRenderTest, ColouredAndSpriteImagesLandOnTheirPixelsTinted) {
    // Written before an image names it, so the file is there whenever the sprite gets loaded.
    WriteContent("sprites/halves.svg", kHalvesSvg);
    Backend().SetClearColor({0, 0, 1, 1});
    engine::Node* canvas = MakeCanvas();
    // Covers 50..250 by 50..150 on screen, which is why (52,52) must be red and (47,47) must still
    // show the clear colour.
    MakeImage(canvas, {100, 100, 400, 200}, {1, 0, 0, 1});
    MakeImage(canvas, {100, 600, 400, 400}, Color::White(), "sprites/halves.svg");
    // The tint multiplies each channel: red times green leaves black, red times white leaves red.
    // On screen the sprite spans x 290..490 and its halves meet at 390, so x 340 tests the green
    // half and x 440 the white one.
    MakeImage(canvas, {580, 600, 400, 400}, {1, 0, 0, 1}, "sprites/halves.svg");

    auto shot = Shot("images");
    // Has to be an ASSERT, because the lines below dereference the shot.
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 540);
    EXPECT_EQ(shot->Height(), 960);
    ExpectSamples(*shot, {
                             {"plain quad", 150, 100, kRed},
                             {"just inside the quad's corner", 52, 52, kRed},
                             {"just outside the quad's corner", 47, 47, kBlue},
                             {"canvas clear colour", 400, 100, kBlue},
                             {"sprite's left half", 100, 400, kGreen},
                             {"sprite's right half", 200, 400, kWhite},
                             {"red-tinted green half", 340, 400, kBlack},
                             {"red-tinted white half", 440, 400, kRed},
                         });
}

TEST_F(SdlRenderTest, ResizedWindowLetterboxesTheCanvasWithBlackBarsAndClipsToIt) {
    Backend().SetClearColor({0, 0, 1, 1});
    engine::Node* canvas = MakeCanvas();
    // As wide as the whole canvas, so on screen it runs from x 50 to 590. The samples at 53 and
    // 587 sit three pixels inside each end and catch a canvas that is off-centre or wrongly
    // scaled.
    MakeImage(canvas, {0, 0, 1080, 100}, {1, 0, 0, 1});
    // Reference x -300..300 becomes -150..150 at scale 0.5, and -100..200 once the 50-pixel bar is
    // added. Without clipping, the sample at x 25 would be green instead of black.
    MakeImage(canvas, {-300, 200, 600, 100}, {0, 1, 0, 1});  // hangs off the canvas's left edge
    // The resize comes after the canvas is built, so the existing layout has to adapt. The new
    // screen values are checked only after a frame has run.
    Backend().SetWindowSize(640, 960);
    Frame();
    EXPECT_EQ(engine::Screen::width, 640);
    EXPECT_EQ(engine::Screen::height, 960);
    EXPECT_EQ(engine::Screen::safeArea, (Rect{0, 0, 640, 960}));

    auto shot = Shot("letterbox");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 640);
    // Canvas scale 0.5: 540 pixels wide, centred, 50-pixel bars on each side.
    ExpectSamples(*shot, {
                             {"left bar", 20, 480, kBlack},
                             {"right bar", 620, 480, kBlack},
                             {"canvas", 320, 480, kBlue},
                             {"top strip starts at the canvas edge", 53, 25, kRed},
                             {"top strip ends at the canvas edge", 587, 25, kRed},
                             {"overhanging image clipped in the bar", 25, 125, kBlack},
                             {"overhanging image inside the canvas", 100, 125, kGreen},
                         });
}

TEST_F(SdlRenderTest, AScreenFillPaintsTheBarsWhileEverythingElseStaysClippedToTheCanvas) {
    Backend().SetClearColor({0, 0, 1, 1});
    engine::Node* canvas = MakeCanvas();
    // Made before the green image, which must show on top of it at (100,125). The rectangle itself
    // covers just the canvas; white in the bars can come only from the fill component.
    engine::Image* backdrop = MakeImage(canvas, {0, 0, 1080, 1920}, {1, 1, 1, 1});
    backdrop->GetNode()->AddComponent<engine::ScreenFill>();
    // Reaches into the left bar just as in the letterbox test. The sample at (25,125) has to be
    // the backdrop's white, which shows that the fill lifts the clipping for its own image and not
    // for its sibling.
    MakeImage(canvas, {-300, 200, 600, 100}, {0, 1, 0, 1});  // hangs off the canvas's left edge
    Backend().SetWindowSize(640, 960);
    Frame(2);
    auto shot = Shot("screen_fill");
    ASSERT_TRUE(shot);
    ExpectSamples(*shot, {
                             {"left bar under the fill", 20, 480, kWhite},
                             {"right bar under the fill", 620, 480, kWhite},
                             {"canvas under the fill", 320, 480, kWhite},
                             {"overhanging image clipped in the bar", 25, 125, kWhite},
                             {"overhanging image inside the canvas", 100, 125, kGreen},
                         });
    // With the backdrop inactive the bars must return to black and the canvas to the clear colour,
    // so the fill may leave nothing behind from earlier frames. Both samples at y 480 lie well
    // below the green image, which is still drawn.
    backdrop->GetNode()->SetActive(false);
    Frame();
    auto bare = Shot("screen_fill_gone");
    ASSERT_TRUE(bare);
    ExpectSamples(*bare, {{"bars black again", 20, 480, kBlack}, {"canvas", 320, 480, kBlue}});
}

TEST_F(SdlRenderTest, RotatedImageCoversADiamond) {
    Backend().SetClearColor({0, 0, 1, 1});
    engine::Node* canvas = MakeCanvas();
    engine::Node* n = engine::Node::Create("Diamond", canvas);
    // The size is 200 pixels square on screen. Unrotated it would cover 170..370 by 380..580, so
    // the two corner samples would be red and the four vertex samples blue. Rotated, a point 135
    // pixels from the centre along an axis is inside and one at 145 is outside.
    n->transform.SetSizeDelta({400, 400});
    n->transform.SetLocalRotation(45);
    n->AddComponent<engine::Image>()->color = {1, 0, 0, 1};

    auto shot = Shot("rotated");
    ASSERT_TRUE(shot);
    // Centre (270, 480); the square's half-diagonal is 100 * sqrt(2) = 141 pixels.
    ExpectSamples(*shot, {
                             {"centre", 270, 480, kRed},
                             {"near the top vertex", 270, 345, kRed},
                             {"near the right vertex", 405, 480, kRed},
                             {"near the bottom vertex", 270, 615, kRed},
                             {"near the left vertex", 135, 480, kRed},
                             {"past the top vertex", 270, 335, kBlue},
                             {"unrotated top-left corner", 180, 390, kBlue},
                             {"unrotated bottom-right corner", 360, 570, kBlue},
                         });
}

// Quarter turns and mirrors keep the sprite's rectangle upright on screen,
// the case where a renderer may take a shortcut that ignores the turn.
TEST_F(SdlRenderTest, TurnedAndMirroredSpritesKeepTheirOrientation) {
    WriteContent("sprites/halves.svg", kHalvesSvg);
    Backend().SetClearColor({0, 0, 1, 1});
    engine::Node* canvas = MakeCanvas();
    // The mirror acts before the turn, and a positive rotation turns counterclockwise on screen.
    // Upright, green is on the left; a quarter turn takes it to the bottom, (0,1). Mirrored, green
    // starts on the right, so the same turn takes it to the top, (0,-1).
    struct Case {
        const char* what;
        float rotation;
        engine::Vector2 scale;
        engine::Vector2 greenSide;  // unit step from the centre towards the green half, y down
    } cases[] = {
        {"upright", 0, {1, 1}, {-1, 0}},    {"quarter turn", 90, {1, 1}, {0, 1}},
        {"half turn", 180, {1, 1}, {1, 0}}, {"three quarter turn", 270, {1, 1}, {0, -1}},
        {"mirrored", 0, {-1, 1}, {1, 0}},   {"mirrored, quarter turn", 90, {-1, 1}, {0, -1}},
    };
    // Centres of a grid three wide, in reference units with y down; case 4 lands at (540,700).
    // Both loops use it, so sprites and samples cannot drift apart. The 240-unit sprites do not
    // overlap at steps of 340 and 400.
    const auto centreOf = [](int i) {
        return engine::Vector2{200.0f + 340.0f * static_cast<float>(i % 3),
                               300.0f + 400.0f * static_cast<float>(i / 3)};
    };
    int i = 0;
    for (const Case& c : cases) {
        engine::Node* n = MakeNode(canvas, c.what, {0, 0, 240, 240});
        // With the pivot in the middle, turning and mirroring leave the centre where it is, and
        // the sampling below relies on that.
        n->transform.SetPivot({0.5f, 0.5f});
        // Anchored positions count y upwards while the grid counts it downwards, hence the minus
        // sign.
        n->transform.SetAnchoredPosition({centreOf(i).x, -centreOf(i).y});
        n->transform.SetLocalRotation(c.rotation);
        n->transform.SetLocalScale(c.scale);
        auto* image = n->AddComponent<engine::Image>();
        image->sprite = engine::Resources::LoadSprite("sprites/halves.svg");
        ++i;
    }
    auto shot = Shot("turned-sprites");
    ASSERT_TRUE(shot);
    // Restarts the count so that each case is looked up in the cell where it was placed.
    i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Vector2 centre = centreOf(i++) / 2;  // screen pixels
        // The sprite is 120 pixels wide on screen, so 30 pixels from the centre is the middle of a
        // half. For the first case the centre is (100,150), with green read at (70,150) and white
        // at (130,150).
        const engine::Vector2 green = centre + c.greenSide * 30, white = centre - c.greenSide * 30;
        const Rgba g = shot->At(static_cast<int>(green.x), static_cast<int>(green.y));
        const Rgba w = shot->At(static_cast<int>(white.x), static_cast<int>(white.y));
        EXPECT_TRUE(sdltest::Near(g, kGreen)) << sdltest::Describe(g);
        EXPECT_TRUE(sdltest::Near(w, kWhite)) << sdltest::Describe(w);
    }
}

TEST_F(SdlRenderTest, CanvasGroupAlphaScalesColourOverBlack) {
    // Over black, a white image shows its effective alpha directly: 0.5 gives 128, and the group's
    // 0.5 times the colour's 0.5 gives 64.
    Backend().SetClearColor(Color::Black());
    engine::Node* canvas = MakeCanvas();
    engine::Node* half = MakeNode(canvas, "Half", {0, 0, 1080, 1920});
    half->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    MakeImage(half, {100, 100, 200, 200}, Color::White());
    MakeImage(half, {400, 100, 200, 200}, {1, 1, 1, 0.5f});
    engine::Node* ignored = MakeNode(canvas, "Ignored", {0, 0, 1080, 1920});
    auto* off = ignored->AddComponent<engine::CanvasGroup>();
    // Low enough to be unmistakable: if the disabled group still counted, the white image would
    // come out near 26 instead of 255.
    off->alpha = 0.1f;
    off->SetEnabled(false);
    MakeImage(ignored, {700, 100, 200, 200}, Color::White());

    auto shot = Shot("group-alpha");
    ASSERT_TRUE(shot);
    ExpectSamples(*shot, {
                             {"group at one half", 100, 100, {128, 128, 128, 255}},
                             {"group one half, colour one half", 250, 100, {64, 64, 64, 255}},
                             {"disabled group has no effect", 400, 100, kWhite},
                         });
}

TEST_F(SdlRenderTest, FillsAndPreservedAspectShowOnlyTheirPart) {
    WriteContent("sprites/wide.svg", kWideSvg);
    Backend().SetClearColor({0, 0, 1, 1});
    engine::Node* canvas = MakeCanvas();
    // The table fixes what the origin means for each method. Horizontal fills start at the left
    // for 0 and the right for 1, vertical ones at the bottom for 0 and the top for 1. Radial fills
    // start at the top for 0 and the right for 1 and run clockwise, so three quarters from the top
    // leaves the top-left quadrant empty. In the last case the amount is full, so only the kept
    // aspect leaves space: the sprite takes the middle half of the square's height.
    struct Case {
        const char* what;
        engine::FillMethod method;
        float amount;
        int origin;
        bool aspect;
        // Points as fractions of the cell, y down.
        engine::Vector2 filled, empty;
    } cases[] = {
        {"horizontal half from the left",
         engine::FillMethod::Horizontal,
         0.5f,
         0,
         false,
         {0.25f, 0.5f},
         {0.75f, 0.5f}},
        {"horizontal half from the right",
         engine::FillMethod::Horizontal,
         0.5f,
         1,
         false,
         {0.75f, 0.5f},
         {0.25f, 0.5f}},
        {"vertical half from the bottom",
         engine::FillMethod::Vertical,
         0.5f,
         0,
         false,
         {0.5f, 0.75f},
         {0.5f, 0.25f}},
        {"vertical quarter from the top",
         engine::FillMethod::Vertical,
         0.25f,
         1,
         false,
         {0.5f, 0.1f},
         {0.5f, 0.5f}},
        {"radial quarter from the top",
         engine::FillMethod::Radial360,
         0.25f,
         0,
         false,
         {0.75f, 0.25f},
         {0.25f, 0.25f}},
        {"radial three quarters",
         engine::FillMethod::Radial360,
         0.75f,
         0,
         false,
         {0.25f, 0.75f},
         {0.25f, 0.25f}},
        {"radial quarter from the right",
         engine::FillMethod::Radial360,
         0.25f,
         1,
         false,
         {0.75f, 0.75f},
         {0.75f, 0.25f}},
        {"2:1 sprite kept in a square",
         engine::FillMethod::Horizontal,
         1.0f,
         0,
         true,
         {0.5f, 0.5f},
         {0.5f, 0.1f}},
    };
    const float cell = 300;
    int i = 0;
    for (const Case& c : cases) {
        // Quads of 260 units in cells of 300, three to a row, so a gap separates neighbours. The
        // checking loop repeats this formula, and the two have to stay the same.
        const Rect r{60 + cell * static_cast<float>(i % 3), 60 + cell * static_cast<float>(i / 3),
                     cell - 40, cell - 40};
        engine::Image* image =
            MakeImage(canvas, r, {1, 0, 0, 1}, c.aspect ? "sprites/wide.svg" : "");
        image->fillMethod = c.method;
        image->fillAmount = c.amount;
        image->fillOrigin = c.origin;
        image->preserveAspect = c.aspect;
        ++i;
    }
    auto shot = Shot("fills");
    ASSERT_TRUE(shot);
    i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect r{60 + cell * static_cast<float>(i % 3), 60 + cell * static_cast<float>(i / 3),
                     cell - 40, cell - 40};
        // Turns a fraction of the quad into a screen pixel. In the first cell, (0.25, 0.5) is
        // reference point (125,190), which halves and truncates to pixel (62,95).
        auto at = [&](engine::Vector2 f) {
            return shot->At(static_cast<int>((r.x + f.x * r.width) / 2),
                            static_cast<int>((r.y + f.y * r.height) / 2));
        };
        // A red quad, or the white sprite tinted red.
        EXPECT_TRUE(sdltest::Near(at(c.filled), kRed))
            << "filled: " << sdltest::Describe(at(c.filled));
        EXPECT_TRUE(sdltest::Near(at(c.empty), kBlue))
            << "empty: " << sdltest::Describe(at(c.empty));
        ++i;
    }
}

TEST_F(SdlRenderTest, ScreenshotFailsWithALogLineWithoutAFrameOrAWritablePlace) {
    EXPECT_FALSE(Backend().Screenshot(TempPath() / "early.png"));
    EXPECT_TRUE(logs.Contains("[SDL] no frame to write"));

    // From here on there is a frame to write, so the next failure can only be about the path.
    Frame();
    // A plain file stands where the path needs a folder, so the folder cannot be created or
    // opened.
    WriteContent("not-a-folder", "x");
    EXPECT_FALSE(Backend().Screenshot(ContentDir() / "not-a-folder" / "shot.png"));
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "[SDL] cannot write screenshot"));
    // The test makes neither of these folders, so success requires Screenshot to create the
    // missing parents.
    EXPECT_TRUE(Backend().Screenshot(TempPath() / "deeper" / "folder" / "shot.png"));
}

TEST_F(SdlRenderTest, UnreadableSpriteIsReportedOnceAndSkipped) {
    WriteContent("sprites/broken.svg", "<svg this is not xml");
    Backend().SetClearColor({0, 0, 1, 1});
    engine::Node* canvas = MakeCanvas();
    // The red tint matters: if the backend fell back to a plain quad, the sample at (150,150)
    // would be red instead of the clear colour.
    MakeImage(canvas, {100, 100, 400, 400}, {1, 0, 0, 1}, "sprites/broken.svg");
    // Several frames run before the shot, so a sprite that was read again on each draw would log
    // its error more than once and fail the count below.
    Frame(3);
    auto shot = Shot("broken-sprite");
    ASSERT_TRUE(shot);
    ExpectSamples(*shot, {{"nothing drawn", 150, 150, kBlue}});
    EXPECT_EQ(logs.Count("[SDL] cannot read SVG"), 1);
}

}  // namespace
