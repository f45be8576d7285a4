/*
 * Turns game events into integer counters in PlayerPrefs. OnEnable subscribes to starts, game
 * overs, drops, paid rescues, currency changes and granted rewards, and OnDisable lets the
 * subscriptions go. The Count methods write through Add, for sums, or Raise, for maxima, and then
 * call Changed, which saves and has the achievements checked. The running streak is kept only in
 * memory, so each game start resets it and each drop updates it before the records are written.
 */
#include "core/PlayRecords.h"

#include <algorithm>
#include <climits>

#include "achievements/AchievementManager.h"
#include "achievements/QuestRewards.h"
#include "core/BlockShape.h"
#include "core/GameEvents.h"
#include "core/GamePlay.h"
#include "core/RescueGame.h"
#include "engine/prefs/PlayerPrefs.h"
#include "profile/CurrencyManager.h"

using StandardModules::Social_Platform_Plugin::Scripts::AchievementManager;
using StandardModules::Social_Platform_Plugin::Scripts::QuestRewards;
using StandardModules::Social_Platform_Plugin::Scripts::ZoltAchievement;

namespace {
// The modes that the two totals below go through. A mode left out here would still get its own
// counter from CountGameStarted, but would be missing from GamesStarted and ModesPlayed.
constexpr GameMode kPlayModes[] = {GameMode::Mode_6X6, GameMode::Mode_8X8, GameMode::Mode_9X9,
                                   GameMode::Mode_12X12};
}

// A missing key and a negative stored value both read as 0, so callers can rely on a count that is
// never negative.
int PlayRecords::Get(std::string_view key) {
    return std::max(0, engine::PlayerPrefs::GetInt(key, 0));
}

int PlayRecords::GamesStarted() {
    // Summed in 64 bits and then capped: two modes at 2,000,000,000 each make 4,000,000,000, which
    // is returned as INT_MAX.
    long long total = 0;
    for (GameMode mode : kPlayModes) total += Get(GamesStartedKey(mode));
    return static_cast<int>(std::min<long long>(total, INT_MAX));
}

int PlayRecords::ModesPlayed() {
    return static_cast<int>(std::count_if(std::begin(kPlayModes), std::end(kPlayModes),
                                          [](GameMode m) { return Get(GamesStartedKey(m)) > 0; }));
}

void PlayRecords::Add(std::string_view key, int amount) {
    // The sum stops at INT_MAX; wrapped to a negative number, the record would read back through
    // Get as 0.
    const long long sum = static_cast<long long>(Get(key)) + amount;
    engine::PlayerPrefs::SetInt(key, static_cast<int>(std::min<long long>(sum, INT_MAX)));
}

void PlayRecords::Raise(std::string_view key, int value) {
    if (value > Get(key)) engine::PlayerPrefs::SetInt(key, value);
}

bool PlayRecords::IsBoardEmpty(const BoardModel& model) {
    for (int row = 0; row < model.Side(); ++row)
        for (int column = 0; column < model.Side(); ++column)
            if (model.IsFilled(row, column)) return false;
    return true;
}

void PlayRecords::OnEnable() {
    started_ =
        GameEvents::OnGameStartedEvent.Subscribe([this](GameMode mode) { CountGameStarted(mode); });
    finished_ = GameEvents::OnGameOverEvent.Subscribe([this](GameMode) { CountGameFinished(); });
    dropped_ = BlockShape::OnShapeDroppedEvent.Subscribe([this](const BoardModel::Move& move) {
        const GamePlay* board = GamePlay::Instance();
        // The board is read while the drop event is being raised. Without a board the drop still
        // counts, but not as a perfect clear.
        CountDrop(move, board && IsBoardEmpty(board->Model()));
    });
    rescued_ =
        RescueGame::OnGemsPaidEvent.Subscribe([this](const engine::Node*) { CountRescue(); });
    // A collected daily reward pays gems: the week's achievement may have moved.
    currency_ = CurrencyManager::OnCurrencyUpdated.Subscribe(
        [](int) { AchievementManager::CheckAchievementUnlock(); });
    granted_ = QuestRewards::OnRewardGrantedEvent.Subscribe([](const ZoltAchievement&) {
        if (CurrencyManager* currency = CurrencyManager::ExistingInstance())
            currency->AddGems(kRewardGems);
    });
}

void PlayRecords::Start() {
    QuestRewards::AnnounceHeld();
}

void PlayRecords::OnDisable() {
    started_.Reset();
    finished_.Reset();
    dropped_.Reset();
    rescued_.Reset();
    currency_.Reset();
    granted_.Reset();
}

void PlayRecords::CountGameStarted(GameMode mode) {
    if (mode == GameMode::Tutorial) return;
    streak_ = 0;
    Add(GamesStartedKey(mode), 1);
    Changed();
}

void PlayRecords::CountGameFinished() {
    Add(kGamesFinished, 1);
    Changed();
}

void PlayRecords::CountRescue() {
    Add(kRescuesUsed, 1);
    Changed();
}

// Drops clearing 1, 2, 0 and 1 lines take the streak through 1, 2, 0 and 1, and the longest streak
// is raised to 2. A drop that clears nothing only ends the streak: it writes no record and
// triggers no save.
void PlayRecords::CountDrop(const BoardModel::Move& move, bool boardEmpty) {
    const int lines = move.Lines();
    streak_ = lines > 0 ? streak_ + 1 : 0;
    if (lines == 0) return;
    Add(kLinesCleared, static_cast<int>(move.rows.size() + move.columns.size()));
    Add(kBoxesCleared, static_cast<int>(move.grids.size()));
    Raise(kMostLinesAtOnce, lines);
    Raise(kLongestStreak, streak_);
    if (boardEmpty) Add(kPerfectClears, 1);
    Changed();
}

// Called once per counted event, after its last Add or Raise, so that the achievement check sees
// all the new values together.
void PlayRecords::Changed() {
    engine::PlayerPrefs::Save();
    AchievementManager::CheckAchievementUnlock();
}
