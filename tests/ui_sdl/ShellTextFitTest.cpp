// Every panel of the main scene, drawn by the SDL backend at a large text
// size in every shipped language: no label's text is wider or taller than
// its rectangle (a label that shrinks to fit may shrink, down to its minimum);
// and at the largest text size the home and settings screens' labels keep
// clear of their buttons' outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Find.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "localization/orvane/LocalizationManager.h"
#include "sdl/SdlFixture.h"
#include "ui/GameComponents.h"

namespace {

using engine::sdl::PixelRect;
using Orvane::Localization::LocalizationManager;

/// The shape our button sprites draw (400 x 140, a pill with ends of radius 65 and the
/// outline's inner edge 7 units in), stretched over a button of `w` x `h` pixels: true
/// when every corner of `box` (pixels relative to the button's top-left) keeps `margin`
/// pixels inside the outline.
bool InsideButtonOutline(const PixelRect& box, float w, float h, float margin) {
    const float sx = w / 400.0f, sy = h / 140.0f;
    const float left = 7 * sx + margin, right = w - 7 * sx - margin;
    const float top = 7 * sy + margin, bottom = h - 7 * sy - margin;
    const float rx = 58 * sx - margin, ry = 58 * sy - margin;
    if (rx <= 0 || ry <= 0) return false;
    for (const float x : {float(box.x), float(box.x + box.w)}) {
        for (const float y : {float(box.y), float(box.y + box.h)}) {
            if (x < left || x > right || y < top || y > bottom) return false;
            const float cx = std::clamp(x, left + rx, right - rx);
            const float cy = std::clamp(y, top + ry, bottom - ry);
            const float dx = (x - cx) / rx, dy = (y - cy) / ry;
            if (dx * dx + dy * dy > 1.0f) return false;
        }
    }
    return true;
}

/// The button a label is written on: the nearest of its parent and grandparent that
/// draws a button sprite.
const engine::Node* ButtonOf(const engine::Node& label) {
    const engine::Node* n = label.Parent();
    for (int up = 0; n && up < 2; ++up, n = n->Parent()) {
        const auto* image = n->GetComponent<engine::Image>();
        if (image && image->sprite.Path().find("sprites/ui/button_") == 0 &&
            image->sprite.Path().find("button_round") == std::string::npos)
            return n;
    }
    return nullptr;
}

PixelRect ScreenRect(const engine::Node& node) {
    const engine::Rect r = node.transform.GetRect();
    const engine::Vector2 a =
        engine::Camera::WorldToScreenPoint(node.transform.TransformPoint({r.xMin(), r.yMax()}));
    const engine::Vector2 b =
        engine::Camera::WorldToScreenPoint(node.transform.TransformPoint({r.xMax(), r.yMin()}));
    return {static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
            static_cast<int>(std::lround(b.x - a.x)), static_cast<int>(std::lround(b.y - a.y))};
}

std::string PathOf(const engine::Node& node) {
    std::string path;
    for (const engine::Node* n = &node; n; n = n->Parent()) path = "/" + n->name + path;
    return path;
}

class ShellTextFitTest : public sdltest::SdlTest {
protected:
    ShellTextFitTest() : SdlTest(sdltest::Headless(), TESSIVO_CONTENT_DIR) {
        RegisterGameComponents();
        EXPECT_TRUE(engine::SceneManager::LoadScene("Main"));
        LocalizationManager::Instance();  // made on first use, as the shell's screens do
        RunFor(1.0);  // the language list loads and the first launch's popup comes up
    }
    ~ShellTextFitTest() override { engine::DrawList::textScale = 1.0f; }

