// The theme service: the default-theme choice among the themes unlocked from
// the start, the stored theme across restarts and settings changes, themes
// switched off, and tag components that paint at start and repaint on a change.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/ImageColorTag.h"
#include "profile/ImageSpriteTag.h"
#include "profile/TextColorTag.h"
#include "profile/ThemeManager.h"
#include "profile/ThemeManagerExtentions.h"
#include "support/EngineFixture.h"
#include "ui/GameComponents.h"

namespace {

// Components of exactly 0 and 1 let the tests compare colours with ==, and none of the three
// equals the white an unpainted text has.
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kGreen{0, 1, 0, 1};
const engine::Color kBlue{0, 0, 1, 1};

// Gives a theme one colour tag, "Text", and one sprite tag, "Board". The colour differs per theme
// in these tests, so a single lookup tells which theme is in use.
ThemeConfig Config(std::string name, int defaultStatus, engine::Color text,
                   const char* sprite = "sprites/ui/white.svg") {
    ThemeConfig c;
    c.themeName = std::move(name);
    c.defaultStatus = defaultStatus;
    c.uiTheme.colorTags = {{"Text", text}};
    c.uiTheme.spriteTags = {{"Board", engine::Resources::LoadSprite(sprite)}};
    return c;
}

/// A (unlocked), B (locked), C (unlocked).
UIThemeSettings ABC(int defaultTheme) {
    // The locked theme stands between the unlocked ones, so an index into the whole list and an
    // index into the unlocked themes disagree from 1 onwards.
    UIThemeSettings s;
    s.defaultTheme = defaultTheme;
    s.allThemeConfigs = {Config("A", 1, kRed), Config("B", 0, kGreen, "sprites/ui/dim.svg"),
                         Config("C", 1, kBlue, "sprites/ui/dim.svg")};
    return s;
}

// Holds no theme service at first; a test creates it with Start() and the settings it needs.
class ThemeServiceTest : public testsupport::EngineTest {
protected:
    // Subscribing here, before any Start(), catches the event sent during initialisation. Both
    // callbacks append to one list, so the order between the two kinds of event can be checked as
    // well.
    ThemeServiceTest() {
        RegisterGameComponents();
        initialised = ThemeManager::OnThemeInitializedEvent.Subscribe(
            [this](const std::string& name) { events.push_back("initialised " + name); });
        changed = ThemeManager::OnThemeChangedEvent.Subscribe(
            [this](const std::string& name) { events.push_back("changed " + name); });
    }

    /// A theme component created with these settings, as the scene creates one.
    ThemeManager& Start(std::optional<UIThemeSettings> settings) {
        // The node is inactive while the component is added, so the settings are in place before
        // activation starts the service. On an active node it could start without them.
        engine::Node* node = engine::Node::Create("ThemeManager");
        node->SetActive(false);
        ThemeManager* theme = node->AddComponent<ThemeManager>();
        theme->uiThemeSettings = std::move(settings);
        node->SetActive(true);
        return *theme;
    }
    // The fallback text tells a missing key from a stored empty name.
    static std::string Stored() {
        return engine::PlayerPrefs::GetString(ThemeManager::kCurrentThemeKey, "<none>");
    }

