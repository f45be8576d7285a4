// Every panel of the main scene, drawn by the SDL backend at a large text
// size in every shipped language: no label's text is wider or taller than
// its rectangle (a label that shrinks to fit may shrink, down to its minimum).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Find.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "localization/orvane/LocalizationManager.h"
#include "sdl/SdlFixture.h"
#include "ui/GameComponents.h"

namespace {

using Orvane::Localization::LocalizationManager;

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
    /// Every clipped label under `panel` once it is drawn on top of the canvas.
    std::vector<std::string> ClippedIn(engine::Node& panel) {
        const bool was = panel.ActiveSelf();
        panel.SetActive(true);
        RunFor(0.5);  // panels fade and slide in
        const std::string prefix = "/Canvas/" + panel.name + "/";
        std::vector<std::string> clipped;
        for (std::string& label : Backend().OverflowingTexts())
            if (label.starts_with(prefix)) clipped.push_back(std::move(label));
        panel.SetActive(was);
        Frame();
        return clipped;
    }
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
