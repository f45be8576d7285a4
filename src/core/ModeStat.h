#pragma once
// The analytics record of a game's start or end: the counter, the kind of game, the mode
// and that mode's best score ("N0"); the caller adds the rest and sends it.

#include <string>

#include "analytics/PlayerStat.h"
#include "model/GameTypes.h"

StandardModule::PlayerStat ModeStat(const char* counter, std::string type, GameMode mode);
