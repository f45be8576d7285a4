#pragma once
// The theme service: maps colour and sprite tags to the selected theme's
// colours and sprites. The board and the shapes ask it for block sprites;
// tag components repaint themselves when the theme changes. Themes bought
// with gems are marked unlocked in the preference store.

#include <optional>
#include <set>
#include <string>

#include "engine/core/Event.h"
#include "framework/Singleton.h"
#include "profile/ThemeTypes.h"

class ThemeManager : public StandardModule::Singleton<ThemeManager> {
public:
    std::string currentThemeName;
    std::optional<UIThemeSettings> uiThemeSettings;
    UITheme currentUITheme;
    bool hasInitialised = false;
    bool UIThemeEnabled = false;

    static inline engine::Event<std::string> OnThemeInitializedEvent;
    static inline engine::Event<std::string> OnThemeChangedEvent;

    static constexpr const char* kCurrentThemeKey = "currentThemeName";
    static constexpr const char* kUnlockKeyPrefix = "ThemeUnlockStatus_";
    static constexpr const char* kSettingsPath = "data/UIThemeSettings.json";
    /// Shipped with the content; used when the settings name no usable theme.
    static constexpr const char* kFallbackThemePath = "data/UIThemes/DefaultTheme.json";

    engine::Color GetThemeColorWithTag(std::string_view tag);
    engine::Sprite GetThemeSpriteWithTag(std::string_view tag);
    engine::Sprite GetBlockSpriteWithTag(std::string_view tag);
    void SetTheme(const ThemeConfig& config);
    const ThemeConfig* GetCurrentTheme() const;
    const std::string& GetCurrentThemeName() const { return currentThemeName; }

    static std::string UnlockKey(std::string_view themeName);
    /// Its unlock key is 1.
    static bool IsThemeUnlocked(std::string_view themeName);

protected:
    void Awake() override;

private:
    void Initialise();
    /// The settings' default theme (the defaultTheme-th unlocked one), or empty.
    std::string DefaultThemeName() const;
    /// Shown when the current name is not in the settings; empty when nothing is listed.
    std::string FirstListedThemeName() const;
    void UseFallbackTheme();
    void ReportMissing(std::string_view kind, std::string_view tag);
    std::set<std::string, std::less<>> reported_;
};
