// Saved games read back from the store: records a damaged disk or an edited
// file could hold are refused with the key named and a fresh game, and a move
// survives the app being closed or sent away right after it, together with
// the best score it set.

#include <gtest/gtest.h>

#include <string>

#include "core/GameProgressTracker.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "profile/ProfileManager.h"
#include "support/GameFixture.h"

namespace {

/// A record as the writer produces it for a side x side board, one piece at (0, 0).
nlohmann::json Record(int side) {
    nlohmann::json grid = nlohmann::json::array();
    for (int r = 0; r < side; ++r) {
        std::string row;
        for (int c = 0; c < side; ++c)
            row += std::string(c ? "," : "") + (r == 0 && c == 0 ? "False-Pink" : "True-GridA");
        grid.push_back(row);
    }
    return {{"gridData", grid},
            {"currentShapesInfo",
             {{{"isAdvanceShape", false}, {"shapeName", "Single"}, {"shapeRotation", 0}}}},
            {"allBombInfo", nlohmann::json::array()},
            {"score", 120},
            {"blocks", 7},
            {"totalLinesCompleted", 1},
            {"rescueDone", false},
            {"remainingTimer", 0},
            {"totalShapesPlaced", 7}};
}

std::string With(int side, const char* key, nlohmann::json value) {
    nlohmann::json j = Record(side);
    j[key] = std::move(value);
    return j.dump();
}

struct BadRecord {
    const char* name;
    GameMode mode;
    std::string text;
    const char* key;  // the key the log line must name
};

class ProgressRecordTest : public testsupport::GameTest {
protected:
    ProgressRecordTest() : GameTest(0.01) {}

