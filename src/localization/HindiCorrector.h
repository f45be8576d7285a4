#pragma once
// Rewrites Devanagari for a text renderer that cannot shape it: a table of
// substitutions turns letter sequences into the code points of a font's
// ready-made conjunct glyphs, then the vowel sign I (U+093F), which is
// written after its consonant but drawn before it, is moved in front of it.
// A renderer that shapes complex scripts must be given the text as written.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Localization {

class HindiCorrector {
public:
    using Table = std::vector<std::pair<std::string, std::string>>;

    /// The shipped table (content/localization/HindiSubstitutions.json), read once per run.
    static const Table& ShippedTable();
    /// Applies `table` in order (replace-all each), then the vowel-sign swap in every
    /// word of the text split at single spaces.
    static std::string Correct(std::string_view text, const Table& table);
    static std::string Correct(std::string_view text) { return Correct(text, ShippedTable()); }
    /// Whether the running backend needs the correction (it does not shape complex scripts).
    static bool RendererNeedsIt();
};

}  // namespace Localization
