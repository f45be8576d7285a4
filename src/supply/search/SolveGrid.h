#pragma once
// The straightforward hand solver on int matrices. It is the oracle the fast search is
// tested against, so it follows its algorithm step by step and is not tuned.

#include <vector>

#include "supply/search/Matrix.h"
#include "supply/search/SoluctionCoordinates.h"

namespace BlockModules::Scripts {

class SolveGrid {
public:
    /// Every order of the pieces: piece p followed by every order of the others, for
    /// p in turn (abc, acb, bac, bca, cab, cba).
    static std::vector<std::vector<Matrix>> GetPermutations(const std::vector<Matrix>& pieces);

    /// Tries every order (no early stop) on a fresh copy of the board; appends each
    /// order's solution to `solutions` when given. Returns how many orders were solved.
    static int CanSolveGrid(const Matrix& board, const std::vector<Matrix>& pieces,
                            std::vector<SoluctionCoordinates>* solutions, int boxSize);

    /// Depth-first placement of orderedPieces[index..] scanning positions row by row;
    /// on success the solution gets the pieces from the last placed to the first.
    static bool Solve(Matrix& board, const std::vector<Matrix>& orderedPieces, int index,
                      SoluctionCoordinates& solution, int boxSize);

    static bool CanPlacePiece(const Matrix& board, const Matrix& piece, int row, int column);
    static void PlacePiece(Matrix& board, const Matrix& piece, int row, int column);
    /// Empties every full row, full column and full boxSize x boxSize box (corners at
    /// multiples of boxSize, wholly inside the board), all found on the unchanged board.
    /// A boxSize below 1 means the board has no boxes.
    static void ClearFilledRowsAndColumns(Matrix& board, int boxSize);
    static Matrix CopyGrid(const Matrix& board) { return board; }
};

}  // namespace BlockModules::Scripts
