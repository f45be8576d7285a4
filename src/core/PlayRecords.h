#pragma once
// The player's lifetime records that the achievements read: games started per mode, games
// finished, lines and boxes cleared, the most lines of one drop, the longest run of clearing
// drops, rescues and boards emptied by one drop. Kept in the preference store, counted from the
// game screen's events while enabled, and after each change the achievements are checked.
// The first-time lesson raises no move events, so it counts for nothing here.

#include <string>

#include "achievements/ZoltAchievement.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "model/BoardModel.h"
#include "model/GameTypes.h"

class GamePlay;

class PlayRecords : public engine::Component {
public:
    static constexpr const char* kGamesFinished = "statGamesFinished";
    static constexpr const char* kLinesCleared = "statLinesCleared";
    static constexpr const char* kBoxesCleared = "statBoxesCleared";
    static constexpr const char* kMostLinesAtOnce = "statMostLinesAtOnce";
    static constexpr const char* kLongestStreak = "statLongestStreak";
    static constexpr const char* kRescuesUsed = "statRescuesUsed";
    static constexpr const char* kPerfectClears = "statPerfectClears";
    /// Gems paid for each achievement completed.
    static constexpr int kRewardGems = 10;

    static std::string GamesStartedKey(GameMode mode) {
        return "statGamesStarted_" + ToString(mode);
    }
    static int Get(std::string_view key);
    static int GamesStarted();
    /// How many of the four modes were played at least once.
    static int ModesPlayed();

    /// Counts one drop the board accepted; `boardEmpty` when it left no filled cell.
    void CountDrop(const BoardModel::Move& move, bool boardEmpty);
    void CountGameStarted(GameMode mode);
    void CountGameFinished();
    void CountRescue();

protected:
    void OnEnable() override;
    /// By now every listener of the scene has subscribed: rewards granted before the scene
    /// was there are paid and shown.
    void Start() override;
    void OnDisable() override;

private:
    static void Add(std::string_view key, int amount);
    static void Raise(std::string_view key, int value);
    static bool IsBoardEmpty(const BoardModel& model);
    void Changed();

    int streak_ = 0;
    engine::Event<GameMode>::Subscription started_, finished_;
    engine::Event<const BoardModel::Move&>::Subscription dropped_;
    engine::Event<const engine::Node*>::Subscription rescued_;
    engine::Event<int>::Subscription currency_;
    engine::Event<const StandardModules::Social_Platform_Plugin::Scripts::ZoltAchievement&>::
        Subscription granted_;
};
