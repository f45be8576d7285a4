#pragma once
// Whether a gameplay settings record read from content can run a game: every
// mode that is offered has cells of a drawable size and counters the game can
// hold, there are shapes to deal, and the score values cannot overflow a score.
// Each value out of range is logged with its key; nothing is clamped.

#include <string_view>

struct GamePlaySettings;

class GamePlaySettingsCheck {
public:
    /// True when the record is playable; `where` names the file in log lines.
    static bool IsPlayable(const GamePlaySettings& settings, std::string_view where);
};
