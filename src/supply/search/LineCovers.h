#pragma once
// How much of each line's empty cells on the start board one placement of a piece can
// fill: the test of which rows, columns and boxes two placements in a row can complete.

#include <array>
#include <cstdint>
#include <vector>

#include "supply/search/BitBoard.h"
#include "supply/search/BitPiece.h"

namespace BlockModules::Scripts {

/// Rows, columns and boxes of a board as one index: rows first, then columns, then
/// boxes (band by band).
inline constexpr int kLineSlots = 3 * BitGeometry::kMaxSide;
inline constexpr int kColumnLines = BitGeometry::kMaxSide;
inline constexpr int kBoxLines = 2 * BitGeometry::kMaxSide;

/// The empty cells of every line of the start board, each as a mask along its line: a
/// row's bit c is column c, a column's bit r is row r, a box's bit is row-in-box times
/// the box side plus column-in-box.
struct StartLines {
    /// False when boxes are larger than 4 x 4 or more than 16 (their masks would not
    /// fit): then nothing here may be used.
    bool usable = false;
    std::array<std::uint16_t, kLineSlots> empty{};
    std::uint64_t present = 0;  ///< bit: the line exists on this board
    /// Bit: the line is full on the start board, and goes with the first placement.
    std::uint64_t full = 0;
    /// The empty cells of every line once the full ones have gone: what a placement
    /// after the first must fill to complete it. The same as `empty` when none is full.
    std::array<std::uint16_t, kLineSlots> refill{};

    static StartLines Of(const BitBoard& start, const BitGeometry& g);
    /// `board` with every line in `lines` (bit: line index) emptied.
    static BitBoard Emptied(const BitBoard& board, const BitGeometry& g, std::uint64_t lines);
};

/// For one piece and the placements that fit one board: per line, the sets of the
/// line's cells to refill (see StartLines) a placement fills, keeping only those no
/// other set holds.
class LineCovers {
public:
    void Build(const StartLines& lines, const BitBoard& board, const BitPiece& piece,
               const BitGeometry& g);
    /// Lines whose start-empty cells one placement fills by itself: those it completes
    /// when placed first.
    std::uint64_t Alone() const { return alone; }
    /// Whether a placement of `first` (none at all counts) and then one of `second` can
    /// complete the line: `first` placed first, `second` filling what is left of
    /// `refill`, the line's cells to refill.
    static bool Complete(const LineCovers& first, const LineCovers& second, int line,
                         std::uint16_t refill);

private:
    std::vector<std::uint16_t> masks;
    std::array<std::uint16_t, kLineSlots + 1> begin{};
    std::array<std::uint8_t, kLineSlots> most{};  ///< most cells of one mask, per line
    std::uint64_t alone = 0;
    std::uint64_t aloneRefilled = 0;  ///< lines whose cells to refill one placement fills
};

}  // namespace BlockModules::Scripts
