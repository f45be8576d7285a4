// Which drawing path each kind of graphic takes, and frames that show nothing
// new are not drawn while frames of a running tween are.

#include <gtest/gtest.h>

#include <vector>

#include "SdlFixture.h"
#include "engine/assets/Resources.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::sdl::DrawPathCounts;
using engine::sdl::Rgba;

// Draws small scenes through the headless SDL backend and checks how each frame was produced, not
// only how it looks. The tests step the application frame by frame and read the backend's
// counters: draw paths, rasters, rendered texts, turned fills and textures made. Where a counter
// runs on, a test first lets the scene settle, takes a baseline and compares the difference.
// Partial redraws are checked by drawing the same moment again in full and comparing the pixels.
constexpr char kSquareSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
  <rect width="10" height="10" fill="#ff8000"/>
</svg>)";

// Positions and sizes are in reference units, which the 540 by 960 window shows at half size: a
// 400-unit square covers 200 pixels.
class SdlFramePathTest : public sdltest::SdlTest {
protected:
    /// A solid backdrop over the canvas and `count` square sprites, `perRow` to a
    /// row, from `origin` `step` apart.
    std::vector<engine::Image*> BackdropAndSquares(engine::Node* canvas, int count, int perRow,
                                                   engine::Vector2 origin, engine::Vector2 step,
                                                   float side, engine::Color color) {
        // The file has to be there before MakeImage loads the sprite by its path.
        WriteContent("sprites/square.svg", kSquareSvg);
        MakeImage(canvas, {0, 0, 1080, 1920}, {0.3f, 0.3f, 0.5f, 1});
        std::vector<engine::Image*> squares;
        // Squares fill row by row, so perRow must not be zero. With 4 to a row, origin (40, 400)
        // and step (200, 200), square 6 is in column 2 of row 1, at (440, 600).
        for (int i = 0; i < count; ++i)
            squares.push_back(
                MakeImage(canvas,
                          {origin.x + static_cast<float>(i % perRow) * step.x,
                           origin.y + static_cast<float>(i / perRow) * step.y, side, side},
                          color, "sprites/square.svg"));
        // The backdrop is left out, so an index here is the square's own number.
        return squares;
    }

    /// The frame just drawn redrew only part of the screen, and is the same as drawn whole.
    void ExpectPartialAsWhole(const std::string& name) {
        // Shot steps the application once before capturing, so a running tween moves on by one
        // frame with each call.
        auto partial = Shot("partial-" + name);
        EXPECT_TRUE(Backend().LastFramePartial());
        // Render is called directly, not through Frame or Shot, because a step would advance the
        // tweens and the two pictures would show different moments.
        Backend().RedrawAll();
        ASSERT_TRUE(Backend().Render());
        EXPECT_FALSE(Backend().LastFramePartial());
        const auto file = TempPath() / ("whole-" + name + ".png");
        ASSERT_TRUE(Backend().Screenshot(file));
        auto whole = sdltest::PngImage::Load(file);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next step.
        ASSERT_TRUE(partial && whole);
        // Pixels must match exactly, with no tolerance. Counting them gives one failure with a
        // total instead of one for each pixel.
        int differing = 0;
        for (int y = 0; y < whole->Height(); ++y)
            for (int x = 0; x < whole->Width(); ++x)
                differing += partial->At(x, y) == whole->At(x, y) ? 0 : 1;
        EXPECT_EQ(differing, 0);
    }
};

