// Whole games played without the pointer on the real program, headless: one
// of each mode with the keyboard only and one with a game controller's
// buttons, each from the home screen through game over and back home. The
// test plays as a player does: before every move it looks at the screen (a
// scene dump through a pipe) and chooses where a piece goes; it moves the
// focus by what the dump says is focused. Choices come from the board, so
// the test holds whatever the deal; the stepped clock stands still while the
// test thinks, so the result is the same on any machine.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "PipedProgram.h"
#include "TessivoProgram.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

bool Shown(const json& dump, const std::string& path) {
    const json* node = e2e::FindNode(dump, path);
    return node && (*node)["activeInHierarchy"] == true;
}

/// A node's rectangle in canvas reference units, y down: x, y, width, height.
std::vector<double> RectOf(const json& dump, const std::string& path) {
    const json* node = e2e::FindNode(dump, path);
    return node ? (*node)["rect"].get<std::vector<double>>() : std::vector<double>{0, 0, 0, 0};
}

/// A board cell: free, and the box it belongs to.
struct Cell {
    bool free = true;
    int box = 0;
};

struct Board {
    int side = 0;
    std::vector<Cell> cells;  // row by row
    Cell& At(int r, int c) { return cells[static_cast<std::size_t>(r * side + c)]; }
};

Board BoardOf(const json& dump) {
    Board board;
    const json* cells = e2e::FindNode(dump, "/Canvas/GamePanel/Board/Cells");
    if (!cells) return board;
    for (const auto& node : (*cells)["children"])
        if (const json* block = e2e::FindComponent(node, "Block"))
            board.side = std::max(board.side, (*block)["RowId"].get<int>() + 1);
    board.cells.resize(static_cast<std::size_t>(board.side * board.side));
    for (const auto& node : (*cells)["children"])
        if (const json* block = e2e::FindComponent(node, "Block"))
            board.At((*block)["RowId"], (*block)["ColumnId"]) = {(*block)["isAvailable"] == true,
                                                                 (*block)["GridId"].get<int>()};
    return board;
}

/// (column, row) steps of a piece's cells from its first cell, for its turn on screen.
using Offsets = std::vector<std::pair<int, int>>;

Offsets Turned(const std::vector<std::pair<int, int>>& cells, int rotation) {
    Offsets out;
    for (const auto& [r, c] : cells) {
        const int dc = c - cells.front().second, dr = r - cells.front().first;
        switch (rotation) {
            case 90:
                out.emplace_back(dr, -dc);
                break;
            case 180:
                out.emplace_back(-dc, -dr);
                break;
            case 270:
                out.emplace_back(-dr, dc);
                break;
            default:
                out.emplace_back(dc, dr);
        }
    }
    return out;
}

struct Piece {
    int slot = 0;
    std::vector<std::pair<int, int>> cells;  // (row, column) of the template, child order
    int rotation = 0;
};

/// The pieces in the tray, read from the shapes' cells as they are drawn.
std::vector<Piece> TrayOf(const json& dump) {
    std::vector<Piece> pieces;
    for (int slot = 0; slot < 3; ++slot) {
        const json* node =
            e2e::FindNode(dump, "/Canvas/GamePanel/Tray/Slot" + std::to_string(slot));
        if (!node) continue;
        for (const auto& child : (*node)["children"]) {
            const json* shape = e2e::FindComponent(child, "BlockShape");
            if (!shape) continue;
            Piece piece{slot, {}, 0};
            const int columns = (*shape)["columnSize"];
            int index = 0;
            for (const auto& cell : child["children"]) {
                if (cell["active"] == true)
                    piece.cells.emplace_back(index / columns, index % columns);
                ++index;
            }
            piece.rotation =
                ((static_cast<int>(std::lround(child["rot"].get<double>())) % 360) + 360) % 360;
            if (!piece.cells.empty()) pieces.push_back(piece);
        }
    }
    return pieces;
}

struct Move {
    int slot = 0;
    int turns = 0;  // clockwise quarter turns before the drop, 0 to 3
    int row = 0, column = 0;
    std::vector<std::pair<int, int>> cells;  // (row, column) the piece covers
    int lines = 0;                           // lines it completes
    /// Where the ghost starts when the piece is picked: the piece centred on the board.
    int startRow = 0, startColumn = 0;
};

