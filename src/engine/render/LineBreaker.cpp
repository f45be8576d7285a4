/*
 * Splits text into lines that are views of the caller's characters, so the text's storage must
 * outlive them. Break cuts at newlines and, when there is a width limit, hands each paragraph to
 * BreakParagraph. That collects the offsets where a line may end, then measures ever longer
 * candidates from the line's start and falls back to the last one that fitted.
 */
#include "engine/render/LineBreaker.h"

#include <string>

#include "engine/render/TextScript.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

// Consulted only once a neighbour is known to break anywhere, so the ASCII brackets here matter
// only beside such characters.
constexpr std::u32string_view kNoBreakBefore =
    U"、。，．・：；？！ー)]}"
    U"）］｝〕〉》」』】〙〗〟’”»ゝゞヽヾァィゥェォッャュョヮヵヶぁぃぅぇぉっゃゅょゎゕゖ々〻‐゠–"
    U"〜";
constexpr std::u32string_view kNoBreakAfter = U"([{（［｛〔〈《「『【〘〖〝‘“«";

bool IsSpace(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// `next` runs one code point ahead and `i` follows only after a space, so the result is the offset
// of the first non-space.
std::size_t SkipSpaces(std::string_view s, std::size_t i) {
    std::size_t next = i;
    char32_t cp = 0;
    while (i < s.size() && Utf8::Next(s, next, cp) && IsSpace(cp)) i = next;
    return i;
}

bool MayBreakBetween(char32_t a, char32_t b) {
    // A break at a space is left to BreakOpportunities, which puts it after the whole run; a mark
    // must stay with the character before it.
    if (IsSpace(a) || IsSpace(b) || TextScript::IsMark(b)) return false;
    if (!TextScript::BreaksAnywhere(a) && !TextScript::BreaksAnywhere(b)) return false;
    return kNoBreakBefore.find(b) == std::u32string_view::npos &&
           kNoBreakAfter.find(a) == std::u32string_view::npos;
}

/// Offsets at which a line may end (the next line starts there, spaces skipped);
/// the paragraph's end is the last.
void BreakOpportunities(std::string_view p, std::vector<std::size_t>& out) {
    std::size_t i = 0;
    char32_t previous = 0, cp = 0;
    for (std::size_t at = 0; Utf8::Next(p, i, cp); at = i) {
        // "ab  cd" gives offset 4, where the next word begins, and then 6, the end.
        const bool afterSpace = at > 0 && IsSpace(previous) && !IsSpace(cp);
        if (afterSpace || (at > 0 && MayBreakBetween(previous, cp))) out.push_back(at);
        previous = cp;
    }
    out.push_back(p.size());
}

}  // namespace

void LineBreaker::Break(std::string_view text, float maxWidth, const Measure& measure,
                        std::vector<std::string_view>& lines) {
    lines.clear();
    for (std::size_t start = 0;;) {
        const std::size_t newline = text.find('\n', start);
        std::string_view paragraph = text.substr(
            start, newline == std::string_view::npos ? text.size() - start : newline - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (maxWidth > 0)
            BreakParagraph(paragraph, maxWidth, measure, lines);
        else
            lines.push_back(TrimRight(paragraph));
        // Tested after the paragraph is added, so empty text gives one empty line and a trailing
        // newline gives an empty last line.
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
}

void LineBreaker::BreakParagraph(std::string_view p, float maxWidth, const Measure& measure,
                                 std::vector<std::string_view>& lines) {
    std::vector<std::size_t> breaks;
    BreakOpportunities(p, breaks);
    std::size_t start = 0;
    std::size_t lastFit = std::string_view::npos;
    for (std::size_t k = 0; k < breaks.size();) {
        const std::string_view candidate = TrimRight(p.substr(start, breaks[k] - start));
        // Only leading spaces so far: they must not become a line of their own.
        if (candidate.empty()) {
            ++k;
            continue;
        }
        if (measure(candidate) <= maxWidth) {
            lastFit = breaks[k++];
            continue;
        }
        // Too wide: end the line at the last break that fitted, or, for a word
        // longer than the line, after the word itself.
        const std::size_t end = lastFit != std::string_view::npos ? lastFit : breaks[k++];
        lines.push_back(TrimRight(p.substr(start, end - start)));
        start = SkipSpaces(p, end);
        lastFit = std::string_view::npos;
    }
    // Adds the rest, which fitted but was never pushed. An empty paragraph still counts as a line.
    if (start < p.size() || p.empty()) lines.push_back(TrimRight(p.substr(start)));
}

}  // namespace engine
