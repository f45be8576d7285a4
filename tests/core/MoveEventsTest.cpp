/*
 * Records what a drop announces and what the rest of the game has done by then. Each drop goes
 * through the real board, and the fixture turns the resulting events into strings that carry the
 * score, countdown, sounds and line count of that moment. Comparing whole strings checks the order
 * of events and of reactions together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TimeModeProgresssBar.h"
#include "engine/backend/null/NullBackend.h"
#include "support/GameFixture.h"

namespace {

std::string Ids(const std::vector<int>& ids) {
    std::string s;
    for (int id : ids) s += (s.empty() ? "" : ",") + std::to_string(id);
    return "[" + s + "]";
}

/// A timed 9x9 game with a recorder of the move events as strings. The recorder subscribes
/// last, so each line also shows what the components reacting before it have done: the
/// score, the countdown and the line-break sounds played so far.
class MoveEventsTest : public testsupport::GameTest {
protected:
    MoveEventsTest() : GameTest(0.01) {
        EditMode(GameMode::Mode_9X9, [](GameModeSettings& m) {
            m.addTimeLimits = true;
            m.timeSettings.initialTime = 60;
            m.timeSettings.addSecondsOnLineBreak = 5;
        });
        // Starts before the subscriptions below, which is how the recorder comes after the game's
        // own listeners.
        Start(GameMode::Mode_9X9);
        // Well below the initial 60, so time added by a cleared line shows plainly: two lines at 5
        // s each give 40.
        Ui().Session().remainingTime = 30;
        dropped = BlockShape::OnShapeDroppedEvent.Subscribe([this](const BoardModel::Move& m) {
            events.push_back("dropped cells=" + std::to_string(m.cells.size()) + " rows=" +
                             Ids(m.rows) + " columns=" + Ids(m.columns) + " grids=" + Ids(m.grids) +
                             " points=" + std::to_string(m.points) + State());
        });
        placed = GamePlayUI::OnShapePlacedEvent.Subscribe(
            [this] { events.push_back("placed" + State()); });
    }

    TimeModeProgresssBar& Bar() { return *Ui().timeModeProgresssBar; }
    int LineSounds() {
        int n = 0;
        for (const auto& p : Backend().audio.played)
            n += p.clip.find("line_break") != std::string::npos ? 1 : 0;
        return n;
    }
    std::string State() {
        return " | score=" + std::to_string(Score().GetScore()) +
               " time=" + std::to_string(Bar().GetRemainingTimer()) +
               " lineSounds=" + std::to_string(LineSounds()) +
               " lines=" + std::to_string(Ui().Session().totalLinesCompleted);
    }

    // Declared before the subscriptions, so it is destroyed after them and outlives the callbacks
    // that write to it.
    std::vector<std::string> events;
    engine::Event<const BoardModel::Move&>::Subscription dropped;
    engine::Event<>::Subscription placed;
};

TEST_F(MoveEventsTest, AClearingDropRaisesTheMoveThenThePlacementAndTheReactionsFollowTheMove) {
    FillRow(2, {5});
    FillColumn(5, {2});
    SetTray({"Single", "Single"});
    Drop(*SlotShape(0), 2, 5);
    // 10 for the placed cell and 170 for each of two lines, 350 in all. The 30 per line belongs to
    // clearing two at once; the single line in the last test scores 50 + 90.
    const int points = 10 + 2 * (50 + 30 + 9 * 10);
    const std::string after =
        " | score=" + std::to_string(points) + " time=40 lineSounds=1 lines=2";
    EXPECT_EQ(events, (std::vector<std::string>{
                          "dropped cells=1 rows=[2] columns=[5] grids=[] points=" +
                              std::to_string(points) + after,
                          "placed" + after,
                      }));
}

TEST_F(MoveEventsTest, ADropThatClearsNothingScoresItsCellsWithoutSoundOrTime) {
    SetTray({"Square2", "Single"});
    Drop(*SlotShape(0), 0, 0);
    // Four cells at 10 points each.
    const std::string after = " | score=40 time=30 lineSounds=0 lines=0";
    EXPECT_EQ(events, (std::vector<std::string>{
                          "dropped cells=4 rows=[] columns=[] grids=[] points=40" + after,
                          "placed" + after,
                      }));
}

TEST_F(MoveEventsTest, ADropThatDoesNotFitRaisesNothing) {
    Fill({{0, 0}});
    SetTray({"Single", "Single"});
    Drop(*SlotShape(0), 0, 0);
    // front() is evaluated only when the check fails, so it is not called on an empty vector.
    EXPECT_TRUE(events.empty()) << events.front();
    EXPECT_EQ(Score().GetScore(), 0);
}

TEST_F(MoveEventsTest, DisabledListenersDoNotReactAndReactAgainOnceEnabled) {
    // Each listener subscribes while enabled only: disabled, a drop leaves it alone.
    FillRow(0, {0});
    FillRow(1, {0});
    SetTray({"Single", "Single", "Single"});
    Score().SetEnabled(false);
    Bar().SetEnabled(false);
    Drop(*SlotShape(0), 0, 0);
    // The line is still counted and heard, as neither depends on the two disabled listeners.
    EXPECT_EQ(State(), " | score=0 time=30 lineSounds=1 lines=1");
    Score().SetEnabled(true);
    Bar().SetEnabled(true);
    Drop(*SlotShape(1), 1, 0);
    // Only the second drop shows, 150 points and 5 s: what was missed while disabled is not made
    // up later.
    EXPECT_EQ(State(),
              " | score=" + std::to_string(10 + 50 + 90) + " time=35 lineSounds=2 lines=2");
}

}  // namespace