TEST_F(SdlFramePathTest, UprightGraphicsTakeTheFastPathsAndOnlyTurnedOrCutOnesUseGeometry) {
    WriteContent("sprites/square.svg", kSquareSvg);
    engine::Node* canvas = MakeCanvas();
    // The expected counts are fills, copies and geometry, in that order. Scaling by 1.7 and 0.6
    // still allows a plain copy, but a quarter turn counts as geometry although its edges stay
    // upright, and so do a negative scale and a partial fill. For a label, the sprite and fill
    // fields are not used.
    struct Case {
        const char* what;
        bool sprite;
        float rotation;
        engine::Vector2 scale;
        float fill;
        engine::FillMethod method;
        bool text;
        DrawPathCounts expected;
    } cases[] = {
        {"solid colour", false, 0, {1, 1}, 1, engine::FillMethod::Horizontal, false, {1, 0, 0}},
        {"sprite", true, 0, {1, 1}, 1, engine::FillMethod::Horizontal, false, {0, 1, 0}},
        {"scaled sprite",
         true,
         0,
         {1.7f, 0.6f},
         1,
         engine::FillMethod::Horizontal,
         false,
         {0, 1, 0}},
        {"label", false, 0, {1, 1}, 1, engine::FillMethod::Horizontal, true, {0, 1, 0}},
        {"quarter-turned sprite",
         true,
         90,
         {1, 1},
         1,
         engine::FillMethod::Horizontal,
         false,
         {0, 0, 1}},
        {"turned solid colour",
         false,
         30,
         {1, 1},
         1,
         engine::FillMethod::Horizontal,
         false,
         {0, 0, 1}},
        {"mirrored sprite", true, 0, {-1, 1}, 1, engine::FillMethod::Horizontal, false, {0, 0, 1}},
        {"half bar", true, 0, {1, 1}, 0.5f, engine::FillMethod::Horizontal, false, {0, 0, 1}},
        {"half sweep", true, 0, {1, 1}, 0.5f, engine::FillMethod::Radial360, false, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Node* n = MakeNode(canvas, c.what, {300, 600, 300, 200});
        n->transform.SetPivot({0.5f, 0.5f});
        n->transform.SetLocalRotation(c.rotation);
        n->transform.SetLocalScale(c.scale);
        if (c.text) {
            auto* label = n->AddComponent<engine::Text>();
            label->text = "Tessivo";
            label->fontSize = 60;
        } else {
            auto* image = n->AddComponent<engine::Image>();
            image->color = {0.2f, 0.6f, 1, 1};
            if (c.sprite) image->sprite = engine::Resources::LoadSprite("sprites/square.svg");
            image->fillAmount = c.fill;
            image->fillMethod = c.method;
        }
        Frame();
        // The path counts speak for this case only if this frame was really drawn.
        ASSERT_TRUE(App().LastFrameDrawn());
        const DrawPathCounts& got = Backend().LastFramePaths();
        EXPECT_EQ(got, c.expected)
            << "fills " << got.fills << ", copies " << got.copies << ", geometry " << got.geometry;
        // Takes the graphic off the canvas, so the next frame's counts belong to the next case
        // alone.
        n->SetActive(false);
    }
}

TEST_F(SdlFramePathTest, AnIdleWindowDrawsNothingWhileATweenInFlightIsDrawnEveryFrame) {
    WriteContent("sprites/square.svg", kSquareSvg);
    engine::Node* canvas = MakeCanvas();
    engine::Image* image =
        MakeImage(canvas, {100, 100, 200, 200}, {1, 1, 1, 1}, "sprites/square.svg");
    Frame();
    EXPECT_TRUE(App().LastFrameDrawn()) << "the first frame is drawn";
    Frame();
    EXPECT_TRUE(App().LastFrameDrawn())
        << "the next one redraws the new square from a raster of its own size";
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_FALSE(App().LastFrameDrawn()) << "idle frame " << i;
    }
    // Half a second at 60 frames a second: every frame in between shows a new position.
    engine::Tweens::AnchorPosX(image->GetNode(), 700, 0.5f);
    // The square travels 600 units in 30 frames, on average 20 units or 10 pixels a frame, so each
    // frame has something new to show.
    int drawn = 0;
    for (int i = 0; i < 30; ++i) {
        Frame();
        drawn += App().LastFrameDrawn() ? 1 : 0;
    }
    EXPECT_EQ(drawn, 30);
    // These two frames go unchecked, as the end of the tween may still cause a redraw; idleness is
    // tested only after them.
    Frame(2);
    for (int i = 0; i < 10; ++i) {
        Frame();
        EXPECT_FALSE(App().LastFrameDrawn()) << "after the tween, frame " << i;
    }
    // The frame kept from the last drawing is still the one screenshots read.
    auto shot = Shot("after-tween");
    ASSERT_TRUE(shot);
    // Screenshot pixels are half the reference units: (400, 100) is (800, 200), inside the
    // square's final span of 700 to 900 across and 100 to 300 down. The colour is the SVG's
    // #ff8000.
    EXPECT_TRUE(sdltest::Near(shot->At(400, 100), {255, 128, 0, 255}))
        << sdltest::Describe(shot->At(400, 100));
    // This pixel is (200, 200) in reference units, the middle of the square's starting place.
    EXPECT_FALSE(sdltest::Near(shot->At(100, 100), {255, 128, 0, 255}))
        << "the square left its first place";
}

