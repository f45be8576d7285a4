#pragma once
// Painting elements made at run time with a theme tag; does nothing unless
// themes are in use (the settings' useUIThemes).

#include <string_view>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace ThemeManagerExtentions {
void SetColorWithThemeId(engine::Image& image, std::string_view tag);
void SetColorWithThemeId(engine::Text& text, std::string_view tag);
void SetSpriteWithThemeId(engine::Image& image, std::string_view tag);
}  // namespace ThemeManagerExtentions