    std::string Key(GameMode m) const { return GameProgressTracker::KeyOf(m); }
    /// What is on disk now, read as the next run would.
    engine::PreferenceStore Disk() {
        App().Prefs().WaitForFlushes();
        return engine::PreferenceStore(DataDir() / "data" / "prefs.sqlite");
    }
    void PlaceSingleAt(int r, int c) {
        SetTray({"Single"});
        Drop(*SlotShape(0), r, c);
    }
    /// The stored game on disk holds the move at (0, 0) and the score; the best score is `best`
    /// (by default the game's score).
    void ExpectMoveOnDisk(int score, int best = -1) {
        engine::PreferenceStore disk = Disk();
        auto saved = ProgressData::FromJson(disk.GetString(Key(GameMode::Mode_9X9)));
        ASSERT_TRUE(saved) << "no stored game";
        EXPECT_EQ(saved->score, score);
        ASSERT_FALSE(saved->gridData.empty());
        EXPECT_EQ(saved->gridData[0].substr(0, 6), "False-") << saved->gridData[0];
        EXPECT_EQ(disk.GetInt(ProfileManager::BestScoreKey(GameMode::Mode_9X9)),
                  best < 0 ? saved->score : best);
    }
};

TEST_F(ProgressRecordTest, OutOfRangeRecordsAreRefusedNamingTheKeyAndKeptAside) {
    const BadRecord cases[] = {
        {"score INT_MAX", GameMode::Mode_6X6, With(6, "score", 2147483647), "\"score\""},
        {"score INT_MIN", GameMode::Mode_6X6, With(6, "score", -2147483648LL), "\"score\""},
        {"moves -1", GameMode::Mode_6X6, With(6, "blocks", -1), "\"blocks\""},
        {"lines 1e300", GameMode::Mode_6X6, With(6, "totalLinesCompleted", 1e300),
         "\"totalLinesCompleted\""},
        {"placements past int", GameMode::Mode_6X6, With(6, "totalShapesPlaced", 4294967296LL),
         "\"totalShapesPlaced\""},
        {"timer 1e300", GameMode::Mode_8X8, With(8, "remainingTimer", 1e300), "\"remainingTimer\""},
        {"rotation 1e300", GameMode::Mode_6X6,
         With(6, "currentShapesInfo", {{{"shapeName", "Single"}, {"shapeRotation", 1e300}}}),
         "\"shapeRotation\""},
        {"bomb counter INT_MIN", GameMode::Mode_9X9,
         With(9, "allBombInfo",
              {{{"rowId", 0}, {"columnId", 0}, {"remainCounter", -2147483648LL}}}),
         "\"remainCounter\""},
        {"bomb off the board", GameMode::Mode_6X6,
         With(6, "allBombInfo", {{{"rowId", 6}, {"columnId", 0}, {"remainCounter", 3}}}),
         "\"allBombInfo\""},
        // Absent keys would read as a bomb at 0 on (0, 0): one that never goes off.
        {"bomb with no keys", GameMode::Mode_9X9,
         With(9, "allBombInfo", {nlohmann::json::object()}), "\"rowId\""},
        {"bomb with no counter", GameMode::Mode_9X9,
         With(9, "allBombInfo", {{{"rowId", 0}, {"columnId", 0}}}), "\"remainCounter\""},
        {"bomb on a free cell", GameMode::Mode_9X9,
         With(9, "allBombInfo", {{{"rowId", 3}, {"columnId", 3}, {"remainCounter", 3}}}),
         "row 3, column 3"},
        {"9x9 record in a 6x6 game", GameMode::Mode_6X6, Record(9).dump(), "\"gridData\""},
        {"a row too few", GameMode::Mode_8X8,
         [] {
             auto j = Record(8);
             j["gridData"].erase(7);
             return j.dump();
         }(),
         "\"gridData\""},
        {"a row too short", GameMode::Mode_8X8,
         [] {
             auto j = Record(8);
             j["gridData"][3] = "True-GridA,True-GridA";
             return j.dump();
         }(),
         "\"gridData\" row 3"},
        {"a cell without a tag", GameMode::Mode_6X6,
         [] {
             auto j = Record(6);
             j["gridData"][2] = "True,True-GridA,True-GridA,True-GridA,True-GridA,True-GridA";
             return j.dump();
         }(),
         "\"gridData\" row 2 cell 0"},
        {"a cell that is neither free nor filled", GameMode::Mode_6X6,
         [] {
             auto j = Record(6);
             j["gridData"][1] = "junk-Pink,True-GridA,True-GridA,True-GridA,True-GridA,True-GridA";
             return j.dump();
         }(),
         "\"gridData\" row 1 cell 0"},
        {"score as text", GameMode::Mode_6X6, With(6, "score", "120"), "\"score\""},
    };
    for (const BadRecord& bad : cases) {
        SCOPED_TRACE(bad.name);
        engine::PlayerPrefs::SetString(Key(bad.mode), bad.text);
        ProfileManager::SetBestScore(500, bad.mode);
        logs.Clear();
        Start(bad.mode);
        EXPECT_FALSE(Ui().Session().hasPreviosSessionProgress);
        EXPECT_EQ(BoardText().find('#'), std::string::npos) << "a fresh, empty board";
        EXPECT_EQ(Score().GetScore(), 0);
        EXPECT_EQ(Tray().GetTotalShapesPlaced(), 0);
        EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, bad.key));
        EXPECT_TRUE(logs.Contains(Key(bad.mode)));
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(Key(bad.mode)));
        EXPECT_EQ(engine::PlayerPrefs::GetString(GameProgressTracker::RefusedKeyOf(bad.mode)),
                  bad.text);
        EXPECT_EQ(ProfileManager::GetBestScore(bad.mode), 500) << "nothing else is touched";
        ModeLauncher::Instance()->GoHome();
        Frame();
    }
}

