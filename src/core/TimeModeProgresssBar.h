#pragma once
// The countdown of the timed variant: loses a second every second, gains
// seconds for cleared lines, and ends the game at zero.

#include "core/Collaborator.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UniqueComponent.h"
#include "model/BoardModel.h"
#include "model/GameTypes.h"

class GamePlayUI;

class TimeModeProgresssBar : public engine::Component {
public:
    float maxTimer = 60;
    float remainingTime = 60;
    engine::Handle<engine::Image> imgTimerBar;
    bool promptedTimeOver = false;
    /// The seconds left, as a number on the bar.
    engine::Handle<engine::Text> txtRemaining;
    /// From this many seconds left the bar turns to the warning colour and pulses.
    int warningSeconds = 10;
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color warningColor{1.0f, 0.35f, 0.43f, 1};

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("maxTimer", maxTimer);
        v.Field("remainingTime", remainingTime);
        v.Field("imgTimerBar", imgTimerBar);
        v.Field("promptedTimeOver", promptedTimeOver);
        v.Field("txtRemaining", txtRemaining);
        v.Field("warningSeconds", warningSeconds);
    }

    void SetTimer(float seconds);
    void StartTimer();
    void PauseTimer() { StopTimer(); }
    void StopTimer();
    void ResumeTimer() { StartTimer(); }
    void AddTime(float seconds);
    /// The once-a-second tick.
    void StartContinuousTimer();
    int GetRemainingTimer() const { return static_cast<int>(remainingTime); }
    float GetFillAmount() const { return maxTimer > 0 ? remainingTime / maxTimer : 0; }

    /// Whether the bar shows the warning of the last seconds.
    bool IsWarning() const { return remainingTime > 0 && GetRemainingTimer() <= warningSeconds; }

    void GamePlayUI_OnGameOverEvent(GameMode mode);
    void GamePlayUI_OnGamePausedEvent(GameMode mode, bool paused);
    /// Subscriber of BlockShape::OnShapeDroppedEvent: seconds for every line the drop cleared.
    void BlockShape_OnShapeDroppedEvent(const BoardModel::Move& move);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { Ui(); }

private:
    GamePlayUI* Ui();
    Collaborator<GamePlayUI> ui_;
    void ShowRemaining(bool pulse);
    engine::Event<GameMode>::Subscription gameOver_;
    engine::Event<GameMode, bool>::Subscription paused_;
    engine::Event<const BoardModel::Move&>::Subscription dropped_;
};
