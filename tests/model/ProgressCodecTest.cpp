// The saved-game codec without a scene: random games of every mode make the same record
// after a save, a restore and a save again, and records that could only be guessed at are
// refused with the key at fault.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "model/ProgressCodec.h"

namespace {

// Checks that ProgressCodec turns a board, session and tray into a ProgressData record and back
// without loss. A ModeCase is turned into GameModeSettings, with which a session must be started
// before a record is restored into it. Random games go through save, JSON, restore and a second
// save, and the two JSON texts must be equal. The remaining tests fix how bomb cells are written,
// how the best score is judged after a restore, and which bomb records are refused.
struct ModeCase {
    const char* name;
    BoardSize size;
    int boxCode;
    bool timed;
    bool bombs;
};

constexpr ModeCase kModes[] = {
    {"6x6", BoardSize::BoardSize_6X6, 0, false, false},
    {"8x8 timed", BoardSize::BoardSize_8X8, 1, true, false},
    {"9x9 bombs", BoardSize::BoardSize_9X9, 0, false, true},
    {"12x12 timed bombs", BoardSize::BoardSize_12X12, 1, true, true},
    {"9x9 one box", BoardSize::BoardSize_9X9, 2, false, true},
};

GameModeSettings Settings(const ModeCase& mode) {
    GameModeSettings s;
    s.boardSize = mode.size;
    s.subGridSize = mode.boxCode;
    s.addTimeLimits = mode.timed;
    s.addBombs = mode.bombs;
    s.timeSettings.initialTime = 90;
    return s;
}

/// A game part-way through: pieces of several colours, bombs on some of them, counters and
/// a clock, as random as a record of the writer can be.
struct RandomGame {
    GameSession session;
    BoardModel board;
    std::vector<ShapeInfo> tray;
};

RandomGame MakeGame(const ModeCase& mode, std::mt19937& rng) {
    RandomGame g;
    g.session.Start(GameMode::Mode_9X9, Settings(mode), {}, 500);
    // The sides come from the session, so Start has to run first; the board then always fits the
    // mode.
    g.board = BoardModel(g.session.BoardSide(), g.session.BoxSide());
    std::uniform_int_distribution<int> percent(0, 99);
    const char* tags[] = {"Pink", "Blue", "Green", "Yellow"};
    for (int r = 0; r < g.board.Side(); ++r) {
        for (int c = 0; c < g.board.Side(); ++c) {
            // One roll from 0 to 99 decides the cell: 0 to 34 is a piece, 35 to 41 a bomb in bomb
            // modes, the rest free. Roll 34 gives tag 34 % 4 = 2, "Green". Bomb counters run from
            // 1 to 9, because a counter of 0 is refused on restore.
            const int roll = percent(rng);
            if (roll < 35) g.board.Occupy(r, c, tags[roll % 4]);
            // A bomb's cell is occupied and carries no piece of its own.
            if (mode.bombs && roll >= 35 && roll < 42)
                g.board.PlaceBomb(r, c, 1 + percent(rng) % 9);
        }
    }
    const char* names[] = {"Single", "Bar2H", "Square", ""};
    for (int i = 0; i < 3; ++i) {
        // One number sets all three values: 6 gives true, "Square" and 180 degrees, while 7 gives
        // false, the empty name and 0. The empty name never comes with a rotation.
        const int pick = percent(rng);
        g.tray.push_back(
            {pick % 2 == 0, names[pick % 4], pick % 4 == 3 ? 0.0f : 90.0f * (pick % 4)});
    }
    g.session.score = percent(rng) * 37;
    g.session.blocks = percent(rng);
    g.session.totalLinesCompleted = percent(rng) % 20;
    g.session.totalShapesPlaced = g.session.blocks;
    g.session.rescueDone = percent(rng) % 2 == 0;
    // The clock lies between 0 and 90, so it never exceeds the initial time of 90 from Settings.
    g.session.SetTimer(static_cast<float>(percent(rng) % 91));
    return g;
}

TEST(ProgressCodecTest, ARandomGameOfEveryModeSavesTheSameRecordAfterARestore) {
    // The fixed seed makes a failing game repeatable. All modes draw from this one generator, so a
    // new mode or an extra draw in MakeGame changes the games that follow.
    std::mt19937 rng(20270104);
    const BoardShading shading;
    for (const ModeCase& mode : kModes) {
        SCOPED_TRACE(mode.name);
        for (int game = 0; game < 60; ++game) {
            RandomGame g = MakeGame(mode, rng);
            const ProgressData first = ProgressCodec::Save(g.board, g.session, g.tray, shading);
            // Going through the JSON text also catches values lost in writing or parsing, not just
            // in Restore.
            const auto reread = ProgressData::FromJson(first.ToJson());
            ASSERT_TRUE(reread);

            // A fresh session is used, since g.session already holds the right values and would
            // hide a field that Restore forgets.
            GameSession session;
            session.Start(GameMode::Mode_9X9, Settings(mode), {}, 500);
            std::string error;
            const auto restored = ProgressCodec::Restore(*reread, session, 3, &error);
            ASSERT_TRUE(restored) << error;
            EXPECT_EQ(restored->board.Text(), g.board.Text());
            EXPECT_EQ(restored->board.Bombs(), g.board.Bombs());
            for (auto [r, c] : g.board.Bombs())
                EXPECT_EQ(restored->board.BombCounter(r, c), g.board.BombCounter(r, c));
            EXPECT_EQ(session.GetRemainingTimer(), g.session.GetRemainingTimer());
            EXPECT_TRUE(session.hasPreviosSessionProgress);

            const ProgressData again =
                ProgressCodec::Save(restored->board, session, restored->tray, shading);
            // Comparing the full text covers each saved field, including those without a check of
            // their own above.
            ASSERT_EQ(again.ToJson(), first.ToJson()) << "game " << game;
        }
    }
}

TEST(ProgressCodecTest, ABombsCellIsSavedAsOccupiedWithItsBackgroundAndOnlyInBombModes) {
    for (bool bombs : {true, false}) {
        SCOPED_TRACE(bombs ? "bomb mode" : "no bombs");
        ModeCase mode{"9x9", BoardSize::BoardSize_9X9, 0, false, bombs};
        GameSession session;
        session.Start(GameMode::Mode_9X9, Settings(mode), {}, 0);
        BoardModel board(9, 3);
        board.PlaceBomb(0, 3, 4);  // box 1: the other shade
        board.Occupy(0, 0, "Pink");
        const ProgressData d = ProgressCodec::Save(board, session, {}, BoardShading{});
        // "False" marks an occupied cell and "True" a free one. The bomb has no colour tag, so its
        // cell is written with its background: column 3 lies in box 3 / 3 = 1, which has the shade
        // GridB.
        EXPECT_EQ(ProgressData::CellsOf(d.gridData[0]).at(3), "False-GridB");
        EXPECT_EQ(ProgressData::CellsOf(d.gridData[0]).at(0), "False-Pink");
        EXPECT_EQ(ProgressData::CellsOf(d.gridData[3]).at(0), "True-GridB");
        // The board holds the bomb in both runs, but the list is filled only when the mode has
        // bombs.
        EXPECT_EQ(d.allBombInfo.size(), bombs ? 1u : 0u);
    }
}

TEST(ProgressCodecTest, AContinuedGameKnowsWhetherItHasBeatenTheBestAlready) {
    GameSession session;
    const ModeCase mode{"9x9", BoardSize::BoardSize_9X9, 0, false, false};
    struct Case {
        int savedScore, storedBest;
        bool beaten;
    };
    // A score equal to the stored best counts as beaten, as with 900 of 900, but 0 of 0 does not.
    for (Case c : {Case{400, 900, false}, Case{900, 900, true}, Case{0, 0, false}}) {
        session.Start(GameMode::Mode_9X9, Settings(mode), {}, c.storedBest);
        ProgressData d;
        d.score = c.savedScore;
        ASSERT_TRUE(ProgressCodec::Restore(d, session, 3));
        EXPECT_EQ(session.IsNewBest(), c.beaten) << c.savedScore << " of " << c.storedBest;
        // One point above the stored best, for example 901 after 900, must count as a new best
        // whatever the restored state was.
        session.NoteScore(c.storedBest + 1);
        EXPECT_TRUE(session.IsNewBest());
    }
}

TEST(ProgressCodecTest, RecordsWithBombsThatCouldOnlyBeGuessedAreRefusedNamingTheBomb) {
    // Column 0 of this row is the record's one occupied cell, so it is the one place where a bomb
    // can validly lie.
    const std::string row0 =
        "False-Pink,True-GridA,True-GridA,True-GridB,True-GridB,True-GridB,"
        "True-GridA,True-GridA,True-GridA";
    const std::string free =
        "True-GridA,True-GridA,True-GridA,True-GridB,True-GridB,True-GridB,"
        "True-GridA,True-GridA,True-GridA";
    auto record = [&](const std::string& bombs) {
        std::string grid = "\"" + row0 + "\"";
        for (int r = 1; r < 9; ++r) grid += ",\"" + free + "\"";
        return "{\"gridData\":[" + grid + "],\"allBombInfo\":[" + bombs + "],\"score\":10}";
    };
    struct Case {
        const char* name;
        std::string bombs;
        const char* named;
    };
    const Case cases[] = {
        {"no row", R"({"columnId":0,"remainCounter":3})", "rowId"},
        {"no column", R"({"rowId":0,"remainCounter":3})", "columnId"},
        {"no counter", R"({"rowId":0,"columnId":0})", "remainCounter"},
        {"gone off", R"({"rowId":0,"columnId":0,"remainCounter":0})", "remainCounter"},
        {"on a free cell", R"({"rowId":4,"columnId":4,"remainCounter":3})", "row 4, column 4"},
        {"twice on a cell",
         R"({"rowId":0,"columnId":0,"remainCounter":3},{"rowId":0,"columnId":0,"remainCounter":2})",
         "row 0, column 0"},
    };
    const ModeCase mode{"9x9", BoardSize::BoardSize_9X9, 0, false, true};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession session;
        session.Start(GameMode::Mode_9X9, Settings(mode), {}, 0);
        std::string error;
        const auto data = ProgressData::FromJson(record(c.bombs), &error);
        // Either step may refuse the record, and both write to the same error text, so the check
        // holds wherever the fault is found.
        const bool restored = data && ProgressCodec::Restore(*data, session, 3, &error);
        EXPECT_FALSE(restored);
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        // The record carries a score of 10, so a 0 here shows that nothing was copied before the
        // refusal.
        EXPECT_EQ(session.score, 0) << "a refused record leaves the session alone";
    }
    // The same record with its bomb on the piece is a game.
    GameSession session;
    session.Start(GameMode::Mode_9X9, Settings(mode), {}, 0);
    const auto data =
        ProgressData::FromJson(record(R"({"rowId":0,"columnId":0,"remainCounter":3})"));
    ASSERT_TRUE(data);
    const auto restored = ProgressCodec::Restore(*data, session, 3);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->board.BombCounter(0, 0), 3);
    // The grid and score are those of the refused records, which shows that the bomb entry alone
    // caused the refusals.
    EXPECT_EQ(session.score, 10);
}

}  // namespace
