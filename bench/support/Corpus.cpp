/*
 * Turns the shape templates of the content folder into matrices and generates repeatable boards
 * and hands from them. Loading follows the settings file to each template and stops at the first
 * bad entry. Generating seeds one random generator per board and passes it by reference through
 * the helpers, so the number and order of draws are part of the result: an extra draw changes what
 * follows on that board. Played and late boards start empty and grow by placing and clearing
 * pieces, while crowded ones start full, get holes carved and are then tested with
 * FastFittableSearch.
 */
#include "Corpus.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "supply/search/FastFittableSearch.h"
#include "supply/search/SearchCandidate.h"
#include "supply/search/SolveGrid.h"
#include "supply/search/Utils.h"

namespace BlockModules::Scripts::Corpus {
namespace {

using Rng = std::mt19937_64;
using nlohmann::json;

// The bound must be positive: the cast would turn a negative one into a huge unsigned value, and
// zero leaves nothing to draw. Callers that use the result as an index therefore need a list that
// is not empty.
int Below(Rng& rng, int bound) {
    return static_cast<int>(engine::Random::Below(rng, static_cast<std::uint64_t>(bound)));
}

bool ReadJson(const std::string& path, json& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // With exceptions turned off, bad input comes back as a discarded value, which the next check
    // turns into an error message instead of a throw.
    out = json::parse(in, nullptr, false);
    if (out.is_discarded()) {
        error = "malformed JSON in " + path;
        return false;
    }
    return true;
}

// Appends to `out` entry by entry, so after a failure it still holds the shapes read before the
// bad one.
bool LoadList(const std::string& contentDir, const json& settings, const char* key,
              std::vector<Matrix>& out, std::string& error) {
    if (!settings.contains(key) || !settings[key].is_array()) {
        error = std::string("GamePlaySettings has no array ") + key;
        return false;
    }
    for (const json& entry : settings[key]) {
        std::string ref = entry.value("blockShape", "");
        if (!ref.empty() && ref.front() == '@') ref.erase(0, 1);
        json shape;
        if (ref.empty() || !ReadJson(contentDir + "/" + ref, shape, error)) {
            // ReadJson has already set `error` when the file is at fault; an empty reference skips
            // that call and needs its own message.
            if (ref.empty()) error = std::string("an entry of ") + key + " has no blockShape";
            return false;
        }
        Matrix m = ShapeFromTemplate(shape);
        if (m.Empty()) {
            error = "shape template without cells: " + ref;
            return false;
        }
        out.push_back(std::move(m));
    }
    return true;
}

// --- board generation ------------------------------------------------------------

struct Move {
    // A row still at -1 after a search means no legal move was found; the lowest possible score
    // below lets the first legal move replace this default.
    int row = -1;
    int column = -1;
    int score = std::numeric_limits<int>::min();
};

Matrix RandomTurn(const Matrix& shape, Rng& rng) {
    return Utils::Rotate(shape, 90 * Below(rng, 4));
}

void Play(Matrix& board, const Matrix& piece, Move at, int boxSize) {
    SolveGrid::PlacePiece(board, piece, at.row, at.column);
    SolveGrid::ClearFilledRowsAndColumns(board, boxSize);
}

std::vector<Move> LegalMoves(const Matrix& board, const Matrix& piece) {
    std::vector<Move> moves;
    // The last start that fits is board size minus piece size: a piece of three rows on a nine-row
    // board starts at rows 0 to 6.
    for (int r = 0; r <= board.Rows() - piece.Rows(); ++r)
        for (int c = 0; c <= board.Cols() - piece.Cols(); ++c)
            if (SolveGrid::CanPlacePiece(board, piece, r, c)) moves.push_back({r, c, 0});
    return moves;
}

/// Cells the move would clear, then how snugly it sits against cells and walls.
int GreedyScore(const Matrix& board, const Matrix& piece, Move at, int boxSize) {
    // Compares the board with the piece placed against the same board after clearing, so a cell in
    // both a full row and a full column counts once. Example: a single cell that completes the top
    // row of a nine-wide board from the left corner frees 9 cells for 90 points, then gains 2 for
    // the walls and 1 for its filled right neighbour, 93 in all if the cell below is empty.
    Matrix after = board;
    SolveGrid::PlacePiece(after, piece, at.row, at.column);
    Matrix cleared = after;
    SolveGrid::ClearFilledRowsAndColumns(cleared, boxSize);
    int freed = 0, contact = 0;
    for (int i = 0; i < static_cast<int>(after.Cells().size()); ++i)
        freed += after.Cells()[static_cast<std::size_t>(i)] !=
                 cleared.Cells()[static_cast<std::size_t>(i)];
    static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int r = 0; r < piece.Rows(); ++r)
        for (int c = 0; c < piece.Cols(); ++c) {
            if (piece(r, c) != 1) continue;
            for (auto [dr, dc] : kSteps) {
                // Neighbours are read from the board before the move, so the piece's own cells add
                // no contact. The wall test has to come first, as it keeps the read inside the
                // matrix.
                const int br = at.row + r + dr, bc = at.column + c + dc;
                const bool wall = br < 0 || bc < 0 || br >= board.Rows() || bc >= board.Cols();
                contact += wall || board(br, bc) == 1;
            }
        }
    return freed * 10 + contact;
}

// Each cell is drawn on its own, so the percentage is an average rather than an exact count, and
// full rows can occur because nothing is cleared. At 30, draws 0 to 29 out of 0 to 99 fill the
// cell.
Matrix RandomFill(int size, int percent, Rng& rng) {
    Matrix board(size, size);
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) board(r, c) = Below(rng, 100) < percent ? 1 : 0;
    return board;
}

