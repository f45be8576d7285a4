#pragma once
// Greedy line breaking for labels: a line ends at a newline, or before the
// word that would make it wider than the limit. Words are separated by
// spaces; ideographs and kana may be broken between (except before closing
// punctuation and after opening punctuation). A word wider than the limit
// stays whole on its own line. Widths come from the caller (a shaped
// measure), so the breaker knows nothing of fonts.

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class LineBreaker {
public:
    using Measure = std::function<float(std::string_view)>;

    /// Replaces `lines` with views into `text`, trailing spaces dropped.
    /// A limit of zero or less breaks at newlines only.
    static void Break(std::string_view text, float maxWidth, const Measure& measure,
                      std::vector<std::string_view>& lines);

private:
    static void BreakParagraph(std::string_view paragraph, float maxWidth, const Measure& measure,
                               std::vector<std::string_view>& lines);
};

}  // namespace engine
