#include "profile/ThemeManager.h"

#include "engine/assets/RecordLoader.h"
#include "engine/core/Log.h"
#include "persistence/ZoltPrefs.h"

void ThemeManager::Awake() {
    if (!uiThemeSettings)
        uiThemeSettings = engine::LoadRecord<UIThemeSettings>("data/UIThemeSettings.json");
    if (uiThemeSettings && uiThemeSettings->useUIThemes) {
        UIThemeEnabled = true;
        Initialise();
        return;
    }
    if (auto fallback = engine::LoadRecord<UITheme>("data/UIThemes/DefaultTheme.json"))
        currentUITheme = *fallback;
    else
        engine::Log::Error(
            "[ThemeManager] no theme settings and no default theme: blocks will have no sprites");
}

void ThemeManager::Initialise() {
    if (hasInitialised) return;
    if (ZoltPrefs::HasKey(kCurrentThemeKey)) {
        currentThemeName = ZoltPrefs::GetString(kCurrentThemeKey, "").value_or("");
    } else {
        int count = 0;
        for (const auto& config : uiThemeSettings->allThemeConfigs) {
            if (!config.IsListed() || config.defaultStatus != 1) continue;
            if (count++ == uiThemeSettings->defaultTheme) {
                currentThemeName = config.themeName;
                ZoltPrefs::SetString(kCurrentThemeKey, currentThemeName);
                break;
            }
        }
    }
    if (const ThemeConfig* config = GetCurrentTheme())
        currentUITheme = config->uiTheme;
    else
        engine::Log::Errorf("[ThemeManager] theme '{}' is not in the theme settings",
                            currentThemeName);
    hasInitialised = true;
    OnThemeInitializedEvent.Raise(currentThemeName);
}

const ThemeConfig* ThemeManager::GetCurrentTheme() const {
    if (!uiThemeSettings) return nullptr;
    for (const auto& config : uiThemeSettings->allThemeConfigs) {
        if (config.themeName == currentThemeName) return &config;
    }
    return nullptr;
}

void ThemeManager::SetTheme(const ThemeConfig& config) {
    currentThemeName = config.themeName;
    currentUITheme = config.uiTheme;
    ZoltPrefs::SetString(kCurrentThemeKey, currentThemeName);
    OnThemeChangedEvent.Raise(currentThemeName);
}

void ThemeManager::ReportMissing(std::string_view kind, std::string_view tag) {
    if (reported_.emplace(std::string(kind) + ":" + std::string(tag)).second)
        engine::Log::Errorf("[ThemeManager] theme '{}' has no {} tag \"{}\"", currentThemeName,
                            kind, tag);
}

engine::Color ThemeManager::GetThemeColorWithTag(std::string_view tag) {
    for (const auto& t : currentUITheme.colorTags) {
        if (t.tagName == tag) return t.tagColor;
    }
    ReportMissing("colour", tag);
    return engine::Color::White();
}

engine::Sprite ThemeManager::GetThemeSpriteWithTag(std::string_view tag) {
    for (const auto& t : currentUITheme.spriteTags) {
        if (t.tagName == tag) return t.tagSprite;
    }
    ReportMissing("sprite", tag);
    return {};
}

engine::Sprite ThemeManager::GetBlockSpriteWithTag(std::string_view tag) {
    return GetThemeSpriteWithTag(tag);
}