    void RunFor(double seconds) {
        const double end = engine::Time::unscaledTime + seconds - 1e-9;
        while (engine::Time::unscaledTime < end) Frame();
    }
    static engine::Node* Canvas() {
        engine::Node* canvas = nullptr;
        engine::ForEachLoadedRoot([&](engine::Node* root) {
            if (root->name == "Canvas") canvas = root;
        });
        return canvas;
    }
    /// Every clipped label under `panel` once it is drawn on top of the canvas; with
    /// `outlines`, also every label whose text comes closer to its button's outline than
    /// kOutlineMargin.
    std::vector<std::string> ClippedIn(engine::Node& panel, bool outlines = false) {
        const bool was = panel.ActiveSelf();
        panel.SetActive(true);
        RunFor(0.5);  // panels fade and slide in
        const std::string prefix = "/Canvas/" + panel.name + "/";
        std::vector<std::string> clipped;
        for (std::string& label : Backend().OverflowingTexts())
            if (label.starts_with(prefix)) clipped.push_back(std::move(label));
        if (outlines) {
            for (const auto& [node, text] : Backend().LabelBoxes()) {
                const engine::Node* button = node ? ButtonOf(*node) : nullptr;
                if (!button || !PathOf(*node).starts_with(prefix)) continue;
                const PixelRect b = ScreenRect(*button);
                const PixelRect inButton{text.x - b.x, text.y - b.y, text.w, text.h};
                if (!InsideButtonOutline(inButton, float(b.w), float(b.h), kOutlineMargin))
                    clipped.push_back(PathOf(*node) + " touches its button's outline");
            }
        }
        panel.SetActive(was);
        Frame();
        return clipped;
    }
    /// Pixels of the 540 x 960 window kept between a label's text and its button's outline.
    static constexpr float kOutlineMargin = 2.0f;
};

TEST_F(ShellTextFitTest, NoLabelOfAnyPanelClipsAtLargeTextInAnyLanguage) {
    engine::DrawList::textScale = 1.3f;
    LocalizationManager* languages = LocalizationManager::Instance();
    ASSERT_TRUE(languages->hasInitialized);
    ASSERT_EQ(languages->allLocalizedLanaguages.size(), 13u);
    engine::Node* canvas = Canvas();
    ASSERT_NE(canvas, nullptr);
    std::vector<engine::Node*> panels;
    for (const auto& child : canvas->Children()) panels.push_back(child.get());
    ASSERT_GE(panels.size(), 10u);
    for (const auto& language : languages->allLocalizedLanaguages) {
        SCOPED_TRACE(language->languageCode);
        languages->SetLocalizedLanguage(language);
        for (engine::Node* panel : panels) {
            for (const std::string& label : ClippedIn(*panel)) ADD_FAILURE() << "clipped " << label;
        }
    }
}

TEST_F(ShellTextFitTest, HomeAndSettingsLabelsKeepClearOfTheirOutlinesAtDoubleTextInAnyLanguage) {
    engine::DrawList::textScale = 2.0f;
    LocalizationManager* languages = LocalizationManager::Instance();
    ASSERT_TRUE(languages->hasInitialized);
    engine::Node* canvas = Canvas();
    ASSERT_NE(canvas, nullptr);
    engine::Node* home = canvas->Find("HomePanel");
    engine::Node* settings = canvas->Find("Settings");
    ASSERT_TRUE(home && settings);
    for (const auto& language : languages->allLocalizedLanaguages) {
        SCOPED_TRACE(language->languageCode);
        languages->SetLocalizedLanguage(language);
        for (engine::Node* panel : {home, settings}) {
            for (const std::string& label : ClippedIn(*panel, true)) ADD_FAILURE() << label;
        }
    }
}

TEST_F(ShellTextFitTest, ALabelTooLongForItsRectIsReported) {
    engine::Node* canvas = Canvas();
    ASSERT_NE(canvas, nullptr);
    engine::Node* panel = engine::Node::Create("Probe", canvas);
    engine::Node* label = engine::Node::Create("Label", panel);
    label->transform.SetSizeDelta({200, 60});
    auto* text = label->AddComponent<engine::Text>();
    text->text = "A label far too long for its box";
    text->fontSize = 40;
    text->wrap = false;
    const std::vector<std::string> clipped = ClippedIn(*panel);
    ASSERT_EQ(clipped.size(), 1u);
    EXPECT_EQ(clipped[0], "/Canvas/Probe/Label: A label far too long for its box");
    text->bestFit = true;
    text->minSize = 10;
    EXPECT_TRUE(ClippedIn(*panel).empty()) << "a label that shrinks to fit";
}

}  // namespace
