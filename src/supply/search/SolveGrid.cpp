/*
 * Solves a hand by brute force: CanSolveGrid takes each order of the pieces, and Solve places them
 * one by one, clearing full lines after each placement and backing up when a later piece has no
 * place. Solve works on a single board and undoes its own failed attempts, so at each depth the
 * board holds the start position plus the placements made so far, less what they cleared.
 */
#include "supply/search/SolveGrid.h"

#include <string>

#include "engine/core/Log.h"
#include "supply/search/DebugTools.h"

namespace BlockModules::Scripts {
namespace {

bool DebugOn() {
    return engine::Log::GetLevel() == engine::LogLevel::Debug;
}

void LogAttempt(const Matrix& board, const std::vector<Matrix>& pieces) {
    engine::Log::Debug("Trying new permutation....");
    engine::Log::Debug("board mat:\n" + DebugTools::GridString(board));
    std::string blocks = "Block:\n";
    for (const Matrix& piece : pieces) blocks += DebugTools::GridString(piece) + "\n";
    engine::Log::Debug(blocks);
}

bool RowFull(const Matrix& board, int r) {
    for (int c = 0; c < board.Cols(); ++c)
        if (board(r, c) == 0) return false;
    return true;
}

bool ColumnFull(const Matrix& board, int c) {
    for (int r = 0; r < board.Rows(); ++r)
        if (board(r, c) == 0) return false;
    return true;
}

bool BoxFull(const Matrix& board, int top, int left, int size) {
    for (int r = top; r < top + size; ++r)
        for (int c = left; c < left + size; ++c)
            if (board(r, c) == 0) return false;
    return true;
}

struct FullLines {
    std::vector<int> rows;
    std::vector<int> columns;
    std::vector<std::pair<int, int>> boxes;
};

// Collects without clearing, because lines cross: emptying a full row 2 at once would put a hole
// in a full column 5, which would then be missed.
FullLines FindFullLines(const Matrix& board, int boxSize) {
    FullLines found;
    for (int r = 0; r < board.Rows(); ++r)
        if (RowFull(board, r)) found.rows.push_back(r);
    for (int c = 0; c < board.Cols(); ++c)
        if (ColumnFull(board, c)) found.columns.push_back(c);
    // A boxSize of 0 would also keep the loops below from advancing.
    if (boxSize < 1) return found;
    // Boxes that would pass the edge are left out. On an 8 x 8 board with boxSize 3 the corners
    // lie at 0 and 3, so rows and columns 6 and 7 belong to no box.
    for (int top = 0; top + boxSize <= board.Rows(); top += boxSize)
        for (int left = 0; left + boxSize <= board.Cols(); left += boxSize)
            if (BoxFull(board, top, left, boxSize)) found.boxes.emplace_back(top, left);
    return found;
}

}  // namespace

std::vector<std::vector<Matrix>> SolveGrid::GetPermutations(const std::vector<Matrix>& pieces) {
    // Ends the recursion. An empty hand yields one empty order, which Solve accepts at once, so
    // CanSolveGrid returns 1 for it.
    if (pieces.size() <= 1) return {pieces};
    std::vector<std::vector<Matrix>> orders;
    // Orders differ by position, not by shape: three equal pieces still give 6 orders, and each is
    // solved and counted.
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        std::vector<Matrix> rest;
        for (std::size_t q = 0; q < pieces.size(); ++q)
            if (q != p) rest.push_back(pieces[q]);
        for (auto& tail : GetPermutations(rest)) {
            tail.insert(tail.begin(), pieces[p]);
            orders.push_back(std::move(tail));
        }
    }
    return orders;
}

int SolveGrid::CanSolveGrid(const Matrix& board, const std::vector<Matrix>& pieces,
                            std::vector<SoluctionCoordinates>* solutions, int boxSize) {
    int solved = 0;
    for (const auto& order : GetPermutations(pieces)) {
        // Tested before the call so that the board and piece strings are built only when debug
        // logging is on.
        if (DebugOn()) LogAttempt(board, order);
        Matrix grid = CopyGrid(board);
        SoluctionCoordinates solution;
        // A failed order leaves no gap in the list: if only the second and fifth orders work,
        // their solutions are appended one after the other.
        if (!Solve(grid, order, 0, solution, boxSize)) continue;
        if (DebugOn()) engine::Log::Debug("Solved!");
        if (solutions) solutions->push_back(std::move(solution));
        ++solved;
    }
    return solved;
}

// Stops at the first complete solution and leaves the board as it stands after the last clear. On
// failure the board is back as it was passed in.
bool SolveGrid::Solve(Matrix& board, const std::vector<Matrix>& orderedPieces, int index,
                      SoluctionCoordinates& solution, int boxSize) {
    if (index >= static_cast<int>(orderedPieces.size())) return true;
    const Matrix& piece = orderedPieces[static_cast<std::size_t>(index)];
    // A piece taller or wider than the board makes a loop limit negative, so no place is tried and
    // the order fails.
    for (int row = 0; row <= board.Rows() - piece.Rows(); ++row) {
        for (int column = 0; column <= board.Cols() - piece.Cols(); ++column) {
            if (!CanPlacePiece(board, piece, row, column)) continue;
            // The whole board is kept because a clear can empty cells that earlier pieces filled,
            // and removing this piece's cells would not bring those back.
            Matrix kept = CopyGrid(board);
            PlacePiece(board, piece, row, column);
            ClearFilledRowsAndColumns(board, boxSize);
            if (Solve(board, orderedPieces, index + 1, solution, boxSize)) {
                // Reached only when all the later pieces have been placed, so a failed branch has
                // added nothing that must be taken out again.
                solution.pieces.push_back(piece);
                solution.coordinates.push_back({column, row});
                return true;
            }
            board = std::move(kept);
        }
    }
    return false;
}

bool SolveGrid::CanPlacePiece(const Matrix& board, const Matrix& piece, int row, int column) {
    for (int r = 0; r < piece.Rows(); ++r) {
        for (int c = 0; c < piece.Cols(); ++c) {
            // Empty cells of the piece's bounding box may lie over filled board cells.
            if (piece(r, c) == 0) continue;
            const int br = row + r;
            const int bc = column + c;
            if (br < 0 || br >= board.Rows() || bc < 0 || bc >= board.Cols()) return false;
            if (board(br, bc) == 1) return false;
        }
    }
    return true;
}

void SolveGrid::PlacePiece(Matrix& board, const Matrix& piece, int row, int column) {
    for (int r = 0; r < piece.Rows(); ++r)
        for (int c = 0; c < piece.Cols(); ++c)
            if (piece(r, c) == 1) board(row + r, column + c) = 1;
}

void SolveGrid::ClearFilledRowsAndColumns(Matrix& board, int boxSize) {
    const FullLines full = FindFullLines(board, boxSize);
    for (int r : full.rows)
        for (int c = 0; c < board.Cols(); ++c) board(r, c) = 0;
    for (int c : full.columns)
        for (int r = 0; r < board.Rows(); ++r) board(r, c) = 0;
    for (auto [top, left] : full.boxes)
        for (int r = top; r < top + boxSize; ++r)
            for (int c = left; c < left + boxSize; ++c) board(r, c) = 0;
}

}  // namespace BlockModules::Scripts