TEST_F(SdlFramePathTest, RedrawingOnlyWhatChangedGivesTheSameFrameAsRedrawingItAll) {
    WriteContent("sprites/square.svg", kSquareSvg);
    engine::Node* canvas = MakeCanvas();
    MakeImage(canvas, {0, 0, 1080, 1920}, {0.3f, 0.3f, 0.5f, 1});
    engine::Node* grid = MakeNode(canvas, "Grid", {40, 400, 1000, 1000});
    for (int i = 0; i < 16; ++i)
        MakeImage(grid,
                  {static_cast<float>(i % 4) * 250, static_cast<float>(i / 4) * 250, 240, 240},
                  {1, 1, 1, 0.8f}, "sprites/square.svg");
    // The moving square and the grid are translucent, so painting one twice, or not restoring what
    // lies beneath it, would change the blended colour and show in the comparison.
    engine::Image* moving =
        MakeImage(canvas, {100, 500, 200, 200}, {0.2f, 1, 0.4f, 0.7f}, "sprites/square.svg");
    engine::Node* turning = MakeNode(canvas, "Turning", {600, 800, 200, 200});
    turning->transform.SetPivot({0.5f, 0.5f});
    turning->AddComponent<engine::Image>()->color = {1, 0.4f, 0.1f, 0.9f};
    MakeText(canvas, {100, 200, 800, 120}, "Score 120", 80);
    Frame();
    engine::Tweens::AnchorPosX(moving->GetNode(), 800, 1.0f);
    engine::Tweens::Rotate(turning, 170, 1.0f);
    // Both tweens last 60 frames. The five comparisons step once each and so cover frames 26 to
    // 30, with both graphics still in motion.
    Frame(25);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        ExpectPartialAsWhole("step-" + std::to_string(i));
    }
}

TEST_F(SdlFramePathTest, GraphicsComingAndGoingRedrawOnlyWhereTheyWere) {
    engine::Node* canvas = MakeCanvas();
    // Squares of 240 units at a pitch of 200 overlap their neighbours by 40, so removing one
    // uncovers parts of others that must be repainted.
    const std::vector<engine::Image*> cells =
        BackdropAndSquares(canvas, 16, 4, {40, 400}, {200, 200}, 240, {1, 1, 1, 0.8f});
    MakeText(canvas, {100, 200, 800, 120}, "Score 120", 80);
    Frame();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        // One overlapping cell goes, and every other step one comes back.
        cells[static_cast<std::size_t>(i * 2)]->GetNode()->SetActive(false);
        // Step 1 hides cell 2 and brings back cell 0, step 3 hides 6 and brings back 4, step 5
        // hides 10 and brings back 8. Odd steps thus combine a removal and a return in one frame.
        if (i % 2) cells[static_cast<std::size_t>(i * 2 - 2)]->GetNode()->SetActive(true);
        Frame();
        ExpectPartialAsWhole("coming-" + std::to_string(i));
    }
}

TEST_F(SdlFramePathTest, ManyChangedCommandsStillRedrawOnlyWhereTheyChanged) {
    // Changes at both ends of a long list leave hundreds of commands between
    // them to match; the frame still redraws only the changed cells.
    engine::Node* canvas = MakeCanvas();
    const std::vector<engine::Image*> cells =
        BackdropAndSquares(canvas, 400, 20, {20, 300}, {52, 70}, 40, {1, 1, 1, 1});
    Frame(2);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        // The shade runs from 0.4 to 0.7, a new value each step, so the three recoloured cells
        // differ from the previous frame every time.
        const float shade = 0.4f + 0.1f * static_cast<float>(i);
        for (std::size_t at : {std::size_t{0}, std::size_t{133}, std::size_t{399}})
            cells[at]->color = {shade, 1, 1, 1};
        // Hiding cells 200 to 203 in turn also shortens the list, so the graphics after them no
        // longer have the position they had in the frame before.
        cells[static_cast<std::size_t>(200 + i)]->GetNode()->SetActive(false);
        Frame();
        ExpectPartialAsWhole("many-" + std::to_string(i));
    }
}

TEST_F(SdlFramePathTest, ALabelCountingUpAtASteadySizeIsRenderedOncePerText) {
    engine::Node* canvas = MakeCanvas();
    engine::Text* score = MakeText(canvas, {100, 200, 800, 160}, "0", 120);
    score->color = {1.0f, 0.8f, 0.3f, 1};
    // Lets the first "0" be rendered before the baseline is taken.
    Frame(3);
    const std::uint64_t before = Backend().TextsRendered();
    for (int value = 1; value <= 12; ++value) {
        // The texts run from "61" to "732" and never repeat, so each needs one rendering; the
        // second frame on each must add none.
        score->text = std::to_string(value * 61);
        Frame(2);
    }
    EXPECT_EQ(Backend().TextsRendered() - before, 12u)
        << "one rendering per number, at the label's own size";
}