/// Lines (rows, columns, boxes) the cells would complete.
int LinesCompleted(Board board, const std::vector<std::pair<int, int>>& cells) {
    for (const auto& [r, c] : cells) board.At(r, c).free = false;
    int lines = 0;
    std::map<int, bool> boxFull;
    for (int i = 0; i < board.side; ++i) {
        bool row = true, column = true;
        for (int j = 0; j < board.side; ++j) {
            row = row && !board.At(i, j).free;
            column = column && !board.At(j, i).free;
        }
        lines += row + column;
    }
    for (int r = 0; r < board.side; ++r)
        for (int c = 0; c < board.side; ++c) {
            auto [it, added] = boxFull.try_emplace(board.At(r, c).box, true);
            it->second = it->second && !board.At(r, c).free;
        }
    for (const auto& [box, full] : boxFull) lines += full;
    return lines;
}

/// Where to put a piece: a place that clears nothing, so the board fills and the game
/// ends; one among them chosen by the move number, so the board is left ragged. Turned
/// pieces count, in every turn, where the mode turns them, and every third move a turned
/// one is taken.
std::optional<Move> Choose(const json& dump, bool turns, int moveNumber) {
    Board board = BoardOf(dump);
    struct Candidate {
        Move move;
        int lines;
    };
    std::vector<Candidate> all;
    for (const Piece& piece : TrayOf(dump))
        for (int t = 0; t < (turns ? 4 : 1); ++t) {
            const Offsets offsets =
                Turned(piece.cells, ((piece.rotation - 90 * t) % 360 + 360) % 360);
            for (int r = 0; r < board.side; ++r)
                for (int c = 0; c < board.side; ++c) {
                    std::vector<std::pair<int, int>> cells;
                    for (const auto& [dc, dr] : offsets) {
                        const int rr = r + dr, cc = c + dc;
                        if (rr < 0 || cc < 0 || rr >= board.side || cc >= board.side ||
                            !board.At(rr, cc).free)
                            break;
                        cells.emplace_back(rr, cc);
                    }
                    if (cells.size() != offsets.size()) continue;
                    int minC = 0, maxC = 0, minR = 0, maxR = 0;
                    for (const auto& [dc, dr] : offsets) {
                        minC = std::min(minC, dc), maxC = std::max(maxC, dc);
                        minR = std::min(minR, dr), maxR = std::max(maxR, dr);
                    }
                    const int lines = LinesCompleted(board, cells);
                    all.push_back({{piece.slot, t, r, c, cells, lines,
                                    (board.side - (maxR - minR + 1)) / 2 - minR,
                                    (board.side - (maxC - minC + 1)) / 2 - minC},
                                   lines});
                }
        }
    if (all.empty()) return std::nullopt;
    std::vector<Candidate> quiet;
    for (const Candidate& c : all)
        if (c.lines == 0 && (!turns || (moveNumber % 3 == 2) == (c.move.turns > 0)))
            quiet.push_back(c);
    if (quiet.empty())
        for (const Candidate& c : all)
            if (c.lines == 0) quiet.push_back(c);
    const std::vector<Candidate>& from = quiet.empty() ? all : quiet;
    const std::size_t pick = (static_cast<std::size_t>(moveNumber) * 2654435761u) % from.size();
    return from[pick].move;
}

/// A player's hands: the keyboard's keys or a controller's buttons for each action.
struct Hands {
    bool pad = false;
    std::string Name(const char* key, const char* button) const {
        return std::string(pad ? "button " : "key ") + (pad ? button : key);
    }
    std::string Up() const { return Name("up", "dpup"); }
    std::string Down() const { return Name("down", "dpdown"); }
    std::string Left() const { return Name("left", "dpleft"); }
    std::string Right() const { return Name("right", "dpright"); }
    std::string Press() const { return Name("enter", "a"); }
    std::string Back() const { return Name("back", "b"); }
    std::string Turn() const { return Name("r", "y"); }
    /// Game time a command takes: a controller press takes two frames of the virtual pad.
    double Takes(int presses) const { return pad ? presses * 2 / 60.0 + 0.05 : 0.05; }
};