Matrix Played(BoardMode mode, const std::vector<Matrix>& shapes, Rng& rng) {
    Matrix board(mode.size, mode.size);
    // From size up to six times size minus one: 9 to 53 moves on a nine-wide board.
    const int moves = mode.size + Below(rng, 5 * mode.size);
    for (int m = 0; m < moves; ++m) {
        bool placed = false;
        // Each try draws a fresh piece and turn, so one piece that fits nowhere does not end the
        // game. When all eight fail, the board is returned with fewer moves than planned.
        for (int attempt = 0; attempt < 8 && !placed; ++attempt) {
            const Matrix piece = RandomTurn(
                shapes[static_cast<std::size_t>(Below(rng, static_cast<int>(shapes.size())))], rng);
            const auto legal = LegalMoves(board, piece);
            if (legal.empty()) continue;
            Play(board, piece,
                 legal[static_cast<std::size_t>(Below(rng, static_cast<int>(legal.size())))],
                 mode.boxSize);
            placed = true;
        }
        if (!placed) break;
    }
    return board;
}

// Plays the best-scoring legal move, or returns false with the board untouched when there is none.
// Scores are multiplied by 4 before 0 to 5 is added, so chance can reverse close scores only: 10
// becomes 40 to 45 and can beat 11 at 44 to 49, but not 12 at 48 or more. Equal totals keep the
// earlier move.
bool PlayGreedy(Matrix& board, const Matrix& piece, int boxSize, Rng& rng) {
    Move best;
    for (Move m : LegalMoves(board, piece)) {
        // A little noise keeps the bot from playing the same game on every seed.
        m.score = GreedyScore(board, piece, m, boxSize) * 4 + Below(rng, 6);
        if (m.score > best.score) best = m;
    }
    if (best.row < 0) return false;
    Play(board, piece, best, boxSize);
    return true;
}

