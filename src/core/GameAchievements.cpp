/*
 * Ties every achievement to a target count and to a plain function that reads the player's present
 * count from the play records, the stored best scores or the daily reward preference. No progress
 * is kept here: the static table holds only definitions, and counts are read when a numerator
 * function is called. Create turns the rows into ZoltAchievement objects in table order, while
 * Find searches the same rows by short id.
 */
#include "core/GameAchievements.h"

#include <algorithm>

#include "core/PlayRecords.h"
#include "engine/prefs/PlayerPrefs.h"
#include "profile/DailyRewardManager.h"
#include "profile/ProfileManager.h"

using StandardModules::Social_Platform_Plugin::Scripts::ZoltAchievement;

namespace {

// A negative stored best counts as no progress, so the numerator starts from 0.
int Best(GameMode mode) {
    return std::max(0, ProfileManager::GetBestScore(mode));
}

// Reads the preference directly, with 0 when the key is missing; "ach_daily_week" completes once
// it reaches 7.
int RewardDay() {
    return std::max(0, engine::PlayerPrefs::GetInt(DailyRewardManager::kLastRewardDay, 0));
}

constexpr const char* kTrophy = "sprites/ui/icon_trophy.svg";
constexpr const char* kStar = "sprites/ui/icon_star.svg";
constexpr const char* kCrown = "sprites/ui/icon_crown.svg";

}  // namespace

// Built on the first call and kept for the rest of the run, so entry pointers from Find stay
// valid. The lambdas must capture nothing, because Entry stores a bare function pointer.
const std::vector<GameAchievements::Entry>& GameAchievements::Table() {
    // Easy ones first, so a new player sees a few fall quickly; the last ones take weeks.
    static const std::vector<Entry> table = {
        {"ach_first_game", "First Steps", kStar, 1,
         [] { return PlayRecords::Get(PlayRecords::kGamesFinished); }},
        {"ach_first_line", "Clean Cut", kStar, 1,
         [] { return PlayRecords::Get(PlayRecords::kLinesCleared); }},
        {"ach_first_box", "Boxed In", kStar, 1,
         [] { return PlayRecords::Get(PlayRecords::kBoxesCleared); }},
        {"ach_four_at_once", "Four at Once", kTrophy, 4,
         [] { return PlayRecords::Get(PlayRecords::kMostLinesAtOnce); }},
        {"ach_streak_5", "On a Roll", kTrophy, 5,
         [] { return PlayRecords::Get(PlayRecords::kLongestStreak); }},
        {"ach_all_modes", "Explorer", kStar, 4, [] { return PlayRecords::ModesPlayed(); }},
        {"ach_rescue", "Second Chance", kStar, 1,
         [] { return PlayRecords::Get(PlayRecords::kRescuesUsed); }},
        {"ach_score_6x6", "Small Wonder", kCrown, 1000, [] { return Best(GameMode::Mode_6X6); }},
        {"ach_score_8x8", "Against the Clock", kCrown, 2000,
         [] { return Best(GameMode::Mode_8X8); }},
        {"ach_score_9x9", "Bomb Squad", kCrown, 3000, [] { return Best(GameMode::Mode_9X9); }},
        {"ach_score_12x12", "Grand Board", kCrown, 5000, [] { return Best(GameMode::Mode_12X12); }},
        {"ach_daily_week", "Regular", kStar, 7, [] { return RewardDay(); }},
        {"ach_perfect_clear", "Spotless", kTrophy, 1,
         [] { return PlayRecords::Get(PlayRecords::kPerfectClears); }},
        {"ach_lines_500", "Line Master", kTrophy, 500,
         [] { return PlayRecords::Get(PlayRecords::kLinesCleared); }},
        {"ach_games_100", "Devoted", kCrown, 100, [] { return PlayRecords::GamesStarted(); }},
    };
    return table;
}

std::vector<ZoltAchievement> GameAchievements::Create() {
    std::vector<ZoltAchievement> out;
    // Passes the numerator function itself, not its result.
    for (const Entry& entry : Table())
        out.emplace_back(entry.name, std::string("com.orvane.tessivo.") + entry.id, entry.id,
                         entry.numerator, entry.denominator);
    return out;
}

const GameAchievements::Entry* GameAchievements::Find(const std::string& id) {
    // Comparing through std::string matches the characters, not the pointers; an unknown id gives
    // null.
    for (const Entry& entry : Table())
        if (id == entry.id) return &entry;
    return nullptr;
}