class Player {
public:
    Player(e2e::PipedProgram& program, Hands hands) : p_(program), hands_(hands) {}

    void Do(const std::string& command, int times = 1) {
        p_.After(0.05, times > 1 ? command + " " + std::to_string(times) : command);
        p_.Wait(hands_.Takes(times));
    }
    /// Steps the focus until the dump says `path` has it; false when it never gets there.
    bool FocusOn(const std::string& path) {
        for (int i = 0; i < 16; ++i) {
            last = p_.Dump(hands_.Takes(1));
            const json& navigator =
                e2e::ComponentAt(last, "/Services/FocusNavigator", "FocusNavigator");
            if (navigator.value("ringShown", false) && navigator["focused"] == path) return true;
            if (!navigator.value("ringShown", false) || !navigator["focused"].is_string()) {
                Do(hands_.Down());  // the first key only shows where the focus is
                continue;
            }
            const auto from = RectOf(last, navigator["focused"]), to = RectOf(last, path);
            const double dx = (to[0] + to[2] / 2) - (from[0] + from[2] / 2);
            const double dy = (to[1] + to[3] / 2) - (from[1] + from[3] / 2);
            if (std::fabs(dy) >= std::fabs(dx))
                Do(dy > 0 ? hands_.Down() : hands_.Up());
            else
                Do(dx > 0 ? hands_.Right() : hands_.Left());
        }
        return false;
    }
    /// Picks the piece of `slot`: its digit, or the right shoulder until it is held. False
    /// when the piece was reached through others, whose ghost it then takes over.
    bool Pick(int slot, const json& dump) {
        if (!hands_.pad) {
            Do("key " + std::to_string(slot + 1));
            return true;
        }
        int presses = 1;
        for (const Piece& piece : TrayOf(dump)) presses += piece.slot < slot;
        Do("button rb", presses);
        return presses == 1;
    }
    /// Where the held piece's ghost is, as the screen says; checks that `slot` is held.
    std::pair<int, int> Ghost(int slot) {
        const json held = p_.Dump();
        const json& keys = e2e::ComponentAt(held, "/Canvas/GamePanel/KeyboardPlay", "KeyboardPlay");
        EXPECT_EQ(keys["pickedSlot"], slot);
        return {keys.value("ghostRow", 0), keys.value("ghostColumn", 0)};
    }
    /// One move chosen from the board; false when no piece fits.
    bool PlayMove(bool turns, int moveNumber) {
        const std::optional<Move> move = Choose(last, turns, moveNumber);
        if (!move) return false;
        // A piece picked from none held starts centred on the board. One reached through
        // others keeps the ghost where they had it, and a turned piece turns about its
        // middle: where the ghost went then, the screen says.
        const bool centred = Pick(move->slot, last);
        if (move->turns) Do(hands_.Turn(), move->turns);
        int row = move->startRow, column = move->startColumn;
        if (!centred || move->turns) std::tie(row, column) = Ghost(move->slot);
        const int dr = move->row - row, dc = move->column - column;
        if (dr) Do(dr > 0 ? hands_.Down() : hands_.Up(), std::abs(dr));
        if (dc) Do(dc > 0 ? hands_.Right() : hands_.Left(), std::abs(dc));
        Do(hands_.Press());
        turned += move->turns;
        // The tray refills and the game-over test runs.
        last = p_.Dump(0.8);
        const bool ending = e2e::ComponentAt(last, "/Canvas/GamePanel", "GamePlayUI")
                                .value("tryingToRescueGame", false);
        if (!ending && move->lines == 0) {
            // The piece is where it was steered to.
            Board board = BoardOf(last);
            for (const auto& [r, c] : move->cells)
                EXPECT_FALSE(board.At(r, c).free)
                    << "move " << moveNumber << " cell " << r << "," << c;
        }
        ++placed;
        return true;
    }

    json last;
    int placed = 0;
    int turned = 0;

private:
    e2e::PipedProgram& p_;
    Hands hands_;
};

struct Game {
    const char* mode;
    const char* card;
    bool turns;
    bool pad;
};