// Returns the copy taken before the failing deal, so the result never contains part of that deal.
// The three pieces go down greedily in the order drawn; a failure means this play got stuck, not
// that no placement of the three exists. If no deal fails within 12 times size deals, 108 on a
// nine-wide board, the board reached by then is returned.
Matrix Late(BoardMode mode, const std::vector<Matrix>& shapes, Rng& rng) {
    Matrix board(mode.size, mode.size);
    for (int deal = 0; deal < 12 * mode.size; ++deal) {
        const Matrix dealtOn = board;
        for (int p = 0; p < 3; ++p) {
            const Matrix piece = RandomTurn(
                shapes[static_cast<std::size_t>(Below(rng, static_cast<int>(shapes.size())))], rng);
            if (!PlayGreedy(board, piece, mode.boxSize, rng)) return dealtOn;
        }
    }
    return board;
}

// Looks for open neighbours only: the board's edge does not count as a hole, and the cell itself
// is not examined.
bool Isolated(const Matrix& board, int r, int c, bool diagonalsToo) {
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            if ((dr == 0 && dc == 0) || (!diagonalsToo && dr != 0 && dc != 0)) continue;
            const int nr = r + dr, nc = c + dc;
            if (nr >= 0 && nc >= 0 && nr < board.Rows() && nc < board.Cols() && board(nr, nc) == 0)
                return false;
        }
    return true;
}

/// A row (kind 0), column (kind 1) or box (kind 2) of the board, by index.
struct Line {
    int kind = -1;
    int index = -1;
};

bool InLine(Line line, int r, int c, BoardMode mode) {
    if (line.kind == 0) return r == line.index;
    if (line.kind == 1) return c == line.index;
    // Boxes are numbered left to right, then downwards: with size 9 and box size 3, cell (4, 7)
    // lies in box 1 * 3 + 2 = 5. If the size is not a multiple of the box size, cells in the
    // leftover strip belong to no box.
    const int perBand = mode.size / mode.boxSize;
    if (r >= perBand * mode.boxSize || c >= perBand * mode.boxSize) return false;
    return (r / mode.boxSize) * perBand + c / mode.boxSize == line.index;
}

int HolesIn(const Matrix& board, Line line, BoardMode mode) {
    int holes = 0;
    for (int r = 0; r < mode.size; ++r)
        for (int c = 0; c < mode.size; ++c) holes += board(r, c) == 0 && InLine(line, r, c, mode);
    return holes;
}

/// The first line with fewer than two holes; kind -1 when there is none.
Line ThinLine(const Matrix& board, BoardMode mode) {
    const int perBand = mode.boxSize >= 1 ? mode.size / mode.boxSize : 0;
    // Rows, columns and boxes to test: 9, 9 and 9 for size 9 with box size 3, but 12, 12 and 16
    // for size 12 with box size 3.
    const int counts[3] = {mode.size, mode.size, perBand * perBand};
    for (int kind = 0; kind < 3; ++kind)
        for (int index = 0; index < counts[kind]; ++index)
            if (HolesIn(board, {kind, index}, mode) < 2) return {kind, index};
    return {};
}

/// How many of the lines through (r, c) still have fewer than two holes.
int ThinLinesThrough(const Matrix& board, int r, int c, BoardMode mode) {
    int thin = 0;
    for (int kind = 0; kind < 3; ++kind) {
        int index = kind == 0 ? r : kind == 1 ? c : -1;
        if (kind == 2) {
            const int perBand = mode.size / mode.boxSize;
            if (r >= perBand * mode.boxSize || c >= perBand * mode.boxSize) continue;
            index = (r / mode.boxSize) * perBand + c / mode.boxSize;
        }
        thin += HolesIn(board, {kind, index}, mode) < 2;
    }
    return thin;
}

