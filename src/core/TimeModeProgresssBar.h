#pragma once
// The countdown of the timed variant: loses a second every second, gains
// seconds for cleared lines, and ends the game at zero.

#include "core/BoardModel.h"
#include "core/GameTypes.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "framework/UniqueComponent.h"

class TimeModeProgresssBar : public engine::Component {
public:
    float maxTimer = 60;
    float remainingTime = 60;
    engine::Handle<engine::Image> imgTimerBar;
    bool promptedTimeOver = false;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("maxTimer", maxTimer);
        v.Field("remainingTime", remainingTime);
        v.Field("imgTimerBar", imgTimerBar);
        v.Field("promptedTimeOver", promptedTimeOver);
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

    void GamePlayUI_OnGameOverEvent(GameMode mode);
    void GamePlayUI_OnGamePausedEvent(GameMode mode, bool paused);
    /// Subscriber of BlockShape::OnShapeDroppedEvent: seconds for every line the drop cleared.
    void BlockShape_OnShapeDroppedEvent(const BoardModel::Move& move);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Event<GameMode>::Subscription gameOver_;
    engine::Event<GameMode, bool>::Subscription paused_;
    engine::Event<const BoardModel::Move&>::Subscription dropped_;
};
