#include "profile/ThemeTag.h"

#include "engine/scene/Find.h"
#include "profile/ThemeManager.h"

void ThemeTag::OnEnable() {
    initialised_ =
        ThemeManager::OnThemeInitializedEvent.Subscribe([this](const std::string&) { Repaint(); });
    changed_ =
        ThemeManager::OnThemeChangedEvent.Subscribe([this](const std::string&) { Repaint(); });
    Repaint();
}

void ThemeTag::OnDisable() {
    initialised_.Reset();
    changed_.Reset();
}

void ThemeTag::Repaint() {
    // The service announces its start while it is being created, before it is the instance.
    ThemeManager* theme = ThemeManager::ExistingInstance();
    if (!theme) theme = engine::FindObjectOfType<ThemeManager>();
    if (theme && theme->hasInitialised) Paint(*theme);
}