/// Opens holes in a full board until every row, column and box has at least two, so
/// that no line is full and no single cell completes one. Holes never touch side by
/// side, and touch corner to corner only where nothing else helps; each goes where it
/// serves the most thin lines. False when stuck.
bool CarveHoles(Matrix& board, BoardMode mode, Rng& rng) {
    // Each round either opens one cell or gives up, so the loop ends.
    while (ThinLine(board, mode).kind >= 0) {
        std::vector<std::pair<int, int>> best;
        int bestRank = 0;
        for (int r = 0; r < mode.size; ++r)
            for (int c = 0; c < mode.size; ++c) {
                // Cells beside a hole are ruled out altogether, which is how carving can get stuck
                // while thin lines remain.
                if (board(r, c) != 1 || !Isolated(board, r, c, false)) continue;
                const int thin = ThinLinesThrough(board, r, c, mode);
                if (thin == 0) continue;
                // A cell lies on at most three lines, so the bonus of 4 puts any cell without a
                // diagonal hole (5 to 7) above any cell with one (1 to 3).
                const int rank = thin + (Isolated(board, r, c, true) ? 4 : 0);
                // A better rank drops the earlier ties; the equality test that follows then stores
                // this cell as the first of the new list.
                if (rank > bestRank) best.clear(), bestRank = rank;
                if (rank == bestRank) best.emplace_back(r, c);
            }
        if (best.empty()) return false;
        // Drawing among the equally ranked cells is what makes the boards differ from seed to
        // seed.
        const auto [r, c] =
            best[static_cast<std::size_t>(Below(rng, static_cast<int>(best.size())))];
        board(r, c) = 0;
    }
    return true;
}

Matrix Crowded(BoardMode mode, const std::vector<Matrix>& shapes, Rng& rng) {
    const auto candidates = BuildCandidates(shapes, false, false);
    FastFittableSearch search;
    Matrix board(mode.size, mode.size, 1);
    for (int attempt = 0; attempt < 40; ++attempt) {
        board = Matrix(mode.size, mode.size, 1);
        if (!CarveHoles(board, mode, rng)) continue;
        // Tested only once carving has succeeded, so an accepted board has no full line. After 40
        // attempts the last board is returned as it stands: a hand may fit on it, or its carving
        // may have stopped midway.
        if (!search.FindHand(board, candidates, mode.boxSize).found) return board;
    }
    return board;
}

}  // namespace

std::string DefaultContentDir() {
    return TESSIVO_CONTENT_DIR;
}

bool LoadCatalogues(const std::string& contentDir, Catalogues& out, std::string& error) {
    json settings;
    // Unreadable settings leave `out` untouched, while a later failure leaves it partly filled.
    // The advanced list is read only after the standard one has succeeded, so `error` describes
    // the first failure.
    if (!ReadJson(contentDir + "/data/GamePlaySettings.json", settings, error)) return false;
    out = {};
    return LoadList(contentDir, settings, "standardBlockShapesInfo", out.standard, error) &&
           LoadList(contentDir, settings, "advancedBlockShapesInfo", out.advanced, error);
}

// Divides positions by 100, shifts them to start at zero and flips y so that row 0 is the top.
// Children at (0, 0), (100, 0) and (0, 100) become a 2 by 2 matrix with the last one at row 0,
// column 0 and the others along row 1. Division truncates toward zero, so positions should be
// multiples of 100.
Matrix ShapeFromTemplate(const json& shapeTemplate) {
    struct Cell {
        int x, y;
        bool active;
    };
    std::vector<Cell> cells;
    for (const json& child : shapeTemplate.value("children", json::array())) {
        const json pos = child.value("rect", json::object()).value("pos", json::array({0, 0}));
        if (!pos.is_array() || pos.size() < 2) continue;
        cells.push_back(
            {pos[0].get<int>() / 100, pos[1].get<int>() / 100, child.value("active", true)});
    }
    // Has to come before minmax_element, which returns the end iterator for an empty range, and
    // that must not be dereferenced.
    if (cells.empty()) return {};
    auto [minX, maxX] =
        std::minmax_element(cells.begin(), cells.end(), [](auto& a, auto& b) { return a.x < b.x; });
    auto [minY, maxY] =
        std::minmax_element(cells.begin(), cells.end(), [](auto& a, auto& b) { return a.y < b.y; });
    Matrix shape(maxY->y - minY->y + 1, maxX->x - minX->x + 1);
    for (const Cell& cell : cells)
        if (cell.active) shape(maxY->y - cell.y, cell.x - minX->x) = 1;
    return shape;
}

