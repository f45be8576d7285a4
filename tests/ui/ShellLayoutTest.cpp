// Where the shell's controls sit: button rows that swap sides in a
// right-to-left language, panels kept inside the display's safe area (on an
// upright screen and on a letterboxed landscape one) while the background and
// the dimming layers cover the whole window, the home screen's corner buttons
// apart, the gem balance clear of the game's scores, tips clear of the board
// and tray; and the texts of the daily reward, the theme list and the
// settings panel in every shipped language.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/UIExtentions.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Find.h"
#include "engine/scene/Node.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Screen.h"
#include "localization/LanguageChoice.h"
#include "localization/orvane/LocalizationExtentions.h"
#include "localization/orvane/LocalizationManager.h"
#include "support/GameFixture.h"
#include "ui/CanvasSafeAreaHandler.h"
#include "ui/FitToSafeArea.h"
#include "ui/RightToLeftRow.h"
#include "ui/SelectTheme.h"
#include "ui/SettingsScreen.h"
#include "ui/ThemeButton.h"
#include "ui/UIController.h"

namespace {

using engine::Camera;
using engine::Rect;
using engine::Screen;
using engine::Vector2;
using Orvane::Localization::LocalizationManager;

// A node's rectangle on the canvas in reference units, y down from the top.
Rect ReferenceRect(const engine::Node& node) {
    // The node's own rectangle has y pointing up, so its top left corner is (xMin, yMax). Taking
    // that corner first and (xMax, yMin) second gives a positive width and height once y points
    // down.
    const Rect local = node.transform.GetRect();
    const Vector2 a = Camera::ScreenToReferencePoint(
        Camera::WorldToScreenPoint(node.transform.TransformPoint({local.xMin(), local.yMax()})));
    const Vector2 b = Camera::ScreenToReferencePoint(
        Camera::WorldToScreenPoint(node.transform.TransformPoint({local.xMax(), local.yMin()})));
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one spanning 0
// to 10 and one starting at 10 are apart.
bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool Covers(const Rect& outer, const Rect& inner) {
    // Half a reference unit of slack on each side absorbs rounding from the conversions: an outer
    // edge at 0.4 still covers an inner one at 0, an edge at 0.6 does not.
    const float e = 0.5f;
    return outer.xMin() <= inner.xMin() + e && outer.yMin() <= inner.yMin() + e &&
           outer.xMax() >= inner.xMax() - e && outer.yMax() >= inner.yMax() - e;
}

std::string Describe(const Rect& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           " x " + std::to_string(r.height) + "]";
}

/// The whole window in reference units (wider or taller than the canvas when letterboxed).
Rect WindowRect() {
    // The result can start at negative coordinates. In a 1280 x 720 window the scale is 0.375 and
    // each side bar is 437.5 px wide, so the left edge lies at about -1167 and the width is about
    // 3413 units.
    const Vector2 a = Camera::ScreenToReferencePoint({0, 0});
    const Vector2 b = Camera::ScreenToReferencePoint(
        {static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

/// The part of the safe area that lies on the canvas, in reference units.
Rect SafeCanvasRect() {
    const Vector2 a =
        Camera::ScreenToReferencePoint({Screen::safeArea.xMin(), Screen::safeArea.yMin()});
    const Vector2 b =
        Camera::ScreenToReferencePoint({Screen::safeArea.xMax(), Screen::safeArea.yMax()});
    // Insets that end inside a letterbox bar convert to points off the canvas, so both corners are
    // clamped to it. At 1920 x 1080 a left inset of 200 px falls inside the 656.25 px bar, giving
    // about -811, which becomes 0.
    const Vector2 lo{std::max(a.x, 0.0f), std::max(a.y, 0.0f)};
    const Vector2 hi{std::min(b.x, Camera::referenceResolution.x),
                     std::min(b.y, Camera::referenceResolution.y)};
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Measurements are made in reference units, so the same expected numbers hold at any window size.
// The helpers that change the language, a panel or the window each end with a frame, so that the
// layout has caught up before a test measures it.
class ShellLayoutTest : public testsupport::GameTest {
protected:
    ~ShellLayoutTest() override {
        // Insets and window size are static and outlive the fixture. Without this reset a test
        // that resizes would change the layout that the next test starts from.
        Screen::safeAreaInsets = {};
        Screen::SetSize(1080, 1920);
    }
    // A node by its path from the canvas root, "/Canvas/...".
    engine::Node& Find(const std::string& path) {
        engine::Node* canvas = nullptr;
        engine::ForEachLoadedRoot([&](engine::Node* root) {
            if (root->name == "Canvas") canvas = root;
        });
        const std::string prefix = "/Canvas";
        // Drops the root's name and the slash after it, since the canvas searches relative to
        // itself: "/Canvas/GamePanel/TopBar" is looked up as "GamePanel/TopBar".
        engine::Node* n = canvas == nullptr ? nullptr
                          : path == prefix  ? canvas
                                            : canvas->Find(path.substr(prefix.size() + 1));
        // A wrong path is recorded as a failure and the canvas stands in for the node, so the test
        // runs on and may report further mismatches. The first "no node" message is the one to
        // read.
        if (!n) ADD_FAILURE() << "no node " << path;
        return n ? *n : *canvas;
    }
    // Picks the language by its code from the loaded list; a code that is not there leaves the old
    // language in place and fails the second assertion. These assertions leave only this helper,
    // so the calling test still continues after a failure.
    void UseLanguage(const std::string& code) {
        LocalizationManager* l = LocalizationManager::Instance();
        if (!l->hasInitialized) RunFor(0.2);  // the language list loads just after start
        for (const auto& lang : l->allLocalizedLanaguages)
            if (lang->languageCode == code) l->SetLocalizedLanguage(lang);
        ASSERT_TRUE(l->currentLanaguage);
        ASSERT_EQ(l->currentLanaguage->languageCode, code);
        Frame();
    }
    static std::string Tag(const std::string& tag) {
        // A missing tag yields a visible marker that names it, so a comparison with a label fails
        // with the tag in its message.
        return LocalizationManager::Instance()->GetTextWithTag(tag).value_or("<missing " + tag +
                                                                             ">");
    }
    std::string Label(const std::string& path) {
        auto* text = Find(path).GetComponent<engine::Text>();
        return text ? text->text : "<no text>";
    }
    void ShowScreen(const engine::Handle<engine::Node>& panel) {
        UIExtentions::Activate(panel.Get(), true);
        Frame();
    }
    // The insets are pixels of the new window, in the order left, top, right, bottom, so the same
    // notch needs half the number at half the size.
    void Resize(int w, int h, engine::ScreenInsets insets) {
        Screen::safeAreaInsets = insets;
        Screen::SetSize(w, h);
        Frame();
    }
};

TEST_F(ShellLayoutTest, ButtonRowsSwapSidesInRightToLeftLanguages) {
    UIController* ui = UIController::Instance();
    // The panels are opened before any language change and stay open through the loop, so their
    // rows have to react while they are active. A row that is hidden during the change has its own
    // test below.
    ShowScreen(ui->settingScreen);
    ShowScreen(ui->commonMessageScreen);
    ShowScreen(ui->dailyRewardScreen);
    struct Case {
        const char* path;
        float leftToRightX;
        /// Corner buttons keep their corner: the gem balance owns the other one.
        bool swaps = true;
    };
    const Case cases[] = {{"/Canvas/Settings/Window/HelpRow/Support", -205},
                          {"/Canvas/Settings/Window/HelpRow/Privacy", 205},
                          {"/Canvas/CommonMessageScreen/Window/Positive", -215},
                          {"/Canvas/CommonMessageScreen/Window/Negative", 215},
                          {"/Canvas/CommonMessageScreen/Window/Title", 0},
                          {"/Canvas/DailyRewardScreen/Window/Days/Day1", -345},
                          {"/Canvas/DailyRewardScreen/Window/Days/Day7", 230},
                          {"/Canvas/HomePanel/BtnClassic", -235},
                          {"/Canvas/HomePanel/BtnTimed", 235},
                          {"/Canvas/HomePanel/BtnBlast", -235},
                          {"/Canvas/HomePanel/BtnAdvanced", 235},
                          {"/Canvas/HomePanel/SoundButton", -250},
                          {"/Canvas/HomePanel/MusicButton", 250},
                          {"/Canvas/HomePanel/SettingsButton", 40, false},
                          {"/Canvas/HomePanel/ThemeButton", 200, false}};
    // Arabic comes twice, with a left-to-right language after each, so a swap that is not undone,
    // or that works only once, shows up as a wrong sign in a later pass.
    for (const char* code : {"EN", "AR", "FR", "AR", "EN"}) {
        UseLanguage(code);
        const bool rtl = std::string(code) == "AR";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(code) + " " + c.path);
            // In Arabic, Support moves from -205 to 205 and the title at 0 stays in the middle.
            // SettingsButton has swaps set to false and stays at 40 in every language.
            EXPECT_FLOAT_EQ(Find(c.path).transform.AnchoredPosition().x,
                            rtl && c.swaps ? -c.leftToRightX : c.leftToRightX);
        }
    }
}

TEST_F(ShellLayoutTest, ALanguageGivenAtStartUpMirrorsTheRowsAlreadyShown) {
    // The code has to be in place before the language list loads during the wait below. The home
    // rows are already on screen by then, so they must turn around without being shown again.
    Localization::LanguageOverride::code = "AR";
    LocalizationManager::Instance();
    RunFor(0.2);
    // The override is static, so it is cleared before the assertions, which could leave the test
    // early and pass the code on to later tests.
    Localization::LanguageOverride::code.clear();
    ASSERT_EQ(LocalizationManager::Instance()->currentLanaguage->languageCode, "AR");
    EXPECT_FLOAT_EQ(Find("/Canvas/HomePanel/BtnClassic").transform.AnchoredPosition().x, 235);
    EXPECT_FLOAT_EQ(Find("/Canvas/HomePanel/SoundButton").transform.AnchoredPosition().x, 250);
}

TEST_F(ShellLayoutTest, ARowShownLaterTakesTheCurrentDirection) {
    // The language changes while the settings panel is still closed, so its row has to pick up the
    // direction when it is activated.
    UseLanguage("AR");
    ShowScreen(UIController::Instance()->settingScreen);
    auto* row = Find("/Canvas/Settings/Window/HelpRow").GetComponent<RightToLeftRow>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->IsMirrored());
    EXPECT_GT(Find("/Canvas/Settings/Window/HelpRow/Support").transform.AnchoredPosition().x, 0);
}

TEST_F(ShellLayoutTest, SafeAreaAnchorsOnUprightAndLetterboxedScreens) {
    struct Case {
        const char* name;
        int w, h;
        engine::ScreenInsets insets;
        Vector2 min, max;
    };
    for (const Case& c : {
             // Anchors are fractions of the canvas with y measured up from the bottom. For the
             // notch, 96 of 1920 px at the top lowers the upper anchor to 0.95 and 48 px at the
             // bottom raises the lower one to 0.025. In landscape the canvas is 1080 * 1080 / 1920
             // = 607.5 px wide, which leaves bars of 656.25 px; an 800 px inset reaches 143.75 px
             // into the canvas, a left anchor of about 0.237.
             Case{"full", 1080, 1920, {}, {0, 0}, {1, 1}},
             Case{"notch", 1080, 1920, {0, 96, 0, 48}, {0, 0.025f}, {1, 0.95f}},
             Case{"half size", 540, 960, {0, 48, 0, 0}, {0, 0}, {1, 0.95f}},
             // The canvas is centred with bars at the sides: side insets inside the bars
             // change nothing; a top inset scales with the canvas.
             Case{"landscape", 1920, 1080, {200, 54, 200, 0}, {0, 0}, {1, 0.95f}},
             Case{"landscape deep inset",
                  1920,
                  1080,
                  {800, 0, 0, 0},
                  {(800 - 656.25f) / 607.5f, 0},
                  {1, 1}},
         }) {
        SCOPED_TRACE(c.name);
        Resize(c.w, c.h, c.insets);
        const auto [min, max] = FitToSafeArea::AnchorsOf(Screen::safeArea);
        EXPECT_NEAR(min.x, c.min.x, 1e-4);
        EXPECT_NEAR(min.y, c.min.y, 1e-4);
        EXPECT_NEAR(max.x, c.max.x, 1e-4);
        EXPECT_NEAR(max.y, c.max.y, 1e-4);
    }
}

TEST_F(ShellLayoutTest, HomeAndGamePanelsStayBelowANotchAndFollowItsChanges) {
    engine::Node& settings = Find("/Canvas/HomePanel/SettingsButton");
    EXPECT_NEAR(ReferenceRect(settings).yMin(), 40, 0.5);
    // At 1080 x 1920 a pixel is one reference unit, so the 120 px inset moves the button from 40
    // to 160.
    Resize(1080, 1920, {0, 120, 0, 0});
    EXPECT_NEAR(ReferenceRect(settings).yMin(), 160, 0.5);
    // The game panel first opens with the notch already there, and the notch goes away while the
    // panel is open, so both the first layout and a later update are checked.
    Start(GameMode::Mode_9X9);
    EXPECT_NEAR(ReferenceRect(Find("/Canvas/GamePanel/TopBar")).yMin(), 160, 0.5);
    Resize(1080, 1920, {});
    EXPECT_NEAR(ReferenceRect(Find("/Canvas/GamePanel/TopBar")).yMin(), 40, 0.5);
}

TEST_F(ShellLayoutTest, CanvasSafeAreaHandlerMovesEdgesOnlyUnderATopInset) {
    for (const float top : {0.0f, 80.0f}) {
        SCOPED_TRACE(top);
        Resize(1080, 1920, {0, top, 0, 0});
        engine::Node* panel = engine::Node::Create("Panel", &Find("/Canvas"));
        // The node stays inactive until the handler's offsets and the starting size are set, so
        // the handler already finds its values when it is activated.
        panel->SetActive(false);
        auto* handler = panel->AddComponent<CanvasSafeAreaHandler>();
        handler->offsetMin = {10, 20};
        handler->offsetMax = {110, 70};
        panel->transform.SetSizeDelta({50, 50});
        panel->SetActive(true);
        const bool moved = top > 0;
        // With an inset the offsets become the panel's edges: x from 10 to 110 gives a width of
        // 100 centred on 60, and y from 20 to 70 gives a height of 50 centred on 45. Without one
        // the panel keeps its size of 50 at the origin.
        EXPECT_EQ(panel->transform.SizeDelta().x, moved ? 100 : 50);
        EXPECT_EQ(panel->transform.SizeDelta().y, moved ? 50 : 50);
        EXPECT_EQ(panel->transform.AnchoredPosition().x, moved ? 60 : 0);
        EXPECT_EQ(panel->transform.AnchoredPosition().y, moved ? 45 : 0);
        engine::DestroyImmediate(panel);
        Frame();
    }
}

TEST_F(ShellLayoutTest, ALandscapeWindowCentresTheUprightCanvasAtFullHeight) {
    Resize(1280, 720, {});
    // The canvas takes the whole height, so its texts are as large as the window allows.
    EXPECT_FLOAT_EQ(Camera::CanvasScale(), 720.0f / 1920.0f);
    // Takes the reference rectangle back to window pixels, because the side margins checked here
    // include the bars outside the canvas.
    const auto screenRect = [&](const std::string& path) {
        const Rect r = ReferenceRect(Find(path));
        const Vector2 a = Camera::ReferenceToScreenPoint({r.xMin(), r.yMin()});
        const Vector2 b = Camera::ReferenceToScreenPoint({r.xMax(), r.yMax()});
        return Rect{a.x, a.y, b.x - a.x, b.y - a.y};
    };
    const Rect settings = screenRect("/Canvas/HomePanel/SettingsButton");
    const Rect balance = screenRect("/Canvas/CurrencyBalanceButton");
    // The canvas is 1080 * 0.375 = 405 px wide, so each bar is (1280 - 405) / 2 = 437.5 px. The
    // button's own margin adds 40 * 0.375 = 15 px, which puts its left edge at 452.5.
    const float bar = (1280 - 1080 * 720.0f / 1920.0f) / 2;
    EXPECT_NEAR(settings.xMin(), bar + 40 * Camera::CanvasScale(), 0.5);
    EXPECT_NEAR(1280 - balance.xMax(), settings.xMin(), 0.5) << "centred: equal side margins";
    EXPECT_NEAR(settings.yMin(), 40 * Camera::CanvasScale(), 0.5);
}

TEST_F(ShellLayoutTest, HomeCornerButtonsStayClearOfEachOtherAndOfTheGemBalance) {
    const Rect settings = ReferenceRect(Find("/Canvas/HomePanel/SettingsButton"));
    const Rect theme = ReferenceRect(Find("/Canvas/HomePanel/ThemeButton"));
    const Rect rate = ReferenceRect(Find("/Canvas/HomePanel/RateButton"));
    // The balance shows over the home screen with the theme list and the daily reward.
    const Rect balance = ReferenceRect(Find("/Canvas/CurrencyBalanceButton"));
    const Rect all[] = {settings, theme, rate, balance};
    for (std::size_t i = 0; i < std::size(all); ++i) {
        // Starting at i + 1 compares each pair once and never an item with itself, which would
        // overlap.
        for (std::size_t j = i + 1; j < std::size(all); ++j)
            EXPECT_FALSE(Overlap(all[i], all[j])) << "corner items " << i << " and " << j;
    }
    for (const Rect& r : all) {
        EXPECT_GE(r.xMin(), 0);
        EXPECT_LE(r.xMax(), 1080);
        EXPECT_GE(r.yMin(), 0);
    }
}

TEST_F(ShellLayoutTest, TheDailyRewardSpeaksTheChosenLanguage) {
    UIController* ui = UIController::Instance();
    RunFor(1.0);  // a fresh player's reward is due at start
    ASSERT_TRUE(ui->dailyRewardScreen->ActiveInHierarchy());
    const std::string window = "/Canvas/DailyRewardScreen/Window";
    // The order matters: the check after the loop reads the tag in the last language, so that
    // language must not be English.
    for (const char* code : {"AR", "DE", "EN", "ZH"}) {
        SCOPED_TRACE(code);
        UseLanguage(code);
        EXPECT_EQ(Label(window + "/Title"), Tag("txtDailyReward"));
        EXPECT_EQ(Label(window + "/Subtitle"), Tag("txtDailyRewardHint"));
        EXPECT_EQ(Label(window + "/Continue/Label"), Tag("txtContinue"));
        for (const int day : {1, 4, 7}) {
            const std::string n = std::to_string(day);
            // The expected text is the translated pattern filled with the day's number, so
            // languages may put the number anywhere in the phrase.
            EXPECT_EQ(
                Label(window + "/Days/Day" + n + "/DayText"),
                Orvane::Localization::LocalizationExtentions::FormatWith(Tag("txtDay"), n, ""));
        }
    }
    EXPECT_NE(Tag("txtDay"), "Day {0}") << "the last language was not English";
}

TEST_F(ShellLayoutTest, ThemeNamesShowTranslatedAndCapitalisedInEveryLanguage) {
    UIController* ui = UIController::Instance();
    ASSERT_TRUE(ui->selectThemeScreen);
    RunFor(0.2);
    auto* list = ui->selectThemeScreen->GetComponent<SelectTheme>();
    ASSERT_NE(list, nullptr);
    // The languages come from the loaded list, so a newly added one is covered without a change
    // here, and it fails if a theme's name lacks a translation.
    for (const auto& lang : LocalizationManager::Instance()->allLocalizedLanaguages) {
        SCOPED_TRACE(lang->languageCode);
        UseLanguage(lang->languageCode);
        // The list is opened after each language change and closed at the end of the pass, so
        // every language is seen on a fresh opening.
        ShowScreen(ui->selectThemeScreen);
        EXPECT_EQ(Label("/Canvas/SelectTheme/Title"), Tag("txtThemes"));
        EXPECT_EQ(Label("/Canvas/SelectTheme/Close/Label"), Tag("txtClose"));
        const std::vector<ThemeButton*> buttons = list->Buttons();
        ASSERT_GE(buttons.size(), 5u);
        for (ThemeButton* button : buttons) {
            SCOPED_TRACE(button->ThemeName());
            const auto text = LocalizationManager::Instance()->GetTextWithTag(
                ThemeButton::NameTag(button->ThemeName()));
            // Has to be an assertion that stops the test, because the next line dereferences the
            // optional.
            ASSERT_TRUE(text.has_value()) << "the theme's name has no translation";
            EXPECT_EQ(button->txtThemeName->text, *text);
            EXPECT_NE(button->txtThemeName->text, button->ThemeName()) << "raw content name shown";
        }
        UIExtentions::Deactivate(ui->selectThemeScreen.Get());
        Frame();
    }
    EXPECT_EQ(ThemeButton::NameTag("ocean"), "txtThemeOcean");
    // A name without a translation falls back to the raw name with its first letter in upper case.
    EXPECT_EQ(ThemeButton::DisplayName("no such theme"), "No such theme");
}

TEST_F(ShellLayoutTest, TheSettingsThemesRowShowsBetweenItsNeighboursAndOpensTheThemeList) {
    UIController* ui = UIController::Instance();
    RunFor(1.0);
    // The reward that is due at the start is closed first, so that it does not lie over the
    // settings or stay on the screen stack.
    UIExtentions::Deactivate(ui->dailyRewardScreen.Get());
    ShowScreen(ui->settingScreen);
    engine::Node& themes = Find("/Canvas/Settings/Window/Themes");
    ASSERT_TRUE(themes.ActiveInHierarchy());
    const Rect row = ReferenceRect(themes);
    const Rect window = ReferenceRect(Find("/Canvas/Settings/Window"));
    for (const char* neighbour : {"Language", "HelpRow", "Close", "Version"}) {
        SCOPED_TRACE(neighbour);
        EXPECT_FALSE(
            Overlap(row, ReferenceRect(Find(std::string("/Canvas/Settings/Window/") + neighbour))));
    }
    const Rect help = ReferenceRect(Find("/Canvas/Settings/Window/HelpRow"));
    // With y pointing down, a larger value is lower on the screen.
    EXPECT_GT(help.yMin(), row.yMax()) << "Support and Privacy sit below the Themes row";
    EXPECT_LE(ReferenceRect(Find("/Canvas/Settings/Window/Version")).yMax(), window.yMax());
    RunFor(0.3);  // the input gate opens again
    ui->settingScreen->GetComponent<SettingsScreen>()->OnThemeButtonPressed();
    Frame();
    EXPECT_TRUE(ui->selectThemeScreen->ActiveInHierarchy());
    EXPECT_EQ(ui->Peek(), ui->selectThemeScreen->name);
}

TEST_F(ShellLayoutTest, EverySettingsRowReadsInTheLanguagesDirection) {
    ShowScreen(UIController::Instance()->settingScreen);
    // Each row of the settings window: the names of its side-by-side children, left to right.
    const auto rows = [&] {
        // Rows keep the order of the window's children, which lets the English and Arabic results
        // be compared index by index. Within a row the names are sorted by the measured centre of
        // each child, not by child order, because mirroring moves positions.
        std::vector<std::pair<std::string, std::vector<std::string>>> out;
        for (const auto& row : Find("/Canvas/Settings/Window").Children()) {
            std::vector<std::pair<float, std::string>> across;
            for (const auto& child : row->Children())
                across.emplace_back(ReferenceRect(*child).center().x, child->name);
            // A row with a single child has no left and right to compare.
            if (across.size() < 2) continue;
            std::sort(across.begin(), across.end());
            std::vector<std::string> names;
            for (const auto& [x, name] : across) names.push_back(name);
            out.emplace_back(row->name, names);
        }
        return out;
    };
    UseLanguage("EN");
    const auto leftToRight = rows();
    ASSERT_GE(leftToRight.size(), 5u) << "the four switches and the help row";
    UseLanguage("AR");
    const auto rightToLeft = rows();
    ASSERT_EQ(rightToLeft.size(), leftToRight.size());
    for (std::size_t i = 0; i < leftToRight.size(); ++i) {
        SCOPED_TRACE(leftToRight[i].first);
        // Mirroring has to reverse the whole order: HelpRow has Support left of Privacy in
        // English, and in Arabic Support must come after Privacy.
        std::vector<std::string> mirrored = leftToRight[i].second;
        std::reverse(mirrored.begin(), mirrored.end());
        EXPECT_EQ(rightToLeft[i].second, mirrored) << "one rule for every row: mirrored";
    }
    UseLanguage("EN");
    EXPECT_EQ(rows(), leftToRight) << "back to left to right";
}

TEST_F(ShellLayoutTest, TheGemBalanceOfTheEndOfGamePanelsShowsAboveThemClearOfTheScores) {
    Start(GameMode::Mode_9X9);
    engine::Node& balance = Find("/Canvas/CurrencyBalanceButton");
    // Measured before any panel opens, as the place the balance has to return to after each one.
    const Rect home = ReferenceRect(balance);
    const Rect best = ReferenceRect(Find("/Canvas/GamePanel/TopBar/Best"));
    const Rect score = ReferenceRect(Find("/Canvas/GamePanel/TopBar/Score"));
    // The second panel opens only after the balance has gone back, so a place left over from the
    // first would show in its checks.
    for (const char* name : {"RescueGameScreen", "GameOverScreen"}) {
        SCOPED_TRACE(name);
        engine::Node& panel = Find(std::string("/Canvas/") + name);
        UIExtentions::Activate(&panel, true);
        RunFor(0.4);  // faded in
        const Rect shown = ReferenceRect(balance);
        EXPECT_FALSE(Overlap(shown, best)) << Describe(shown) << " covers the best score";
        EXPECT_FALSE(Overlap(shown, score)) << Describe(shown) << " covers the score";
        EXPECT_TRUE(Covers({0, 0, 1080, 1920}, shown));
        EXPECT_FALSE(
            Overlap(shown, ReferenceRect(Find(std::string("/Canvas/") + name + "/Window"))))
            << "the balance stays off the panel's own window";
        EXPECT_GT(balance.SiblingIndex(), panel.SiblingIndex())
            << "drawn above the panel's dimming, not under it";
        EXPECT_FLOAT_EQ(balance.GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
        UIExtentions::Deactivate(&panel);
        Frame();
        // The balance is hidden through its alpha, so its rectangle can still be measured below to
        // check that it went back.
        EXPECT_FLOAT_EQ(balance.GetComponent<engine::CanvasGroup>()->alpha, 0.0f)
            << "it leaves with the panel";
        const Rect back = ReferenceRect(balance);
        EXPECT_NEAR(back.x, home.x, 0.01);
        EXPECT_NEAR(back.y, home.y, 0.01);
        EXPECT_NEAR(back.width, home.width, 0.01);
        EXPECT_NEAR(back.height, home.height, 0.01);
    }
}

TEST_F(ShellLayoutTest, TipsInAGameCoverNeitherBoardNorTrayNorTimer) {
    UIController* ui = UIController::Instance();
    engine::Node& bubble = Find("/Canvas/TipView/Bubble");
    struct Case {
        const char* name;
        GameMode mode;
        engine::ScreenInsets insets;
        // What brings the tip up once the game runs. It is empty where starting the game is
        // enough, and the second time tip only needs five more seconds of play.
        std::function<void()> show;
    };
    const Case cases[] = {
        {"time tip", GameMode::Mode_8X8, {}, [] {}},
        {"time tip under a notch", GameMode::Mode_8X8, {0, 60, 0, 40}, [] {}},
        {"second time tip", GameMode::Mode_8X8, {}, [this] { RunFor(5.0); }},
        {"bomb tip", GameMode::Mode_9X9, {}, [ui] { ui->ShowBombPlaceTip(); }},
        {"rotate tip", GameMode::Mode_12X12, {0, 0, 0, 40}, [ui] { ui->ShowRotateTip(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys persist in the preferences across the cases of this loop. They are deleted so
        // that a tip shown in one case can appear again in the next.
        engine::PlayerPrefs::DeleteKey(UIController::kTimeTipKey);
        engine::PlayerPrefs::DeleteKey(UIController::kRotateTipKey);
        // The window is half the reference size, so an inset of 60 px takes 120 reference units
        // from the top.
        Resize(540, 960, c.insets);
        Start(c.mode);
        RunFor(0.5);
        c.show();
        Frame();
        ASSERT_TRUE(bubble.ActiveInHierarchy());
        const Rect tip = ReferenceRect(bubble);
        for (const char* part : {"Board", "Tray", "TimerBar", "TopBar"}) {
            engine::Node& node = Find(std::string("/Canvas/GamePanel/") + part);
            // Not every part is on screen in every mode, and a hidden one still has a rectangle
            // that the tip may cover.
            if (!node.ActiveInHierarchy()) continue;
            EXPECT_FALSE(Overlap(tip, ReferenceRect(node)))
                << "the tip " << Describe(tip) << " covers the " << part;
        }
        EXPECT_TRUE(Covers(SafeCanvasRect(), tip)) << Describe(tip) << " leaves the safe area";
        // The tip and the game screen are closed so that the next case starts its own mode and has
        // to bring up its own bubble.
        ui->HideTip();
        UIExtentions::Deactivate(ui->gameScreen.Get());
        Frame();
    }
}

TEST_F(ShellLayoutTest, TheBackgroundAndDimmingFillTheWindowWhilePanelsStayInTheSafeArea) {
    UIController* ui = UIController::Instance();
    struct Case {
        const char* name;
        int w, h;
        engine::ScreenInsets insets;
    };
    // A 540 px wide canvas is 960 px high, so the 1170 px windows are 210 px taller than it and
    // the background has to reach past the canvas. In landscape the 60 px side insets lie well
    // inside the 437.5 px bars.
    for (const Case& c : {Case{"upright with a notch", 540, 960, {0, 44, 0, 34}},
                          Case{"tall phone with a notch", 540, 1170, {0, 44, 0, 34}},
                          Case{"deep notch on a tall phone", 540, 1170, {0, 150, 0, 120}},
                          Case{"landscape", 1280, 720, {60, 0, 60, 0}}}) {
        SCOPED_TRACE(c.name);
        Resize(c.w, c.h, c.insets);
        UIExtentions::Activate(&Find("/Canvas/HomePanel"), false);  // home again after a game
        RunFor(0.1);
        // Measured anew in each pass, since the window's rectangle in reference units changes with
        // its shape.
        const Rect window = WindowRect();
        const Rect background = ReferenceRect(Find("/Canvas/Background"));
        EXPECT_TRUE(Covers(background, window))
            << Describe(background) << " leaves part of " << Describe(window) << " bare";
        EXPECT_TRUE(Covers(SafeCanvasRect(), ReferenceRect(Find("/Canvas/HomePanel"))))
            << Describe(ReferenceRect(Find("/Canvas/HomePanel"))) << " outside "
            << Describe(SafeCanvasRect());
        ShowScreen(ui->settingScreen);
        // The dimming layer belongs to the settings panel but has to reach past the safe area and
        // the canvas, or a bright strip would stay beside the popup.
        EXPECT_TRUE(Covers(ReferenceRect(Find("/Canvas/Settings/Dim")), window))
            << "a popup dims the whole window";
        UIExtentions::Deactivate(ui->settingScreen.Get());
        Start(GameMode::Mode_9X9);
        EXPECT_TRUE(Covers(SafeCanvasRect(), ReferenceRect(Find("/Canvas/GamePanel"))));
        // Closing the game screen lets the next pass bring the home panel back and measure it
        // alone.
        UIExtentions::Deactivate(ui->gameScreen.Get());
        Frame();
    }
}

}  // namespace
