/*
 * Keeps the state of one game and answers the questions that depend on it: why it ends, when a
 * bomb is due, how much time is left. Start must come first, since the bomb schedule and the
 * clock's upper limit are read from the settings it copies in. One flag, tryingToRescueGame, holds
 * the ending: RequestEnd raises it, and RescueSucceeded or Reset lowers it.
 */
#include "model/GameSession.h"

#include <algorithm>

int GameRules::RewardFor(int linesCompleted) const {
    if (giveFixedReward) return fixedRewardAmount;
    // The cast drops the fraction: 0.5 per line over 5 lines is 2.5, so 2.
    return static_cast<int>(rewardPerLine * static_cast<float>(linesCompleted));
}

void GameSession::Start(GameMode mode, const GameModeSettings& settings, const GameRules& gameRules,
                        int best) {
    // Reset refills the countdown from the previous game's maxTimer, so both timer fields are set
    // again below.
    Reset();
    currentGameMode = mode;
    currentModeSettings = settings;
    rules = gameRules;
    bestAtStart = best;
    maxTimer = static_cast<float>(settings.timeSettings.initialTime);
    remainingTime = maxTimer;
}

void GameSession::Reset() {
    score = blocks = totalLinesCompleted = totalShapesPlaced = 0;
    bestBeaten = false;
    hasPreviosSessionProgress = rescueDone = tryingToRescueGame = false;
    currentGameOverReason = GameOverReason::GRID_FILLED;
    remainingTime = maxTimer;
}

int GameSession::Priority(GameOverReason reason) {
    switch (reason) {
        case GameOverReason::BOMB_BLAST:
            return 2;
        case GameOverReason::TIME_OVER:
            return 1;
        case GameOverReason::GRID_FILLED:
            return 0;
    }
    return 0;
}

GameOverReason GameSession::Decide(GameOverReason requested, bool bombWentOff, bool timeUp) {
    GameOverReason reason = requested;
    for (auto [holds, other] : {std::pair{bombWentOff, GameOverReason::BOMB_BLAST},
                                std::pair{timeUp, GameOverReason::TIME_OVER}}) {
        // Strictly greater, so a weaker condition never replaces the request: GRID_FILLED with
        // both conditions holding becomes TIME_OVER or BOMB_BLAST by rank, here BOMB_BLAST.
        if (holds && Priority(other) > Priority(reason)) reason = other;
    }
    return reason;
}

bool GameSession::RequestEnd(GameOverReason reason) {
    if (tryingToRescueGame) return false;
    tryingToRescueGame = true;
    currentGameOverReason = reason;
    return true;
}

void GameSession::RescueSucceeded() {
    rescueDone = true;
    tryingToRescueGame = false;
}

bool GameSession::BombDue() const {
    const int every = currentModeSettings.blastSettings.addBombAfterMoves;
    // The test of every > 0 has to stand before the modulo, which would divide by zero. With every
    // at 5, bombs fall due at 5, 10 and 15 placements.
    return currentModeSettings.addBombs && every > 0 && totalShapesPlaced > 0 &&
           totalShapesPlaced % every == 0;
}

bool GameSession::FirstBombDue() const {
    return BombDue() && totalShapesPlaced == currentModeSettings.blastSettings.addBombAfterMoves;
}

void GameSession::SetTimer(float seconds) {
    maxTimer = static_cast<float>(currentModeSettings.timeSettings.initialTime);
    // std::clamp needs its low bound not above its high one, hence the max with 0 for a negative
    // initial time.
    remainingTime = std::clamp(seconds, 0.0f, std::max(0.0f, maxTimer));
}

void GameSession::AddTime(float seconds) {
    remainingTime = std::clamp(remainingTime + seconds, 0.0f, std::max(0.0f, maxTimer));
}

bool GameSession::TickSecond() {
    // A fraction can step below zero (0.5 becomes -0.5), which is why the tests are <= 0.
    if (remainingTime > 0) remainingTime -= 1;
    return remainingTime <= 0;
}

int GameSession::GetRemainingTimer() const {
    return IsTimed() ? static_cast<int>(remainingTime) : 0;
}

void GameSession::NoteScore(int newScore) {
    score = newScore;
    // A tie does not count, and a later lower score does not take the flag back.
    if (score > bestAtStart) bestBeaten = true;
}