TEST_F(SdlFramePathTest, SpritesShrinkingInStepShareOneRasterPerSizeStep) {
    engine::Node* canvas = MakeCanvas();
    const std::vector<engine::Image*> squares =
        BackdropAndSquares(canvas, 6, 3, {100, 300}, {420, 420}, 400, {1, 1, 1, 1});
    Frame(3);
    const std::uint64_t before = Backend().SpritesRasterised();
    // 200 to 50 pixels over 30 frames: a new size every frame, the same for all six.
    for (engine::Image* square : squares) engine::Tweens::Scale(square->GetNode(), 0.25f, 0.5f);
    // Four frames more than the tween's 30, so the raster for the final size is counted as well.
    Frame(34);
    // Two octaves of four steps make 8 rasters and the final size a ninth, so 11 leaves little
    // room. A raster for each new size would come to about 30.
    EXPECT_LE(Backend().SpritesRasterised() - before, 11u)
        << "two octaves of quarter-octave steps and the size they end at, not one raster a frame";
}

TEST_F(SdlFramePathTest, PiecesTurningInStepAreFilledOnceAFrameAndCopied) {
    engine::Node* canvas = MakeCanvas();
    const std::vector<engine::Image*> squares =
        BackdropAndSquares(canvas, 6, 3, {100, 300}, {330, 330}, 200, {1, 1, 1, 0.8f});
    Frame(3);
    for (engine::Image* square : squares) {
        engine::Tweens::Rotate(square->GetNode(), 60, 0.5f);
        engine::Tweens::Fade(square, 0.3f, 0.5f);
    }
    // The tweens' first frame stays outside the baseline, and the ten counted frames all lie
    // within their 30.
    Frame();
    const std::uint64_t before = Backend().TurnedFilled();
    Frame(10);
    EXPECT_EQ(Backend().TurnedFilled() - before, 10u)
        << "six squares at one angle and tint make one fill a frame, not six";
    // Only the filling is shared: each of the six squares is still drawn as geometry of its own.
    EXPECT_GT(Backend().LastFramePaths().geometry, 5);
    ExpectPartialAsWhole("turning-in-step");
}

TEST_F(SdlFramePathTest, TintedAndFadingSpritesMakeNoTintedTexture) {
    WriteContent("sprites/square.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
  <circle cx="5" cy="5" r="5" fill="#ff8000"/>
</svg>)");
    // With no backdrop in this scene, blended colours can be worked out against plain black.
    Backend().SetClearColor({0, 0, 0, 1});
    engine::Node* canvas = MakeCanvas();
    MakeImage(canvas, {100, 300, 300, 300}, {0.5f, 0.9f, 1, 0.75f}, "sprites/square.svg");
    engine::Image* fading =
        MakeImage(canvas, {500, 300, 300, 300}, {1, 1, 1, 1}, "sprites/square.svg");
    Frame(3);
    // TexturesMade is called without a backend object, so only the difference between two readings
    // is used.
    const auto made = engine::sdl::SdlBackend::TexturesMade;
    const std::uint64_t before = made();
    for (int i = 0; i < 10; ++i) {
        // An unchanged scene would not be drawn at all; forcing whole redraws puts the steady tint
        // to use in each of the ten frames.
        Backend().RedrawAll();
        Frame();
    }
    engine::Tweens::Fade(fading, 0.0f, 1.0f);
    // The fade takes 60 frames and Shot adds one of its own, so the first picture shows frame 21;
    // the next 60 frames run past the end.
    Frame(20);
    const auto halfway = Shot("fading");
    Frame(60);
    const auto faded = Shot("faded");
    EXPECT_EQ(made() - before, 0u)
        << "a steady tint and a fade modulate the raster's one texture, making no tinted copy";
    ASSERT_TRUE(halfway && faded);
    // Still drawn tinted: #ff8000 times (0.5, 0.9, 1) at three quarters over black.
    const Rgba steady = faded->At(125, 225);
    // Red is 255 × 0.5 × 0.75, about 96; green is 128 × 0.9 × 0.75, about 86; blue stays 0. The
    // sampled pixel is the circle's centre, away from its smoothed edge.
    EXPECT_TRUE(sdltest::Near(steady, {96, 86, 0, 255})) << sdltest::Describe(steady);
    const Rgba part = halfway->At(325, 225);
    // Red would be 255 before the fade and 0 after it. The wide bounds ask only for something in
    // between, not for an exact point on the tween's curve.
    EXPECT_GT(part.r, 40);
    EXPECT_LT(part.r, 215) << "partly faded: " << sdltest::Describe(part);
    EXPECT_TRUE(sdltest::Near(faded->At(325, 225), {0, 0, 0, 255}))
        << sdltest::Describe(faded->At(325, 225));
}

}  // namespace
