// The saved game of random games of every mode, on the real scene: a continued game saves the
// very record it was restored from, and playing on from it ends where playing on without
// stopping ends, board, bombs, counters and clock.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/GameProgressTracker.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/GameFixture.h"

namespace {

struct ModeCase {
    const char* name;
    GameMode mode;
};

/// What a game has come to: everything the saved game and the next moves depend on.
struct GameState {
    std::string board;
    std::vector<std::pair<int, int>> bombs;
    std::vector<int> bombCounters;
    int score = 0, blocks = 0, lines = 0, placed = 0, seconds = 0;
    bool rescueDone = false, ending = false;

    bool operator==(const GameState&) const = default;
};

void PrintTo(const GameState& s, std::ostream* os) {
    *os << "score " << s.score << ", moves " << s.blocks << ", lines " << s.lines << ", placed "
        << s.placed << ", seconds " << s.seconds << ", bombs " << s.bombs.size()
        << (s.ending ? ", ending" : "") << "\n"
        << s.board;
}

class SavedGamePropertyTest : public testsupport::GameTest {
protected:
    SavedGamePropertyTest() : GameTest(0.01) {}

    /// The shapes the moves are played with; each move takes the first that fits somewhere.
    static constexpr const char* kShapes[] = {"Single",       "Bar2H", "Bar3V", "Square2",
                                              "CornerSmall0", "T0",    "L1",    "Bar5H"};

    std::string Key(GameMode mode) const { return GameProgressTracker::KeyOf(mode); }

    GameState State() {
        GameState s;
        const BoardModel& model = Board().Model();
        s.board = model.Text();
        s.bombs = model.Bombs();
        for (auto [r, c] : s.bombs) s.bombCounters.push_back(*model.BombCounter(r, c));
        const GameSession& game = Ui().Session();
        s.score = game.score;
        s.blocks = game.blocks;
        s.lines = game.totalLinesCompleted;
        s.placed = game.totalShapesPlaced;
        s.seconds = game.GetRemainingTimer();
        s.rescueDone = game.rescueDone;
        s.ending = game.IsEnding();
        return s;
    }

    /// One move: a shape picked by `rng` put where the model first takes it, from a position
    /// `rng` also picks; false when the board takes none of the shapes anywhere.
    bool PlayMove(std::mt19937& rng) {
        const int side = Side();
        std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(kShapes)) - 1);
        std::uniform_int_distribution<int> from(0, side * side - 1);
        const int first = pick(rng), start = from(rng);
        for (std::size_t k = 0; k < std::size(kShapes); ++k) {
            const char* name = kShapes[(static_cast<std::size_t>(first) + k) % std::size(kShapes)];
            // A single waits in the next slot: the tray is never emptied, so no hand is dealt
            // from the engine's random draws, which differ after a restart.
            SetTray({name, "Single"});
            BlockShape& shape = *SlotShape(0);
            for (int i = 0; i < side * side; ++i) {
                const int at = (start + i) % (side * side);
                if (!Board().Model().Fits(shape.activeBlocksOffset, at / side, at % side)) continue;
                Drop(shape, at / side, at % side);
                RunFor(0.25);  // the tray's update, the bombs' check
                return true;
            }
        }
        return false;
    }
    /// The moves after the branch point, the same sequence in both branches.
    GameState PlayOn(std::uint32_t seed, int moves) {
        std::mt19937 rng(seed);
        for (int i = 0; i < moves && !Ui().IsGameEnding(); ++i)
            if (!PlayMove(rng)) break;
        return State();
    }
    void NoNewBombs(GameMode mode) {
        EditMode(mode, [](GameModeSettings& s) { s.blastSettings.addBombAfterMoves = 0; });
        Ui().Session().currentModeSettings.blastSettings.addBombAfterMoves = 0;
    }
    /// Equal games; their clocks to the second, since a restored clock starts its second anew.
    static void ExpectSameGame(GameState a, const GameState& b) {
        EXPECT_NEAR(a.seconds, b.seconds, 1);
        a.seconds = b.seconds;
        EXPECT_EQ(a, b);
    }
    void RestartOnTheRecord(GameMode mode, const std::string& record) {
        App().Shutdown();
        Restart();
        engine::PlayerPrefs::SetInt("tutorialShown", 1);
        engine::PlayerPrefs::SetString(Key(mode), record);
        RegisterGameComponents();
        ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
        Frame();
        Start(mode);
    }
};

TEST_F(SavedGamePropertyTest, AContinuedGameSavesItsRecordAgainAndPlaysOnAsIfNeverStopped) {
    const ModeCase modes[] = {{"6x6", GameMode::Mode_6X6},
                              {"8x8 timed", GameMode::Mode_8X8},
                              {"9x9 bombs", GameMode::Mode_9X9},
                              {"12x12 turning pieces", GameMode::Mode_12X12}};
    std::mt19937 games(20270104);
    int compared = 0;
    for (const ModeCase& m : modes) {
        for (int game = 0; game < 3; ++game) {
            const std::uint32_t before = games(), after = games();
            SCOPED_TRACE(testing::Message() << m.name << ", game " << game);
            // Bombs of the first moves only, so the moves after the branch drop none: where one
            // falls is the engine's random choice, and the two branches draw differently.
            EditMode(m.mode, [](GameModeSettings& s) { s.blastSettings.addBombAfterMoves = 2; });
            engine::PlayerPrefs::DeleteKey(Key(m.mode));
            Start(m.mode);
            PlayOn(before, 4 + static_cast<int>(before % 5));
            if (Ui().IsGameEnding()) continue;  // a game that ended keeps nothing to compare
            NoNewBombs(m.mode);
            RunFor(1.1);  // the last move's save
            const std::string record = engine::PlayerPrefs::GetString(Key(m.mode));
            ASSERT_FALSE(record.empty());
            const GameState atBranch = State();
            const GameState neverStopped = PlayOn(after, 6);

            RestartOnTheRecord(m.mode, record);
            NoNewBombs(m.mode);
            ASSERT_TRUE(Ui().Session().hasPreviosSessionProgress);
            {
                SCOPED_TRACE("the continued game is the saved one");
                ExpectSameGame(State(), atBranch);
            }
            GameProgressTracker::Instance()->SaveProgress();
            EXPECT_EQ(engine::PlayerPrefs::GetString(Key(m.mode)), record)
                << "saved again, it is the same record";
            SCOPED_TRACE("played on after the restart");
            ExpectSameGame(PlayOn(after, 6), neverStopped);
            ++compared;
            ModeLauncher::Instance()->GoHome();
            Frame();
        }
    }
    EXPECT_GE(compared, 9) << "most games reach the branch point without ending";
}

}  // namespace
