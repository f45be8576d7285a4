#pragma once
// The countdown of the timed variant, as the bar shows it: the game's session keeps the
// seconds (`maxTimer`, `remainingTime`); the bar ticks them once a second on the game's time,
// gives seconds for cleared lines, shows them as a fill and a number, and ends the game at
// zero.

#include "core/GameScreen.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "model/BoardModel.h"
#include "model/GameTypes.h"

class TimeModeProgresssBar : public engine::Component, public ScreenPart {
public:
    engine::Handle<engine::Image> imgTimerBar;
    bool promptedTimeOver = false;
    /// The seconds left, as a number on the bar.
    engine::Handle<engine::Text> txtRemaining;
    /// From this many seconds left the bar turns to the warning colour and pulses.
    int warningSeconds = 10;
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color warningColor{1.0f, 0.35f, 0.43f, 1};

    void Reflect(engine::FieldVisitor& v) override;

    void SetTimer(float seconds);
    void StartTimer();
    void PauseTimer() { StopTimer(); }
    void StopTimer();
    void ResumeTimer() { StartTimer(); }
    void AddTime(float seconds);
    /// The once-a-second tick. No second passes while the game is ending.
    void StartContinuousTimer();
    int GetRemainingTimer() const { return static_cast<int>(RemainingTime()); }
    float GetFillAmount() const;

    /// Whether the bar shows the warning of the last seconds.
    bool IsWarning() const { return RemainingTime() > 0 && GetRemainingTimer() <= warningSeconds; }

    void GamePlayUI_OnGameOverEvent(GameMode mode);
    void GamePlayUI_OnGamePausedEvent(GameMode mode, bool paused);
    /// Subscriber of BlockShape::OnShapeDroppedEvent: seconds for every line the drop cleared.
    void BlockShape_OnShapeDroppedEvent(const BoardModel::Move& move);

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// The number follows the session's clock at once, whatever changed it (a line bonus, a
    /// rescue); the bar's fill catches up at the next tick.
    void LateUpdate() override;

private:
    float RemainingTime() const { return Session() ? Session()->remainingTime : 0; }
    void ShowRemaining(bool pulse);
    int shownSeconds_ = -1;
    engine::Event<GameMode>::Subscription gameOver_;
    engine::Event<GameMode, bool>::Subscription paused_;
    engine::Event<const BoardModel::Move&>::Subscription dropped_;
};
