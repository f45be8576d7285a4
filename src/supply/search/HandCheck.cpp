#include "supply/search/HandCheck.h"

#include <vector>

#include "supply/search/BitPiece.h"

namespace BlockModules::Scripts {
namespace {

// Two facts carry the check. Clearing only empties cells, so three placements that fit
// the start board and share no cell succeed in every order, whatever clears between
// them. And a sequence in which neither of the first two placements clears is such a
// triple; so once none is found, only sequences with a clear among the first two
// placements are left to try.

/// The start board and what each distinct piece does on it.
class Check {
public:
    Check(const BitGeometry& geometry, const BitBoard& board,
          const std::array<const BitPiece*, 3>& hand)
        : g(geometry), start(board), clean(!board.FindFull(geometry).Any()) {
        for (const BitPiece* piece : hand) {
            int same = 0;
            while (same < count && pieces[static_cast<std::size_t>(same)] != piece) ++same;
            if (same == count) {
                pieces[static_cast<std::size_t>(count)] = piece;
                FitPositions(start, *piece, g, atStart[static_cast<std::size_t>(count)]);
                ++count;
            }
            ++copies[static_cast<std::size_t>(same)];
        }
    }

    bool Solvable() {
        for (int p = 0; p < count; ++p)
            if (!Start(p).Any()) return ClearFirst();
        return DisjointTriple() || ClearFirst();
    }

private:
    const Placements& Start(int p) const { return atStart[static_cast<std::size_t>(p)]; }
    const BitPiece& Piece(int p) const { return *pieces[static_cast<std::size_t>(p)]; }

    /// The hand's pieces in one order with `first` first (one copy used).
    std::array<int, 3> Rest(int first) const {
        std::array<int, 3> left = copies;
        --left[static_cast<std::size_t>(first)];
        std::array<int, 3> out{first, -1, -1};
        std::size_t next = 1;
        for (int p = 0; p < count; ++p)
            for (int k = 0; k < left[static_cast<std::size_t>(p)]; ++k) out[next++] = p;
        return out;
    }

    bool DisjointTriple() const {
        const std::array<int, 3> order = Rest(0);
        const BitPiece &x = Piece(order[0]), &y = Piece(order[1]), &z = Piece(order[2]);
        return Start(order[0]).ForEach([&](int row, int column) {
            BitBoard board = start;
            board.Place(x, row, column);
            Placements second;
            FitPositions(board, y, g, second);
            return second.ForEach([&](int r, int c) {
                BitBoard next = board;
                next.Place(y, r, c);
                return FitsAnywhere(next, z, g);
            });
        });
    }

    /// Sequences in which the first or the second placement clears.
    bool ClearFirst() {
        for (int first = 0; first < count; ++first) {
            if (!Start(first).Any()) continue;
            const std::array<int, 3> order = Rest(first);
            if (FirstClears(first, order[1], order[2])) return true;
            if (order[2] != order[1] && FirstClears(first, order[2], order[1])) return true;
            if (!clean) continue;  // every first placement clears the start board's full lines
            if (SecondClears(first, order[1], order[2])) return true;
            if (order[2] != order[1] && SecondClears(first, order[2], order[1])) return true;
        }
        return false;
    }

    /// The boards the clearing placements of `first` leave, worked out once.
    const std::vector<BitBoard>& Freed(int first) {
        std::vector<BitBoard>& boards = freed[static_cast<std::size_t>(first)];
        if (freedKnown[static_cast<std::size_t>(first)]) return boards;
        freedKnown[static_cast<std::size_t>(first)] = true;
        const BitPiece& piece = Piece(first);
        Placements corners = Start(first);
        if (clean) {
            Placements clearing;
            ClearingCorners(start, piece, g, clearing);
            for (std::size_t r = 0; r < corners.rows.size(); ++r)
                corners.rows[r] &= clearing.rows[r];
        }
        corners.ForEach([&](int row, int column) {
            BitBoard board = start;
            bool cleared;
            if (clean) {
                cleared = board.PlaceAndClear(piece, row, column, g);
            } else {
                board.Place(piece, row, column);
                cleared = board.ClearFull(g);
            }
            if (cleared) boards.push_back(board);
            return false;
        });
        return boards;
    }

    bool FirstClears(int first, int second, int third) {
        const BitPiece &y = Piece(second), &z = Piece(third);
        for (const BitBoard& board : Freed(first)) {
            Placements corners;
            FitPositions(board, y, g, corners);
            if (corners.ForEach([&](int row, int column) {
                    BitBoard next = board;
                    next.PlaceAndClear(y, row, column, g);
                    return FitsAnywhere(next, z, g);
                }))
                return true;
        }
        return false;
    }

