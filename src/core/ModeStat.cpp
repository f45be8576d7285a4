/*
 * Builds a partly filled record by value; the best score is read from the profile at the call, so
 * it matters whether a new best has been stored before.
 */
#include "core/ModeStat.h"

#include "engine/core/Format.h"
#include "profile/ProfileManager.h"

StandardModule::PlayerStat ModeStat(const char* counter, std::string type, GameMode mode) {
    StandardModule::PlayerStat stat;
    stat.counter = counter;
    stat.type = std::move(type);
    stat.game_mode = ToString(mode);
    stat.boss_info = engine::FormatN0(ProfileManager::GetBestScore(mode));
    return stat;
}
