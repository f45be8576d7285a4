#include "engine/render/DirectionRuns.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/TextScript.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

enum class Strength : std::uint8_t { Left, Right, Neutral };

struct Unit {
    std::size_t begin;
    Strength strength;
};

/// Letters carry their script's direction and digits read left to right
/// (also Arabic-Indic ones); marks follow what they are attached to.
Strength StrengthOf(char32_t cp, Strength previous) {
    if (TextScript::IsMark(cp)) return previous;
    const TextScript s = TextScript::Of(cp);
    if (!s.tag.empty()) return s.rightToLeft ? Strength::Right : Strength::Left;
    const bool digit = (cp >= '0' && cp <= '9') || (cp >= 0x0660 && cp <= 0x0669) ||
                       (cp >= 0x06F0 && cp <= 0x06F9);
    return digit ? Strength::Left : Strength::Neutral;
}

void Classify(std::string_view line, std::vector<Unit>& units) {
    std::size_t i = 0;
    char32_t cp = 0;
    Strength previous = Strength::Neutral;
    for (std::size_t begin = 0; Utf8::Next(line, i, cp); begin = i) {
        previous = StrengthOf(cp, previous);
        units.push_back({begin, previous});
    }
}

/// A stretch of neutrals takes the direction of the strong characters on both
/// sides when they agree, else the line's; the line's ends count as the line's.
void ResolveNeutrals(std::vector<Unit>& units, Strength line) {
    for (std::size_t i = 0; i < units.size();) {
        if (units[i].strength != Strength::Neutral) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < units.size() && units[end].strength == Strength::Neutral) ++end;
        const Strength before = i > 0 ? units[i - 1].strength : line;
        const Strength after = end < units.size() ? units[end].strength : line;
        const Strength resolved = before == after ? before : line;
        for (std::size_t k = i; k < end; ++k) units[k].strength = resolved;
        i = end;
    }
}

}  // namespace

void DirectionRuns::Split(std::string_view line, bool rightToLeftLine,
                          std::vector<DirectionRun>& out) {
    out.clear();
    std::vector<Unit> units;
    Classify(line, units);
    const Strength base = rightToLeftLine ? Strength::Right : Strength::Left;
    ResolveNeutrals(units, base);
    for (std::size_t i = 0; i < units.size();) {
        std::size_t end = i;
        while (end < units.size() && units[end].strength == units[i].strength) ++end;
        const std::size_t to = end < units.size() ? units[end].begin : line.size();
        out.push_back({line.substr(units[i].begin, to - units[i].begin),
                       units[i].strength == Strength::Right});
        i = end;
    }
    if (rightToLeftLine) std::reverse(out.begin(), out.end());
}

}  // namespace engine
