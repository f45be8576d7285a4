#pragma once
// Theme content records: named colours and sprites per theme, and the list
// of themes with their unlock rules.

#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Math.h"
#include "engine/reflect/FieldVisitor.h"

struct ColorThemeTag {
    std::string tagName;
    engine::Color tagColor;
    void Reflect(engine::FieldVisitor& v) {
        v.Field("tagName", tagName);
        v.Field("tagColor", tagColor);
    }
};

struct SpriteThemeTag {
    std::string tagName;
    engine::Sprite tagSprite;
    void Reflect(engine::FieldVisitor& v) {
        v.Field("tagName", tagName);
        v.Field("tagSprite", tagSprite);
    }
};

struct UITheme {
    std::vector<ColorThemeTag> colorTags;
    std::vector<SpriteThemeTag> spriteTags;
    void Reflect(engine::FieldVisitor& v) {
        v.Field("colorTags", colorTags);
        v.Field("spriteTags", spriteTags);
    }
};

struct ThemeConfig {
    bool isEnabled = true;
    std::string themeName;
    engine::Sprite demoSprite;
    UITheme uiTheme;
    /// 1: unlocked from the start.
    int defaultStatus = 0;
    int unlockCost = 0;
    void Reflect(engine::FieldVisitor& v) {
        v.Field("isEnabled", isEnabled);
        v.Field("themeName", themeName);
        v.Field("demoSprite", demoSprite);
        v.Field("uiTheme", uiTheme);
        v.Field("defaultStatus", defaultStatus);
        v.Field("unlockCost", unlockCost);
    }
    /// Enabled, named and carrying a theme.
    bool IsListed() const { return isEnabled && !themeName.empty(); }
};

struct UIThemeSettings {
    bool useUIThemes = true;
    /// Index among the themes unlocked from the start.
    int defaultTheme = 0;
    std::vector<ThemeConfig> allThemeConfigs;
    void Reflect(engine::FieldVisitor& v) {
        v.Field("useUIThemes", useUIThemes);
        v.Field("defaultTheme", defaultTheme);
        v.Field("allThemeConfigs", allThemeConfigs);
    }
};
