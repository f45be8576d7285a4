#pragma once
// The screen that runs a game, as its board, tray, score keeper, clock, saving and
// end-of-game panels see it: the running game's session and the game's time, and the moments
// they report to it. The game screen's controller answers it, and so does the lesson's; it
// hands itself to those components when it wakes, so they neither include a controller nor
// keep per-game state of their own.

#include <memory>

#include "engine/scene/Component.h"
#include "engine/time/TimeLine.h"
#include "model/GameSession.h"

class GameScreen : public engine::Component {
public:
    /// The running game; between games, a session of no game.
    virtual GameSession& Session() = 0;
    const GameSession& Session() const { return const_cast<GameScreen*>(this)->Session(); }
    /// The time the game's delayed calls count: it stands still while the game is away or
    /// covered.
    const std::shared_ptr<engine::TimeLine>& GameTime() const { return gameTime_; }

    /// A drop the board accepted: the bombs count down and the placement is announced.
    virtual void OnShapePlaced() = 0;
    /// Asks for the end of the game for `reason`. A screen without an end ignores it.
    virtual void TryRescueGame(GameOverReason /*reason*/) {}

    // What the end-of-game panels ask; a screen without an end of game ignores them.
    virtual void PauseGame() {}
    virtual void ResumeGame() {}
    virtual void OnRescueSuccessful() {}
    virtual void OnRescueCancelled() {}
    /// The replay of a game that ended: the game goes, and a new one of `mode` starts.
    virtual void ResetGame() {}
    virtual void StartGamePlay(GameMode /*mode*/) {}

private:
    std::shared_ptr<engine::TimeLine> gameTime_ = std::make_shared<engine::TimeLine>();
};

/// What a component of a game screen keeps of the screen it was handed: the screen, and the
/// game's time for its own delayed calls.
class ScreenPart {
public:
    virtual ~ScreenPart() = default;
    /// Called by the screen before it starts a game; the component counts its delayed calls
    /// on the game's time from then on.
    void SetScreen(GameScreen& screen) {
        screen_ = &screen;
        if (auto* self = dynamic_cast<engine::Component*>(this))
            self->FollowTimeLine(screen.GameTime());
    }
    GameScreen* Screen() const { return screen_.Get(); }
    /// The running game's session; null before the component was handed a screen.
    GameSession* Session() const { return screen_ ? &screen_->Session() : nullptr; }

private:
    engine::Handle<GameScreen> screen_;
};