    /// The first placement clears nothing and the second clears: it completes a line
    /// that it could complete alone on the start board, or one the first touches.
    bool SecondClears(int first, int second, int third) {
        const BitPiece &x = Piece(first), &y = Piece(second), &z = Piece(third);
        if (!Start(second).Any()) return false;
        const Placements& alone = ClearingAlone(second);
        return Start(first).ForEach([&](int row, int column) {
            BitBoard board = start;
            if (board.PlaceAndClear(x, row, column, g)) return false;  // tried in FirstClears
            Placements corners, clearing;
            FitPositions(board, y, g, corners);
            ClearingCorners(board, y, g, clearing, Rows(x, row), Columns(x, column),
                            Boxes(x, row, column));
            unsigned any = 0;
            for (std::size_t r = 0; r < corners.rows.size(); ++r)
                any |= corners.rows[r] &=
                    static_cast<std::uint16_t>(clearing.rows[r] | alone.rows[r]);
            if (any == 0) return false;
            return corners.ForEach([&](int r, int c) {
                BitBoard next = board;
                return next.PlaceAndClear(y, r, c, g) && FitsAnywhere(next, z, g);
            });
        });
    }

    const Placements& ClearingAlone(int piece) {
        const auto p = static_cast<std::size_t>(piece);
        if (!aloneKnown[p]) {
            aloneKnown[p] = true;
            ClearingCorners(start, Piece(piece), g, clearingAlone[p]);
        }
        return clearingAlone[p];
    }

    static std::uint16_t Rows(const BitPiece& piece, int row) {
        return static_cast<std::uint16_t>(((1u << piece.Rows()) - 1) << row);
    }
    static std::uint16_t Columns(const BitPiece& piece, int column) {
        return static_cast<std::uint16_t>(((1u << piece.Cols()) - 1) << column);
    }
    /// Boxes past the mask's bits are looked at whatever it says.
    std::uint16_t Boxes(const BitPiece& piece, int row, int column) const {
        unsigned boxes = 0;
        for (int band = 0; band < g.bandCount; ++band) {
            if ((band + 1) * g.boxSize <= row || band * g.boxSize >= row + piece.Rows()) continue;
            for (int b = 0; b < g.boxesPerBand; ++b)
                if ((b + 1) * g.boxSize > column && b * g.boxSize < column + piece.Cols())
                    boxes |= 1u << (band * g.boxesPerBand + b);
        }
        return static_cast<std::uint16_t>(boxes);
    }

    const BitGeometry& g;
    const BitBoard& start;
    const bool clean;  ///< no full row, column or box on the start board
    int count = 0;     ///< distinct pieces
    std::array<const BitPiece*, 3> pieces{};
    std::array<int, 3> copies{};
    std::array<Placements, 3> atStart;
    std::array<std::vector<BitBoard>, 3> freed;
    std::array<bool, 3> freedKnown{};
    std::array<Placements, 3> clearingAlone;
    std::array<bool, 3> aloneKnown{};
};

}  // namespace

bool HandCheck::Fits(const Matrix& board, const std::array<SearchCandidate, 3>& hand, int boxSize) {
    BitBoard start;
    if (!BitBoard::FromMatrix(board, start)) return ByReference(board, hand, boxSize);
    std::array<const BitPiece*, 3> pieces{};
    for (std::size_t i = 0; i < hand.size(); ++i) {
        const BitPiece& piece = library.Piece(library.Identify(hand[i]));
        if (!piece.Usable()) return ByReference(board, hand, boxSize);
        pieces[i] = &piece;
    }
    if (geometry.rows != board.Rows() || geometry.cols != board.Cols() ||
        geometry.boxSize != boxSize)
        geometry = BitGeometry(board.Rows(), board.Cols(), boxSize);
    return Fits(geometry, start, pieces);
}

bool HandCheck::Fits(const BitGeometry& g, const BitBoard& board,
                     const std::array<const BitPiece*, 3>& pieces) {
    return Check(g, board, pieces).Solvable();
}

bool HandCheck::ByReference(const Matrix& board, const std::array<SearchCandidate, 3>& hand,
                            int boxSize) {
    const std::vector<SearchCandidate> list(hand.begin(), hand.end());
    return reference.FindHand(board, list, boxSize).found;
}

}  // namespace BlockModules::Scripts
