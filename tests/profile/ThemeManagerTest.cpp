// The theme service with a stored theme that no longer exists and with theme
// lists that cannot be used: the board always gets a shipped theme's sprites,
// and a log line says what was wrong.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/time/Clock.h"
#include "profile/ThemeManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/GameComponents.h"

namespace {

struct ThemeCase {
    const char* name;
    std::optional<std::string> stored;        // the stored theme name, if any
    std::optional<std::string> settingsText;  // replaces data/UIThemeSettings.json
    const char* shown;                        // the theme in use
    const char* logged;                       // empty: no error expected
};

/// One run of the program on a copy of the content, with one stored theme name.
class ThemeRun {
public:
    explicit ThemeRun(const ThemeCase& c) {
        namespace fs = std::filesystem;
        fs::copy(TESSIVO_CONTENT_DIR, dir_.Path() / "content", fs::copy_options::recursive);
        if (c.settingsText)
            std::ofstream(dir_.Path() / "content" / ThemeManager::kSettingsPath, std::ios::trunc)
                << *c.settingsText;
        engine::AppConfig config;
        config.clock = std::make_unique<engine::SteppedClock>(1.0 / 60.0);
        config.backend = std::make_unique<engine::NullBackend>();
        config.dataDir = dir_.Path() / "data";
        config.cacheDir = dir_.Path() / "cache";
        config.contentDir = dir_.Path() / "content";
        app_ = std::make_unique<engine::Application>(std::move(config));
        RegisterGameComponents();
        if (c.stored) app_->Prefs().SetString(ThemeManager::kCurrentThemeKey, *c.stored);
    }
    engine::Application& App() { return *app_; }

private:
    testsupport::TempDir dir_;
    std::unique_ptr<engine::Application> app_;
};

TEST(ThemeManagerTest, AnUnusableThemeChoiceFallsBackToAShippedTheme) {
    const ThemeCase cases[] = {
        {"first start", std::nullopt, std::nullopt, "classic", ""},
        {"stored theme exists", "sunset", std::nullopt, "sunset", ""},
        {"stored theme unknown", "Neon", std::nullopt, "classic",
         "theme 'Neon' is not in data/UIThemeSettings.json; showing 'classic'"},
        {"theme list not JSON", "sunset", "[1, 2", "",
         "no usable theme in data/UIThemeSettings.json; using data/UIThemes/DefaultTheme.json"},
        {"theme list empty", "classic", R"({"useUIThemes": true, "allThemeConfigs": []})", "",
         "theme 'classic' is not in data/UIThemeSettings.json; showing "
         "'data/UIThemes/DefaultTheme.json'"},
        {"default index beyond the list", std::nullopt,
         R"({"defaultTheme": 99, "allThemeConfigs": [{"themeName": "only", "uiTheme":
            {"spriteTags": [{"tagName": "Red", "tagSprite": "sprites/themes/classic/block_Red.svg"}]}}]})",
         "only", "data/UIThemeSettings.json has no default theme number 99; showing 'only'"},
        {"first start: the second unlocked theme", std::nullopt,
         R"({"defaultTheme": 1, "allThemeConfigs": [
            {"themeName": "A", "defaultStatus": 1}, {"themeName": "B"},
            {"themeName": "C", "defaultStatus": 1, "uiTheme":
              {"spriteTags": [{"tagName": "Red", "tagSprite": "sprites/themes/classic/block_Red.svg"}]}}]})",
         "C", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThemeRun run(c);
        testsupport::LogCapture log;
        ThemeManager* themes = ThemeManager::Instance();
        ASSERT_NE(themes, nullptr);
        EXPECT_EQ(themes->GetCurrentThemeName(), c.shown);
        EXPECT_TRUE(themes->GetBlockSpriteWithTag("Red")) << "the board needs block sprites";
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged))
                << (log.Lines().empty() ? "(no log)" : log.Lines()[0].second);
        } else {
            EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "[ThemeManager]"));
        }
        // The player's choice stays stored (a later content update may bring it back);
        // on a first start only a real default is stored, never a fallback.
        const std::string stored = c.stored ? *c.stored : (*c.logged ? "" : std::string(c.shown));
        EXPECT_EQ(run.App().Prefs().GetString(ThemeManager::kCurrentThemeKey), stored);
    }
}

}  // namespace
