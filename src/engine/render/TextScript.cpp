/*
 * Sorts characters into scripts with a binary search over a table of code point ranges. Of looks
 * up one character, while Detect and IsRightToLeftParagraph decode a text and stop at the first
 * character that settles their answer. BreaksAnywhere and IsMark are range tests of their own that
 * do not use the table; the line breaker relies on them.
 */
#include "engine/render/TextScript.h"

#include <algorithm>
#include <iterator>

#include "engine/render/Utf8.h"

namespace engine {
namespace {

// Both ends are inclusive. Ranges must stay sorted and must not overlap, because Of checks a
// single candidate.
struct Range {
    char32_t first, last;
    std::string_view tag;
    bool rightToLeft;
};

// Sorted by first code point.
constexpr Range kScripts[] = {
    {0x0041, 0x005A, "Latn", false},   {0x0061, 0x007A, "Latn", false},
    {0x00C0, 0x00D6, "Latn", false},   {0x00D8, 0x00F6, "Latn", false},
    {0x00F8, 0x024F, "Latn", false},   {0x0370, 0x03FF, "Grek", false},
    {0x0400, 0x052F, "Cyrl", false},   {0x0530, 0x058F, "Armn", false},
    {0x0590, 0x05FF, "Hebr", true},    {0x0600, 0x065F, "Arab", true},
    {0x066A, 0x06EF, "Arab", true},    {0x06FA, 0x06FF, "Arab", true},
    {0x0750, 0x077F, "Arab", true},    {0x08A0, 0x08FF, "Arab", true},
    {0x0900, 0x097F, "Deva", false},   {0x0980, 0x09FF, "Beng", false},
    {0x0A00, 0x0A7F, "Guru", false},   {0x0A80, 0x0AFF, "Gujr", false},
    {0x0B80, 0x0BFF, "Taml", false},   {0x0C00, 0x0C7F, "Telu", false},
    {0x0C80, 0x0CFF, "Knda", false},   {0x0D00, 0x0D7F, "Mlym", false},
    {0x0E00, 0x0E7F, "Thai", false},   {0x10A0, 0x10FF, "Geor", false},
    {0x1100, 0x11FF, "Hang", false},   {0x1E00, 0x1EFF, "Latn", false},
    {0x1F00, 0x1FFF, "Grek", false},   {0x3040, 0x309F, "Hira", false},
    {0x30A0, 0x30FF, "Kana", false},   {0x3130, 0x318F, "Hang", false},
    {0x31F0, 0x31FF, "Kana", false},   {0x3400, 0x4DBF, "Hani", false},
    {0x4E00, 0x9FFF, "Hani", false},   {0xA8E0, 0xA8FF, "Deva", false},
    {0xAC00, 0xD7AF, "Hang", false},   {0xF900, 0xFAFF, "Hani", false},
    {0xFB1D, 0xFB4F, "Hebr", true},    {0xFB50, 0xFDFF, "Arab", true},
    {0xFE70, 0xFEFF, "Arab", true},    {0xFF21, 0xFF3A, "Latn", false},
    {0xFF41, 0xFF5A, "Latn", false},   {0xFF66, 0xFF9F, "Kana", false},
    {0x20000, 0x2FFFF, "Hani", false},
};

}  // namespace

TextScript TextScript::Of(char32_t cp) {
    // Finds the first range that starts after cp, so only the one before it can contain cp.
    const auto it = std::upper_bound(std::begin(kScripts), std::end(kScripts), cp,
                                     [](char32_t c, const Range& r) { return c < r.first; });
    // Below the first range there is no predecessor to step back to.
    if (it == std::begin(kScripts)) return {};
    const Range& r = *std::prev(it);
    // cp may fall in a gap: '[' (0x5B) follows the range ending at 0x5A and gets no script. Gaps
    // at 0x0660 and 0x06F0 likewise keep the Arabic digits from deciding a script or direction.
    return cp <= r.last ? TextScript{r.tag, r.rightToLeft} : TextScript{};
}

TextScript TextScript::Detect(std::string_view utf8) {
    std::size_t i = 0;
    char32_t cp = 0;
    while (Utf8::Next(utf8, i, cp)) {
        const TextScript s = Of(cp);
        // Latin does not end the search, so a text that opens in Latin and goes on in Arabic
        // yields "Arab" here while IsRightToLeftParagraph calls it left to right.
        if (!s.tag.empty() && s.tag != "Latn") return s;
    }
    return {"Latn", false};
}

bool TextScript::IsRightToLeftParagraph(std::string_view utf8) {
    std::size_t i = 0;
    char32_t cp = 0;
    while (Utf8::Next(utf8, i, cp)) {
        const TextScript s = Of(cp);
        // Leading digits, quotes and spaces have no script and are passed over; a text made up
        // only of these reads left to right.
        if (!s.tag.empty()) return s.rightToLeft;
    }
    return false;
}

bool TextScript::BreaksAnywhere(char32_t cp) {
    // Hangul syllables (from 0xAC00) lie outside these ranges, so Korean words break at their
    // spaces.
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

bool TextScript::IsMark(char32_t cp) {
    // 0x200C and 0x200D are the zero-width non-joiner and joiner, and 0xFE00 to 0xFE0F are
    // variation selectors.
    return (cp >= 0x0300 && cp <= 0x036F) || cp == 0x200C || cp == 0x200D ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
           (cp >= 0x20D0 && cp <= 0x20FF);
}

}  // namespace engine