std::string_view CatalogueName(CatalogueKind kind) {
    switch (kind) {
        case CatalogueKind::Standard:
            return "standard";
        case CatalogueKind::Advanced:
            return "advanced";
        case CatalogueKind::Mixed:
            return "mixed";
    }
    return "?";
}

std::vector<Matrix> Catalogue(const Catalogues& all, CatalogueKind kind) {
    if (kind == CatalogueKind::Standard) return all.standard;
    if (kind == CatalogueKind::Advanced) return all.advanced;
    // Standard shapes keep their indices in the mixed list; advanced entry i moves to the standard
    // count plus i.
    std::vector<Matrix> mixed = all.standard;
    mixed.insert(mixed.end(), all.advanced.begin(), all.advanced.end());
    return mixed;
}

std::string_view ClassName(BoardClass cls) {
    switch (cls) {
        case BoardClass::Empty:
            return "empty";
        case BoardClass::Fill30:
            return "fill30";
        case BoardClass::Fill50:
            return "fill50";
        case BoardClass::Fill70:
            return "fill70";
        case BoardClass::Played:
            return "played";
        case BoardClass::Late:
            return "late";
        case BoardClass::Crowded:
            return "crowded";
    }
    return "?";
}

// The box size is part of the name because two modes can share a board size: 12x12/3 and 12x12/4.
std::string ModeName(BoardMode mode) {
    return std::to_string(mode.size) + "x" + std::to_string(mode.size) + "/" +
           std::to_string(mode.boxSize);
}

std::string OptionsName(DealOptions options) {
    if (options.spawnRotation && options.spawnDuplicates) return "rot+dup";
    if (options.spawnRotation) return "rot";
    if (options.spawnDuplicates) return "dup";
    return "plain";
}

Matrix MakeBoard(BoardClass cls, BoardMode mode, const std::vector<Matrix>& shapes,
                 std::uint64_t seed) {
    // Class and mode enter the seed so that equal seeds give different streams: late on 9x9/3 adds
    // 5 * 1000 + 147, crowded on 12x12/4 adds 6 * 1000 + 196. The class counts by its enum
    // position, so reordering BoardClass changes the generated boards.
    Rng rng(seed * 0x9e3779b97f4a7c15ull + static_cast<std::uint64_t>(cls) * 1000 +
            static_cast<std::uint64_t>(mode.size * 16 + mode.boxSize));
    switch (cls) {
        case BoardClass::Empty:
            return Matrix(mode.size, mode.size);
        case BoardClass::Fill30:
            return RandomFill(mode.size, 30, rng);
        case BoardClass::Fill50:
            return RandomFill(mode.size, 50, rng);
        case BoardClass::Fill70:
            return RandomFill(mode.size, 70, rng);
        case BoardClass::Played:
            return Played(mode, shapes, rng);
        case BoardClass::Late:
            return Late(mode, shapes, rng);
        case BoardClass::Crowded:
            return Crowded(mode, shapes, rng);
    }
    return Matrix(mode.size, mode.size);
}

std::array<SearchCandidate, 3> RandomHand(const std::vector<Matrix>& catalogue,
                                          std::uint64_t seed) {
    Rng rng(seed ^ 0x5eedba5e1234ull);
    std::array<SearchCandidate, 3> hand;
    const int count = static_cast<int>(catalogue.size());
    for (SearchCandidate& candidate : hand) {
        const int index = Below(rng, count);
        // The matrix is stored unturned with its angle beside it. The index is drawn before the
        // angle, and swapping the two draws would change the hand for a given seed.
        candidate = {index, catalogue[static_cast<std::size_t>(index)], 90 * Below(rng, 4)};
    }
    return hand;
}

}  // namespace BlockModules::Scripts::Corpus
