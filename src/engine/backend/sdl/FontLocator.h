#pragma once
// Finds font files for labels through fontconfig. A label names a family
// ("Noto Sans", "DejaVu Sans") or a font file (a content path or an absolute
// path ending in .ttf, .otf or .ttc); an override, when set, replaces every
// label's choice. When the chosen face lacks characters of a text, a family
// that has them all is used instead: the Noto family of the text's script
// first, then any installed font.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdl {

struct FontFace {
    std::string file;
    /// Face index inside a font collection (.ttc).
    int index = 0;
    std::string family;
    /// Bold was asked for and the family has no bold face: embolden the regular one.
    bool syntheticBold = false;

    bool operator==(const FontFace&) const = default;
};

class FontLocator {
public:
    explicit FontLocator(std::string fontOverride = {});
    ~FontLocator();
    FontLocator(const FontLocator&) = delete;
    FontLocator& operator=(const FontLocator&) = delete;

    /// The installed face of a family (names compare case-insensitively), its
    /// bold face when asked and present; null when the family is not installed.
    std::optional<FontFace> Family(std::string_view family, bool bold);
    /// The face to draw `text` with. Null only when no font can be found at all.
    std::optional<FontFace> ForText(std::string_view family, bool bold, std::string_view text);
    const std::string& Override() const { return override_; }

private:
    struct Impl;
    std::string override_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
