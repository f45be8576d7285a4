/*
 * Picks one theme from the settings record at start-up and answers tag lookups from a copy of its
 * colours and sprites. Awake either runs Initialise, which settles the theme name and announces
 * it, or installs the fallback theme without an announcement. SetTheme later replaces the name and
 * the copy and stores the name before it raises the change event, so listeners already see the new
 * theme. In a lookup the first matching tag wins; a missing one yields white or an empty sprite.
 */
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
    // hasInitialised stays false on this path, so tag components leave their targets unpainted,
    // while direct lookups still work from the fallback theme.
    UseFallbackTheme();
}

void ThemeManager::Initialise() {
    if (hasInitialised) return;
    if (ZoltPrefs::HasKey(kCurrentThemeKey)) {
        currentThemeName = ZoltPrefs::GetString(kCurrentThemeKey, "").value_or("");
    } else {
        currentThemeName = DefaultThemeName();
        // An empty name is not stored, so the next start looks for a default again.
        if (!currentThemeName.empty()) ZoltPrefs::SetString(kCurrentThemeKey, currentThemeName);
    }
    if (!GetCurrentTheme()) {
        // The stored choice stays: a later content update may bring the theme back.
        const std::string fallback = FirstListedThemeName();
        const std::string shown = fallback.empty() ? kFallbackThemePath : fallback;
        if (currentThemeName.empty())
            engine::Log::Errorf("[ThemeManager] {} has no default theme number {}; showing '{}'",
                                kSettingsPath, uiThemeSettings->defaultTheme, shown);
        else
            engine::Log::Errorf("[ThemeManager] theme '{}' is not in {}; showing '{}'",
                                currentThemeName, kSettingsPath, shown);
        currentThemeName = fallback;
    }
    if (const ThemeConfig* config = GetCurrentTheme())
        currentUITheme = config->uiTheme;
    else
        UseFallbackTheme();
    // Must precede the event: ThemeTag::Repaint paints only when this flag is set, so its
    // subscribers would otherwise skip the announcement.
    hasInitialised = true;
    OnThemeInitializedEvent.Raise(currentThemeName);
}

std::string ThemeManager::DefaultThemeName() const {
    int count = 0;
    for (const auto& config : uiThemeSettings->allThemeConfigs) {
        // The counter moves only for listed themes with status 1. With defaultTheme 1 and listed
        // themes of status 1, 0, 1, the third is returned; a negative or too large index finds
        // none.
        if (config.IsListed() && config.defaultStatus == 1 &&
            count++ == uiThemeSettings->defaultTheme)
            return config.themeName;
    }
    return {};
}

std::string ThemeManager::FirstListedThemeName() const {
    for (const auto& config : uiThemeSettings->allThemeConfigs) {
        if (config.IsListed()) return config.themeName;
    }
    return {};
}

void ThemeManager::UseFallbackTheme() {
    if (auto fallback = engine::LoadRecord<UITheme>(kFallbackThemePath)) {
        engine::Log::Warningf("[ThemeManager] no usable theme in {}; using {}", kSettingsPath,
                              kFallbackThemePath);
        currentUITheme = *fallback;
    } else {
        engine::Log::Errorf(
            "[ThemeManager] no usable theme in {} and no {}: blocks have no sprites", kSettingsPath,
            kFallbackThemePath);
    }
}

// The pointer leads into allThemeConfigs, so it is valid only until that list is changed or
// replaced.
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

std::string ThemeManager::UnlockKey(std::string_view themeName) {
    return std::string(kUnlockKeyPrefix) + std::string(themeName);
}

bool ThemeManager::IsThemeUnlocked(std::string_view themeName) {
    return ZoltPrefs::GetInt(UnlockKey(themeName), 0) == 1;
}

// The insertion succeeds only for a new theme, kind and tag combination, so repeated lookups of
// the same missing tag log one error.
void ThemeManager::ReportMissing(std::string_view kind, std::string_view tag) {
    // Once per theme: another theme may lack other tags.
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