void PrintTo(const Game& game, std::ostream* out) {
    *out << game.mode << (game.pad ? " by controller" : " by keyboard");
}

class KeyboardEndToEndTest : public ::testing::TestWithParam<Game> {
protected:
    testsupport::TempDir dir;
};

TEST_P(KeyboardEndToEndTest, AWholeGameFromHomeThroughGameOverAndBackHome) {
    const Game& game = GetParam();
    e2e::SeedNoDailyRewardDue(dir.Path() / "data");
    // A small window: what is drawn does not matter here, and it costs the least to draw.
    e2e::PipedProgram program(
        {"--headless", "--seed", "21", "--data-dir", "data", "--window", "270x480"}, dir.Path());
    ASSERT_TRUE(program.Running());
    Player player(program, Hands{game.pad});
    program.After(1.0, "phase home");  // the start-up stages have run by then
    ASSERT_TRUE(player.FocusOn(std::string("/Canvas/HomePanel/") + game.card));
    player.Do(Hands{game.pad}.Press());
    player.last = program.Dump(1.2);
    ASSERT_TRUE(Shown(player.last, "/Canvas/GamePanel"));
    const int moves = 400;
    bool over = false;
    // Looks at a board where no piece fits while the game has not seen it yet: a few, then
    // the game must say it is ending.
    int stuck = 0;
    for (int i = 0; i < moves && !over; ++i) {
        if (Shown(player.last, "/Canvas/RescueGameScreen")) {
            // No rescue: its "no" button ends the game.
            ASSERT_TRUE(player.FocusOn("/Canvas/RescueGameScreen/Window/Close"));
            player.Do(Hands{game.pad}.Press());
            player.last = program.Dump(1.0);
            continue;
        }
        if (Shown(player.last, "/Canvas/GameOverScreen")) {
            over = true;
            break;
        }
        // The end of the game on its way (its banner): no piece goes on the board now.
        if (e2e::ComponentAt(player.last, "/Canvas/GamePanel", "GamePlayUI")
                .value("tryingToRescueGame", false)) {
            player.last = program.Dump(0.5);
            continue;
        }
        if (player.PlayMove(game.turns, i)) {
            stuck = 0;
            continue;
        }
        ASSERT_LT(++stuck, 8) << "no piece fits after " << player.placed
                              << " moves, and the game goes on";
        player.last = program.Dump(0.5);
    }
    ASSERT_TRUE(over) << "no game over after " << player.placed << " moves";
    EXPECT_GE(player.placed, 5);
    if (game.turns) {
        EXPECT_GT(player.turned, 0);
    }
    ASSERT_TRUE(player.FocusOn("/Canvas/GameOverScreen/Window/Home"));
    player.Do(Hands{game.pad}.Press());
    const json home = program.Dump(1.0);
    EXPECT_TRUE(Shown(home, "/Canvas/HomePanel"));
    EXPECT_FALSE(Shown(home, "/Canvas/GamePanel"));
    EXPECT_FALSE(Shown(home, "/Canvas/GameOverScreen"));
    const e2e::RunResult run = program.Quit();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    if (game.pad) {
        EXPECT_NE(run.output.find("game controller \"Virtual Controller\" connected"),
                  std::string::npos);
    }
    // The game is over in the saved state too: nothing to continue, a best score kept.
    engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
    EXPECT_FALSE(store.HasKey(std::string("gameProgress_") + game.mode));
    EXPECT_GT(store.GetInt(std::string("bestScore_") + game.mode, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, KeyboardEndToEndTest,
                         ::testing::Values(Game{"Mode_6X6", "BtnClassic", false, false},
                                           Game{"Mode_8X8", "BtnTimed", false, false},
                                           Game{"Mode_9X9", "BtnBlast", false, false},
                                           Game{"Mode_12X12", "BtnAdvanced", true, false},
                                           Game{"Mode_12X12", "BtnAdvanced", true, true}),
                         [](const ::testing::TestParamInfo<Game>& run) {
                             return std::string(run.param.mode) +
                                    (run.param.pad ? "ByController" : "ByKeyboard");
                         });

}  // namespace
