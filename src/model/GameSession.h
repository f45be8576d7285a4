#pragma once
// One game as it runs: the mode and the rules it is played by, its counters, the best score
// it has to beat, the rescue, the ending and the reason it ends for, the bomb schedule and the
// countdown. The game screen owns it and hands it to the board, the tray, the score keeper,
// the clock and the end-of-game panels, so none of them keeps a copy of it; the saved game is
// this session and the board model (ProgressCodec).

#include "model/BoardModel.h"
#include "model/GameModeSettings.h"
#include "model/GameTypes.h"

/// The settings of a game that are not its mode's: the points of a move and the gems of its end.
struct GameRules {
    ScoreRule score;
    int subsequentLineBreakBonus = 0;
    int subsequentLineMultiplier = 0;
    bool rewardOnGameOver = false;
    bool giveFixedReward = false;
    int fixedRewardAmount = 0;
    float rewardPerLine = 0;

    /// The gems a game that cleared `linesCompleted` lines earns: fixed, or per line rounded down.
    int RewardFor(int linesCompleted) const;
};

class GameSession {
public:
    GameMode currentGameMode = GameMode::Mode_9X9;
    GameModeSettings currentModeSettings;
    GameRules rules;

    int score = 0;
    int blocks = 0;  ///< moves
    int totalLinesCompleted = 0;
    int totalShapesPlaced = 0;
    /// The mode's best score when this game began, and whether this game has beaten it.
    int bestAtStart = 0;
    bool bestBeaten = false;

    bool hasPreviosSessionProgress = false;
    bool rescueDone = false;
    /// The end-of-game sequence runs (or the game is over): no piece goes on the board.
    bool tryingToRescueGame = false;
    GameOverReason currentGameOverReason = GameOverReason::GRID_FILLED;

    /// The countdown of a timed mode, in seconds.
    float maxTimer = 0;
    float remainingTime = 0;

    /// A new game of `mode`: every counter and flag afresh, the countdown full.
    void Start(GameMode mode, const GameModeSettings& settings, const GameRules& gameRules,
               int best);
    /// Counters and flags of no game (the screen between games).
    void Reset();

    int BoardSide() const { return currentModeSettings.BoardSide(); }
    int BoxSide() const { return currentModeSettings.BoxSide(); }
    bool IsTimed() const { return currentModeSettings.addTimeLimits; }
    bool SavesProgress() const { return currentModeSettings.saveProgress; }

    // The end of the game.
    /// How strongly a reason ends a game: a bomb that went off outranks a clock at zero, which
    /// outranks a board without room, because repairing the stronger one is what lets play go on.
    static int Priority(GameOverReason reason);
    /// The reason a game ends for when `requested` is asked while these also hold: the strongest.
    static GameOverReason Decide(GameOverReason requested, bool bombWentOff, bool timeUp);
    /// Asks for the end of the game: the first request starts the ending with its reason and
    /// returns true; later ones, while it runs, change nothing.
    bool RequestEnd(GameOverReason reason);
    bool IsEnding() const { return tryingToRescueGame; }
    /// The one rescue of this game is still there and the mode allows it.
    bool CanRescueGame() const { return !rescueDone && currentModeSettings.allowRescueGame; }
    /// A rescue was paid for: the game goes on, and its next end goes to the game-over screen.
    void RescueSucceeded();

    // The bomb schedule.
    /// Whether the placement just counted drops a bomb.
    bool BombDue() const;
    /// Whether it is the first bomb of the game.
    bool FirstBombDue() const;

    // The countdown.
    /// Sets the countdown to `seconds` within 0 and the mode's initial time.
    void SetTimer(float seconds);
    void AddTime(float seconds);
    /// One second of the countdown; true when it has reached zero.
    bool TickSecond();
    /// Whole seconds left; 0 without a time limit.
    int GetRemainingTimer() const;
    bool IsTimeUp() const { return IsTimed() && remainingTime <= 0; }

    // The best score.
    /// Takes a score into the game: it may beat the best the game began with.
    void NoteScore(int newScore);
    /// Whether the game's final score is a new best for its mode.
    bool IsNewBest() const { return bestBeaten; }
};
