/*
 * Turns a solved order into log text: for each piece, one line of cell values per matrix row, then
 * the corner where it went.
 */
#include "supply/search/SoluctionCoordinates.h"

namespace BlockModules::Scripts {
namespace {

void AppendPiece(std::string& out, const Matrix& piece) {
    for (int r = 0; r < piece.Rows(); ++r) {
        for (int c = 0; c < piece.Cols(); ++c) {
            if (c > 0) out += ' ';
            out += std::to_string(piece(r, c));
        }
        out += '\n';
    }
}

}  // namespace

std::string SoluctionCoordinates::ToString() const {
    if (pieces.empty() && coordinates.empty()) return "pieces and solutions both have 0 length";
    if (pieces.size() != coordinates.size()) return "no solution";
    std::string out;
    // Counts down because the last placed piece is stored first. Testing i before the decrement
    // keeps each index used between size - 1 and 0, although the type is unsigned.
    for (std::size_t i = pieces.size(); i-- > 0;) {
        out += "Piece:\n";
        AppendPiece(out, pieces[i]);
        out += "Coord (x,y): " + std::to_string(coordinates[i][0]) + "," +
               std::to_string(coordinates[i][1]) + "\n\n";
    }
    return out;
}

}  // namespace BlockModules::Scripts
