/*
 * Lets code that creates images and labels paint them from a theme tag in one call. The helpers go
 * through Enabled, which yields the theme service only when it exists and themes are switched on;
 * otherwise the element keeps its look.
 */
#include "profile/ThemeManagerExtentions.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/ThemeManager.h"

namespace ThemeManagerExtentions {
namespace {
ThemeManager* Enabled() {
    ThemeManager* theme = ThemeManager::Instance();
    return theme && theme->UIThemeEnabled ? theme : nullptr;
}
}  // namespace

void SetColorWithThemeId(engine::Image& image, std::string_view tag) {
    if (ThemeManager* theme = Enabled()) image.color = theme->GetThemeColorWithTag(tag);
}

void SetColorWithThemeId(engine::Text& text, std::string_view tag) {
    if (ThemeManager* theme = Enabled()) text.color = theme->GetThemeColorWithTag(tag);
}

void SetSpriteWithThemeId(engine::Image& image, std::string_view tag) {
    if (ThemeManager* theme = Enabled()) image.sprite = theme->GetThemeSpriteWithTag(tag);
}
}  // namespace ThemeManagerExtentions
