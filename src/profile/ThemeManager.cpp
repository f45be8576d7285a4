#include "profile/ThemeManager.h"

#include "engine/assets/RecordLoader.h"
#include "engine/core/Log.h"
#include "persistence/ZoltPrefs.h"

void ThemeManager::Awake() {
    if (!uiThemeSettings) uiThemeSettings = engine::LoadRecord<UIThemeSettings>(kSettingsPath);
    if (uiThemeSettings && uiThemeSettings->useUIThemes) {
        UIThemeEnabled = true;
        Initialise();
        return;
    }
    if (!uiThemeSettings)
        engine::Log::Errorf("[ThemeManager] {} is missing or broken: using the default theme",
                            kSettingsPath);
    UseFallbackTheme();
}

void ThemeManager::UseFallbackTheme() {
    if (auto fallback = engine::LoadRecord<UITheme>(kDefaultThemePath)) {
        currentUITheme = *fallback;
        return;
    }
    engine::Log::Errorf("[ThemeManager] {} is missing too: blocks will have no sprites",
                        kDefaultThemePath);
}

std::string ThemeManager::DefaultThemeName() const {
    int count = 0;
    const ThemeConfig* firstListed = nullptr;
    for (const auto& config : uiThemeSettings->allThemeConfigs) {
        if (!config.IsListed()) continue;
        if (!firstListed) firstListed = &config;
        if (config.defaultStatus != 1) continue;
        if (count++ == uiThemeSettings->defaultTheme) return config.themeName;
    }
    if (!firstListed) return {};
    engine::Log::Errorf(
        "[ThemeManager] {}: defaultTheme {} is not among the unlocked themes; using '{}'",
        kSettingsPath, uiThemeSettings->defaultTheme, firstListed->themeName);
    return firstListed->themeName;
}

void ThemeManager::Initialise() {
    if (hasInitialised) return;
    if (ZoltPrefs::HasKey(kCurrentThemeKey)) {
        currentThemeName = ZoltPrefs::GetString(kCurrentThemeKey, "").value_or("");
    } else {
        currentThemeName = DefaultThemeName();
        if (!currentThemeName.empty()) ZoltPrefs::SetString(kCurrentThemeKey, currentThemeName);
    }
    if (const ThemeConfig* config = GetCurrentTheme()) {
        currentUITheme = config->uiTheme;
    } else {
        const std::string stored = currentThemeName;
        currentThemeName = DefaultThemeName();
        engine::Log::Errorf("[ThemeManager] stored theme '{}' is not shipped; using '{}'", stored,
                            currentThemeName);
        if (const ThemeConfig* fallback = GetCurrentTheme())
            currentUITheme = fallback->uiTheme;
        else
            UseFallbackTheme();
    }
    hasInitialised = true;
    OnThemeInitializedEvent.Raise(currentThemeName);
}

const ThemeConfig* ThemeManager::FindTheme(std::string_view name) const {
    if (!uiThemeSettings || name.empty()) return nullptr;
    for (const auto& config : uiThemeSettings->allThemeConfigs) {
        if (config.IsListed() && config.themeName == name) return &config;
    }
    return nullptr;
}

const ThemeConfig* ThemeManager::GetCurrentTheme() const {
    return FindTheme(currentThemeName);
}

void ThemeManager::SetTheme(const ThemeConfig& config) {
    currentThemeName = config.themeName;
    currentUITheme = config.uiTheme;
    ZoltPrefs::SetString(kCurrentThemeKey, currentThemeName);
    OnThemeChangedEvent.Raise(currentThemeName);
}

std::string ThemeManager::UnlockKey(std::string_view themeName) {
    return std::string(kUnlockKeyPrefix) + std::string(themeName);
}

bool ThemeManager::IsThemeUnlocked(std::string_view themeName) {
    return ZoltPrefs::GetInt(UnlockKey(themeName), 0) == 1;
}

void ThemeManager::ReportMissing(std::string_view kind, std::string_view tag) {
    if (reported_.emplace(currentThemeName + ":" + std::string(kind) + ":" + std::string(tag))
            .second)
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
