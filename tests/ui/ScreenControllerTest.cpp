// The banner room of a screen: its content moves above a strip of the
// banner's height, in order and laid out as before inside the smaller area,
// and gets the whole screen back when ads are removed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "support/EngineFixture.h"
#include "ui/GameComponents.h"
#include "ui/ScreenController.h"

namespace {

using engine::Node;

// Builds a small canvas with one screen of four named children and puts the controller on that
// screen. The tests then set `bannerSize`, call the controller and read back the node tree and its
// sizes. The children exist before the controller does, so they are the content it has to move,
// and their order here is the order the tests expect afterwards.
class ScreenControllerTest : public testsupport::EngineTest {
protected:
    ScreenControllerTest() {
        RegisterGameComponents();
        Node* canvas = Node::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        screen = Node::Create("Screen", canvas);
        // Corner anchors with a zero size delta make the screen as large as its canvas, so the
        // heights checked below can be worked out from 1920.
        screen->transform.SetAnchors({0, 0}, {1, 1});
        screen->transform.SetSizeDelta({0, 0});
        for (const char* name : {"TopBar", "Board", "Tray", "Hint"}) Node::Create(name, screen);
        controller = screen->AddComponent<ScreenController>();
        controller->bannerPlacementColor = {0.1f, 0.2f, 0.3f, 1};
        Frame();
    }
    // The screen size is static and outlives the test, so a size set in a loop must not leak into
    // the next one.
    ~ScreenControllerTest() override { engine::Screen::SetSize(1080, 1920); }

    std::vector<std::string> Names(const Node* n) const {
        std::vector<std::string> out;
        for (const auto& c : n->Children()) out.push_back(c->name);
        return out;
    }
    float Height(const Node* n) const { return n->transform.Size().y; }

    Node* screen = nullptr;
    ScreenController* controller = nullptr;
};

TEST_F(ScreenControllerTest, ContentMovesAboveABannerStripOfTheBannerHeight) {
    struct Case {
        int screenW, screenH;
        float bannerSize, strip;
    };
    // Reference units: the banner's pixels over the canvas scale, plus the margin.
    for (const Case& c :
         {Case{1080, 1920, 0, 150}, Case{540, 960, 0, 280}, Case{1080, 1920, 90, 110}}) {
        SCOPED_TRACE(c.screenW);
        engine::Screen::SetSize(c.screenW, c.screenH);
        controller->bannerSize = c.bannerSize;
        // A `bannerSize` of 0 selects a default of 130 pixels. At scale 1 the strip is 130 + 20 =
        // 150 units, at half scale 130 / 0.5 + 20 = 280, and a set size of 90 gives 90 + 20 = 110.
        EXPECT_FLOAT_EQ(controller->BannerHeightInPixels(), c.bannerSize == 0 ? 130 : c.bannerSize);
        EXPECT_FLOAT_EQ(controller->PlacementHeight(), c.strip);
    }
    engine::Screen::SetSize(1080, 1920);
    controller->bannerSize = 0;
    controller->SetupScreenToShowBannerAds();
    controller->SetupScreenToShowBannerAds();  // a second call changes nothing
    ASSERT_EQ(Names(screen), (std::vector<std::string>{"screen_content", "ad_placement"}));
    const Node* content = screen->Find("screen_content");
    const Node* placement = controller->adPlacement.Get();
    ASSERT_EQ(placement, screen->Find("ad_placement"));
    EXPECT_EQ(Names(content), (std::vector<std::string>{"TopBar", "Board", "Tray", "Hint"}));
    EXPECT_FLOAT_EQ(Height(content), 1920 - 150);
    EXPECT_FLOAT_EQ(Height(placement), 150);
    // The rectangle is relative to the node's pivot, so adding the local position gives its bottom
    // edge in the screen's space. The screen reaches down to -960, and the content has to end 150
    // units above that.
    EXPECT_FLOAT_EQ(content->transform.GetRect().yMin() + content->transform.LocalPosition().y,
                    -960 + 150);
    EXPECT_FLOAT_EQ(placement->transform.LocalPosition().y, -960);
    const auto* image = placement->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->color, (engine::Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST_F(ScreenControllerTest, RemovingAdsGivesTheWholeScreenBack) {
    controller->SetupScreenToShowBannerAds();
    controller->OnAdsRemoved();
    Frame();
    // The wrapper stays after the strip is gone: the content is not handed back to the screen, the
    // wrapper only grows to the full 1920.
    EXPECT_EQ(Names(screen), std::vector<std::string>{"screen_content"});
    EXPECT_FALSE(controller->adPlacement);
    EXPECT_FLOAT_EQ(Height(screen->Find("screen_content")), 1920);
}

}  // namespace
