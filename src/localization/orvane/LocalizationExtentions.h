#pragma once
// How game code puts a tagged text of the game's language into a label.
// A tag the current language lacks leaves the label as it was and logs a
// warning naming the tag and the node.

#include <string>
#include <string_view>

#include "engine/ui/Text.h"

namespace Orvane::Localization {

class LocalizationExtentions {
public:
    static void SetTextWithTag(engine::Text& text, std::string_view tag);
    /// Formats with both values when both are given, else with the one given,
    /// else shows the plain text.
    static void SetFormattedTextWithTag(engine::Text& text, std::string_view tag,
                                        const std::string& value1, const std::string& value2);
    template <class T>
    static void SetFormattedTextWithTag(engine::Text& text, std::string_view tag, const T& value) {
        SetFormattedTextWithTag(text, tag, ToText(value), std::string());
    }

    /// `format` with the values as SetFormattedTextWithTag chooses them.
    static std::string FormatWith(std::string_view format, const std::string& value1,
                                  const std::string& value2);
    /// The tag's text in the game's language, or `builtIn` while there is none
    /// (before a language is applied, or when the file lacks the tag).
    static std::string TextOrBuiltIn(std::string_view tag, std::string_view builtIn);

private:
    static std::string ToText(const std::string& v) { return v; }
    static std::string ToText(const char* v) { return v; }
    template <class T>
    static std::string ToText(const T& v) {
        return std::to_string(v);
    }
};

}  // namespace Orvane::Localization
