/*
 * Applies the substitution table to the whole text first, then moves vowel signs word by word, so
 * a substitution can match across a space while a swap cannot cross one. The table comes from a
 * JSON resource and stays in a static until the application generation changes. Correct does not
 * ask whether the renderer needs the result; its caller has to check RendererNeedsIt first.
 */
#include "localization/HindiCorrector.h"

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Utf8.h"

namespace Localization {
namespace {

constexpr char32_t kVowelSignI = 0x093F;
constexpr std::string_view kTablePath = "localization/HindiSubstitutions.json";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern matches at every position, so the loop below would never end.
    if (from.empty()) return;
    // The search resumes after the inserted text, so a replacement containing its own pattern ends
    // too: "a" to "aa" turns "aa" into "aaaa".
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

/// Swaps U+093F with the character before it, walking characters (not bytes).
std::string SwapVowelSigns(std::string_view word) {
    std::vector<char32_t> chars;
    std::size_t i = 0;
    char32_t cp = 0;
    while (engine::Utf8::Next(word, i, cp)) chars.push_back(cp);
    for (std::size_t k = 0; k + 1 < chars.size(); ++k) {
        if (chars[k + 1] == kVowelSignI) std::swap(chars[k], chars[k + 1]);
    }
    std::string out;
    for (char32_t c : chars) engine::Utf8::Append(out, c);
    return out;
}

HindiCorrector::Table ReadTable() {
    HindiCorrector::Table table;
    const auto doc = engine::Resources::LoadJson(kTablePath);
    if (!doc) return table;
    const auto list = doc->find("substitutions");
    if (list == doc->end() || !list->is_array()) {
        engine::Log::Warningf("[Localization] {} has no \"substitutions\" list", kTablePath);
        return table;
    }
    for (const auto& entry : *list) {
        if (entry.is_array() && entry.size() == 2 && entry[0].is_string() && entry[1].is_string())
            table.emplace_back(entry[0].get<std::string>(), entry[1].get<std::string>());
        else
            engine::Log::Warningf("[Localization] {}: skipped an entry that is not a pair of texts",
                                  kTablePath);
    }
    return table;
}

}  // namespace

const HindiCorrector::Table& HindiCorrector::ShippedTable() {
    static Table table;
    static std::uint64_t generation = 0;
    // A reload replaces the contents of the same static object, so references handed out earlier
    // then show the new table.
    if (generation != engine::Application::Generation()) {
        generation = engine::Application::Generation();
        table = ReadTable();
    }
    return table;
}

std::string HindiCorrector::Correct(std::string_view text, const Table& table) {
    std::string s(text);
    for (const auto& [from, to] : table) ReplaceAll(s, from, to);
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = s.find(' ', start);
        // For the last word space is npos, and substr cuts the oversized count at the end of the
        // text. Consecutive spaces give empty words, so the spacing is kept.
        out += SwapVowelSigns(std::string_view(s).substr(start, space - start));
        if (space == std::string::npos) break;
        out += ' ';
        start = space + 1;
    }
    return out;
}

bool HindiCorrector::RendererNeedsIt() {
    return engine::Application::HasCurrent() &&
           !engine::Application::Current().GetBackend().ShapesComplexScripts();
}

}  // namespace Localization