    // Declared before the subscriptions: members are destroyed in reverse order, so the
    // subscriptions go before the list their callbacks write to.
    std::vector<std::string> events;
    engine::Event<std::string>::Subscription initialised, changed;
};

TEST_F(ThemeServiceTest, TheDefaultThemeCountsOnlyThemesUnlockedFromTheStart) {
    // Index 1 among the unlocked themes A and C is C; counted over all three it would be the
    // locked B.
    ThemeManager& theme = Start(ABC(1));
    EXPECT_EQ(theme.GetCurrentThemeName(), "C");
    EXPECT_EQ(Stored(), "C");
    EXPECT_EQ(theme.GetThemeColorWithTag("Text"), kBlue);
    EXPECT_TRUE(theme.hasInitialised);
    EXPECT_TRUE(theme.UIThemeEnabled);
    // The first choice is announced as initialised only, with no change event beside it.
    EXPECT_EQ(events, std::vector<std::string>{"initialised C"});
}

TEST_F(ThemeServiceTest, AStoredThemeSurvivesARestartWithAnotherDefaultTheme) {
    // With nothing stored, index 0 picks A and stores it. The second start has index 1, which
    // alone would give C, so getting A again shows that the stored name wins over the default.
    Start(ABC(0));
    ASSERT_EQ(Stored(), "A");
    Restart();
    ThemeManager& theme = Start(ABC(1));
    EXPECT_EQ(theme.GetCurrentThemeName(), "A");
    EXPECT_EQ(theme.GetThemeColorWithTag("Text"), kRed);
}

TEST_F(ThemeServiceTest, SetThemeStoresAndAnnouncesAndTagComponentsRepaint) {
    ThemeManager& theme = Start(ABC(0));
    engine::Node* node = engine::Node::Create("Label");
    auto* text = node->AddComponent<engine::Text>();
    auto* image = node->AddComponent<engine::Image>();
    // The tag names are assigned after AddComponent, so the node stays off until all three are
    // set; enabling it then paints with the right names.
    node->SetActive(false);
    node->AddComponent<TextColorTag>()->colorTag = "Text";
    node->AddComponent<ImageColorTag>()->colorTag = "Text";
    node->AddComponent<ImageSpriteTag>()->spriteTag = "Board";
    node->SetActive(true);
    EXPECT_EQ(text->color, kRed) << "painted when enabled";
    EXPECT_EQ(image->color, kRed);
    EXPECT_EQ(image->sprite.Path(), "sprites/ui/white.svg");

    // Index 2 is C, whose text colour and board sprite both differ from A's, so each of the three
    // tag components has something visible to change.
    theme.SetTheme(theme.uiThemeSettings->allThemeConfigs[2]);
    EXPECT_EQ(Stored(), "C");
    EXPECT_EQ(text->color, kBlue);
    EXPECT_EQ(image->color, kBlue);
    EXPECT_EQ(image->sprite.Path(), "sprites/ui/dim.svg");

    node->SetActive(false);
    theme.SetTheme(theme.uiThemeSettings->allThemeConfigs[0]);
    EXPECT_EQ(text->color, kBlue) << "a disabled tag does not listen";
    // The last change is announced even though the disabled tags did not react to it.
    EXPECT_EQ(events, (std::vector<std::string>{"initialised A", "changed C", "changed A"}));
}

TEST_F(ThemeServiceTest, ATagEnabledBeforeTheServicePaintsWhenItInitialises) {
    engine::Node* node = engine::Node::Create("Label");
    auto* text = node->AddComponent<engine::Text>();
    node->SetActive(false);
    node->AddComponent<TextColorTag>()->colorTag = "Text";
    // No service exists yet, so enabling the tag leaves the text white. The node is not touched
    // again: the blue below, C's colour, has to come from the service initialising.
    node->SetActive(true);
    EXPECT_EQ(text->color, engine::Color::White());
    Start(ABC(1));
    EXPECT_EQ(text->color, kBlue);
}

TEST_F(ThemeServiceTest, ThemesSwitchedOffUseTheDefaultThemeAndPaintNothingAtRunTime) {
    // Index 0 would pick and store A if themes were on. Here nothing is stored and the sprites
    // come from the shipped theme.
    UIThemeSettings off = ABC(0);
    off.useUIThemes = false;
    ThemeManager& theme = Start(off);
    EXPECT_FALSE(theme.UIThemeEnabled);
    EXPECT_FALSE(theme.currentUITheme.spriteTags.empty()) << "the shipped default theme";
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ThemeManager::kCurrentThemeKey));
    engine::Node* node = engine::Node::Create("Panel");
    auto* image = node->AddComponent<engine::Image>();
    // A colour set beforehand makes "not painted" checkable; the image has no sprite, so a painted
    // one would show as well.
    image->color = kGreen;
    ThemeManagerExtentions::SetColorWithThemeId(*image, "Text");
    ThemeManagerExtentions::SetSpriteWithThemeId(*image, "GridA");
    EXPECT_EQ(image->color, kGreen);
    EXPECT_FALSE(image->sprite);
}

TEST_F(ThemeServiceTest, AnUnknownTagIsReportedOncePerTheme) {
    ThemeManager& theme = Start(ABC(0));
    // Both lookups happen under the same theme, so the second must add no log line. An unknown tag
    // does not stop the caller.
    theme.GetThemeColorWithTag("Nope");
    theme.GetThemeColorWithTag("Nope");
    EXPECT_EQ(logs.Count("has no colour tag \"Nope\""), 1);
}

}  // namespace
