// Gameplay settings records that cannot run a game (no shapes, cells of no
// size, counters or scores the game cannot hold) are refused with the key
// named; the shipped record passes.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/GamePlaySettings.h"
#include "engine/assets/RecordLoader.h"
#include "supply/BlockSettingsController.h"
#include "supply/GamePlaySettingsCheck.h"
#include "support/EngineFixture.h"
#include "ui/GameComponents.h"

namespace {

class GamePlaySettingsCheckTest : public testsupport::EngineTest {
protected:
    // The components are registered before a test body loads any record.
    GamePlaySettingsCheckTest() { RegisterGameComponents(); }
};

TEST_F(GamePlaySettingsCheckTest, RecordsThatCannotRunAGameAreRefusedNamingTheKey) {
    constexpr int kIntMax = std::numeric_limits<int>::max();
    // Each case changes the shipped record in one respect. The logged text must contain the key,
    // and for most cases also the value and its allowed range.
    struct Case {
        const char* name;
        std::function<void(GamePlaySettings&)> edit;
        const char* logged;  // empty: playable
    } cases[] = {
        {"as shipped", [](GamePlaySettings&) {}, ""},
        {"an empty record", [](GamePlaySettings& s) { s = GamePlaySettings{}; },
         "no shape with a loadable template to deal"},
        {"cells of no size", [](GamePlaySettings& s) { s.mode_9X9.blockSize = 0; },
         "mode_9X9.blockSize = 0 is outside 1..400"},
        {"a disabled mode is not checked",
         [](GamePlaySettings& s) {
             // The same block size of 0 is refused in the enabled 9x9 mode above; here the mode is
             // off, so the record stays playable.
             s.mode_12X12.modeEnabled = false;
             s.mode_12X12.blockSize = 0;
         },
         ""},
        {"negative spacing", [](GamePlaySettings& s) { s.mode_6X6.blockSpace = -1; },
         "mode_6X6.blockSpace = -1 is outside 0..200"},
        {"no time to play",
         [](GamePlaySettings& s) {
             // The time limit is switched on with the value, so that the initial time matters to
             // this mode.
             s.mode_8X8.addTimeLimits = true;
             s.mode_8X8.timeSettings.initialTime = 0;
         },
         "mode_8X8.timeSettings.initialTime = 0 is outside"},
        {"a bomb counter at INT_MAX",
         [&](GamePlaySettings& s) {
             // As with the time limit, bombs are switched on so that the counter is in use. The
             // value fits an int but lies far above the limit of 10000.
             s.mode_9X9.addBombs = true;
             s.mode_9X9.blastSettings.blastModeCounter = kIntMax;
         },
         "mode_9X9.blastSettings.blastModeCounter = 2147483647 is outside 1..10000"},
        {"a block score at INT_MAX", [&](GamePlaySettings& s) { s.blockScore = kIntMax; },
         "blockScore = 2147483647 is outside 0..100000"},
        {"a negative line score", [](GamePlaySettings& s) { s.singleLineBreakScore = -1; },
         "singleLineBreakScore = -1 is outside"},
        {"a negative spawn weight",
         [](GamePlaySettings& s) { s.standardBlockShapesInfo[0].spawnProbability = -1; },
         "standardBlockShapesInfo[0].spawnProbability = -1 is outside"},
    };
    const auto shipped = BlockSettingsController::LoadGamePlaySettings();
    // Without a loaded record the cases below would dereference null.
    ASSERT_TRUE(shipped);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one edit from reaching the next.
        GamePlaySettings s = *shipped;
        c.edit(s);
        testsupport::LogCapture log;
        // An empty expected text starts with the terminating zero, so !*c.logged is true just for
        // the playable cases.
        EXPECT_EQ(GamePlaySettingsCheck::IsPlayable(s, "data/GamePlaySettings.json"), !*c.logged);
        if (*c.logged) {
            EXPECT_TRUE(
                log.Contains("[Settings] data/GamePlaySettings.json: " + std::string(c.logged)))
                << (log.Lines().empty() ? "(no log)" : log.Lines()[0].second);
        }
    }
}

// The loader only refuses what the field's type cannot hold; the default then stays, 20 for
// blockScore and 1.0 for the reward. 2147483648 and -2147483649 are one step past the int range at
// either end. A score of -1 fits and is kept, though the playability check has a lower limit of 0.
// For an enum, 7 names no board size and leaves the default, while 2 is BoardSize_9X9.
TEST_F(GamePlaySettingsCheckTest, NumbersTheRecordCannotHoldAreRefusedNotWrapped) {
    struct Case {
        const char* json;
        std::function<void(const GamePlaySettings&)> check;
    } cases[] = {
        {R"({"blockScore": 2147483648})", [](auto& s) { EXPECT_EQ(s.blockScore, 20); }},
        {R"({"blockScore": -2147483649})", [](auto& s) { EXPECT_EQ(s.blockScore, 20); }},
        {R"({"blockScore": 1e300})", [](auto& s) { EXPECT_EQ(s.blockScore, 20); }},
        {R"({"blockScore": -1})", [](auto& s) { EXPECT_EQ(s.blockScore, -1); }},
        {R"({"rewardPerLineCompleted": -1e300})",
         [](auto& s) { EXPECT_EQ(s.rewardPerLineCompleted, 1.0f); }},
        {R"({"mode_9X9": {"boardSize": 7}})",
         [](auto& s) { EXPECT_EQ(s.mode_9X9.boardSize, BoardSize::BoardSize_6X6); }},
        {R"({"mode_9X9": {"boardSize": 2}})",
         [](auto& s) { EXPECT_EQ(s.mode_9X9.boardSize, BoardSize::BoardSize_9X9); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A default record for each case, so a value that is still the default means the JSON
        // number was not stored.
        GamePlaySettings s;
        engine::LoadRecordFrom(nlohmann::json::parse(c.json), s, "data/GamePlaySettings.json");
        c.check(s);
    }
}

}  // namespace
