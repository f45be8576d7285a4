#pragma once
// Play modes and end-of-game reasons, with the enumerator names that key
// preferences ("bestScore_Mode_9X9") and analytics values.

#include <string>

#include "engine/reflect/EnumNames.h"

enum class GameMode { Tutorial = 0, Mode_6X6 = 1, Mode_8X8 = 2, Mode_9X9 = 3, Mode_12X12 = 4 };

enum class GameOverReason { GRID_FILLED = 0, TIME_OVER = 1, BOMB_BLAST = 2 };

ENGINE_ENUM_NAMES(GameMode, {GameMode::Tutorial, "Tutorial"}, {GameMode::Mode_6X6, "Mode_6X6"},
                  {GameMode::Mode_8X8, "Mode_8X8"}, {GameMode::Mode_9X9, "Mode_9X9"},
                  {GameMode::Mode_12X12, "Mode_12X12"});
ENGINE_ENUM_NAMES(GameOverReason, {GameOverReason::GRID_FILLED, "GRID_FILLED"},
                  {GameOverReason::TIME_OVER, "TIME_OVER"},
                  {GameOverReason::BOMB_BLAST, "BOMB_BLAST"});

/// "Mode_9X9" for GameMode::Mode_9X9.
inline std::string ToString(GameMode mode) {
    return std::string(engine::EnumToString(mode));
}
inline std::string ToString(GameOverReason reason) {
    return std::string(engine::EnumToString(reason));
}
