#pragma once
// A line split into runs of one direction, in the order they appear on
// screen from left to right. A shaper lays out one run at a time (it orders
// the glyphs inside a right-to-left run itself); this is the part of
// bidirectional layout it leaves to us: numbers and Latin words inside
// Arabic, Arabic words inside English. Spaces and punctuation between runs of
// different directions follow the line's direction, as the Unicode
// bidirectional algorithm resolves them when there is no explicit embedding.

#include <string_view>
#include <vector>

namespace engine {

struct DirectionRun {
    std::string_view text;
    bool rightToLeft = false;

    bool operator==(const DirectionRun&) const = default;
};

class DirectionRuns {
public:
    /// Replaces `out` with the runs of `line` in visual order.
    static void Split(std::string_view line, bool rightToLeftLine, std::vector<DirectionRun>& out);
};

}  // namespace engine
