// Screens that are not open yet are made ahead: their sprites by the raster
// worker, their labels a few a frame, so the frame that opens one rasterises
// and renders nothing. Counted, never timed.

#include <gtest/gtest.h>

#include <string>

#include "SdlFixture.h"

namespace {

// Builds a screen, keeps it closed while frames run, then opens it and checks that the backend's
// counters of sprites rasterised and texts rendered stand still. The fixture builds the inactive
// screen and runs the frames in which its graphics can be made. The first test takes its baselines
// after that preparation and before opening, so whatever opening costs shows as a difference. The
// second test skips the preparation and expects the raster count to rise, which proves that the
// counter can move.
constexpr char kBadgeSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
  <circle cx="5" cy="5" r="4" fill="#30a0ff"/>
</svg>)";
constexpr char kFrameSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10">
  <rect x="1" y="1" width="18" height="8" rx="2" fill="#ffffff" stroke="#000" stroke-width="1"/>
</svg>)";

class SdlAheadTest : public sdltest::SdlTest {
protected:
    // Keeps the nodes the cases alter or open; the badges and the other labels need no handle.
    struct Screen {
        engine::Node* root;
        engine::Image* frame;
        engine::Text* title;
    };

    /// A closed screen: a framed window, badges, labels, and a part that opens hidden.
    Screen MakeClosedScreen(engine::Node* canvas) {
        WriteContent("sprites/badge.svg", kBadgeSvg);
        WriteContent("sprites/frame.svg", kFrameSvg);
        engine::Node* root = MakeNode(canvas, "Screen", {0, 0, 1080, 1920});
        // Entries in braces are evaluated left to right, so the frame becomes an earlier child
        // than the title.
        Screen screen{root, MakeImage(root, {90, 300, 900, 450}, {1, 1, 1, 1}, "sprites/frame.svg"),
                      MakeText(root, {140, 340, 800, 120}, "Pick one", 90)};
        for (int i = 0; i < 3; ++i)
            MakeImage(root, {140.0f + 260.0f * i, 520, 180, 180}, {1, 1, 1, 1},
                      "sprites/badge.svg");
        MakeText(root, {140, 800, 800, 80}, "Close", 60);
        engine::Node* hidden = MakeNode(root, "Locked", {140, 900, 800, 200});
        // At 120 units this badge differs in size from the 180-unit ones above, so it checks more
        // than reuse of theirs.
        MakeImage(hidden, {0, 0, 120, 120}, {1, 1, 1, 1}, "sprites/badge.svg");
        MakeText(hidden, {140, 0, 600, 120}, "Locked", 60);
        // Hidden in its own right, so opening the root later still leaves this part closed for a
        // separate check.
        hidden->SetActive(false);
        root->SetActive(false);
        return screen;
    }

    /// Frames until the worker and the labels are done, however the worker is scheduled.
    void Prepare() {
        Frame(12);
        // Without this wait the counts would depend on how far the worker's thread had come after
        // twelve frames.
        Backend().FinishPrefetches();
        Frame(2);
    }
};

TEST_F(SdlAheadTest, OpeningAPreparedScreenRasterisesAndRendersNothing) {
    engine::Node* canvas = MakeCanvas();
    MakeImage(canvas, {0, 0, 1080, 1920}, {0.2f, 0.2f, 0.3f, 1});
    Screen screen = MakeClosedScreen(canvas);
    const struct {
        const char* name;
        void (*change)(Screen&);
    } cases[] = {
        {"as built", [](Screen&) {}},
        {"retitled and resized while closed",
         [](Screen& s) {
             s.title->text = "Pick another";
             s.frame->GetNode()->transform.SetSizeDelta({960, 480});
         }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        change(screen);
        Prepare();
        const std::uint64_t prefetched = Backend().SpritesPrefetched();
        const std::uint64_t rasterised = Backend().SpritesRasterised();
        const std::uint64_t rendered = Backend().TextsRendered();
        // Shows that the worker did make sprites; otherwise unchanged counts after opening could
        // just mean that nothing was drawn.
        EXPECT_GT(prefetched, 0u);

        screen.root->SetActive(true);
        Frame(3);
        EXPECT_EQ(Backend().SpritesRasterised(), rasterised);
        EXPECT_EQ(Backend().TextsRendered(), rendered);
        engine::Node* locked = screen.root->Find("Locked");
        ASSERT_NE(locked, nullptr);
        locked->SetActive(true);
        Frame(2);
        EXPECT_EQ(Backend().SpritesRasterised(), rasterised) << "its hidden part was made too";
        EXPECT_EQ(Backend().TextsRendered(), rendered);
        // Both levels are closed again so that the next case prepares a hidden part inside a
        // closed screen too.
        locked->SetActive(false);
        screen.root->SetActive(false);
    }
}

TEST_F(SdlAheadTest, AScreenOpenedUnpreparedIsRasterisedOnTheSpot) {
    engine::Node* canvas = MakeCanvas();
    Screen screen = MakeClosedScreen(canvas);
    screen.root->SetActive(true);
    // No frame has run since the screen was built, so nothing could be made ahead before this
    // baseline.
    const std::uint64_t rasterised = Backend().SpritesRasterised();
    Frame(3);
    EXPECT_GT(Backend().SpritesRasterised(), rasterised)
        << "the count the other test holds still does move when nothing was prepared";
}

}  // namespace