TEST_F(ProgressRecordTest, CountersAtTheirLimitRestoreAndTheNextMoveAddsWithoutOverflow) {
    nlohmann::json j = Record(9);
    for (const char* key : {"score", "blocks", "totalLinesCompleted", "totalShapesPlaced"})
        j[key] = ProgressData::kMaxCounter;
    engine::PlayerPrefs::SetString(Key(GameMode::Mode_9X9), j.dump());
    Start(GameMode::Mode_9X9);
    ASSERT_TRUE(Ui().Session().hasPreviosSessionProgress);
    EXPECT_EQ(Score().GetScore(), ProgressData::kMaxCounter);
    EXPECT_EQ(Cell(0, 0).isAvailable, false);
    PlaceSingleAt(5, 5);
    EXPECT_GT(Score().GetScore(), ProgressData::kMaxCounter);
    EXPECT_EQ(Score().GetBlocks(), ProgressData::kMaxCounter + 1);
    EXPECT_EQ(Tray().GetTotalShapesPlaced(), ProgressData::kMaxCounter + 1);
}

// A best score above the game's keeps the move from being saved with a new best, so only
// leaving the app can save it before the timed save.
TEST_F(ProgressRecordTest, AMoveIsOnDiskWhenTheAppIsLeft0_2sAfterIt) {
    struct Leaving {
        const char* name;
        void (*leave)(engine::Application&);
    };
    const Leaving ways[] = {
        {"quit", [](engine::Application& app) { app.Shutdown(); }},
        {"background", [](engine::Application& app) { app.SetPaused(true); }},
        {"focus loss", [](engine::Application& app) { app.SetFocused(false); }},
    };
    for (const Leaving& way : ways) {
        SCOPED_TRACE(way.name);
        Restart();
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::Save();                      // the last way's game leaves the disk too
        engine::PlayerPrefs::SetInt("tutorialShown", 1);  // the game starts, not the lesson
        RegisterGameComponents();
        ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
        Frame();
        ProfileManager::SetBestScore(1000, GameMode::Mode_9X9);
        Start(GameMode::Mode_9X9);
        PlaceSingleAt(0, 0);
        RunFor(0.2);
        ASSERT_FALSE(Disk().HasKey(Key(GameMode::Mode_9X9))) << "the timed save is 1 s away";
        const int score = Score().GetScore();
        way.leave(App());
        ExpectMoveOnDisk(score, 1000);
    }
}

TEST_F(ProgressRecordTest, AGameLeftRightAfterItsHandsLastDropIsDealtTheHandThatWasDue) {
    Start(GameMode::Mode_9X9);
    PlaceSingleAt(0, 0);  // the tray's last shape: its refill is 0.1 s away
    ModeLauncher::Instance()->GoHome();
    Frame();
    ASSERT_EQ(ProgressData::FromJson(engine::PlayerPrefs::GetString(Key(GameMode::Mode_9X9)))
                  ->currentShapesInfo.front()
                  .shapeName,
              "")
        << "saved with the tray empty";
    Start(GameMode::Mode_9X9);
    RunFor(1.0);
    EXPECT_TRUE(Ui().Session().hasPreviosSessionProgress);
    EXPECT_FALSE(Ui().IsGameEnding()) << "a board with room is not a lost game";
    EXPECT_FALSE(Tray().IsAllShapeContainerEmpty());
    EXPECT_FALSE(Cell(0, 0).isAvailable);
}

TEST_F(ProgressRecordTest, ASaveThatCatchesTheNextMoveStoresItsBestScoreInTheSameFlush) {
    Start(GameMode::Mode_9X9);
    PlaceSingleAt(0, 0);
    RunFor(0.2);  // the count-up has stored the first best score with its move
    ExpectMoveOnDisk(10);
    RunFor(0.75);
    PlaceSingleAt(8, 8);  // 0.05 s before the first move's save, which then holds this one
    RunFor(0.07);
    ExpectMoveOnDisk(Score().GetScore());
    EXPECT_EQ(Disk().GetInt(ProfileManager::BestScoreKey(GameMode::Mode_9X9)), 20);
}

}  // namespace
