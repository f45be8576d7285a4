#pragma once
// The writing system of a text, as a shaper needs it: the ISO 15924 script
// tag and the direction. Only what the game's languages need is told apart;
// digits, spaces, punctuation and symbols belong to no script.

#include <string_view>

namespace engine {

struct TextScript {
    /// "Latn", "Cyrl", "Arab", "Deva", "Hani", ...; empty for characters of no script.
    std::string_view tag;
    bool rightToLeft = false;

    bool operator==(const TextScript&) const = default;

    static TextScript Of(char32_t cp);
    /// The script to shape the whole text with: its first character of a
    /// script other than Latin (Latin text is shaped fine under any of them),
    /// else Latin.
    static TextScript Detect(std::string_view utf8);
    /// The direction of a paragraph: that of its first letter, as Unicode's
    /// bidirectional rules decide it ("Score: العربية" reads left to right).
    static bool IsRightToLeftParagraph(std::string_view utf8);
    /// Ideographs, kana and their punctuation: a line may break next to them
    /// without a space.
    static bool BreaksAnywhere(char32_t cp);
    /// Combining marks and joiners: they take the direction of what they follow.
    static bool IsMark(char32_t cp);
};

}  // namespace engine
