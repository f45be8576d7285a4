/*
 * Runs the countdown on a repeating one-second timer. Each tick takes a second off, redraws the
 * bar and the number, and at zero stops the timer and asks the game screen for a rescue. Pause and
 * game over cancel the timer, and the end of a pause starts it again. SetTimer only sets the limit
 * and the seconds left; ticking needs StartTimer.
 */
#include "core/TimeModeProgresssBar.h"

#include <algorithm>

#include "core/BlockShape.h"
#include "core/GamePlayUI.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr const char* kTick = "StartContinuousTimer";
}

GamePlayUI* TimeModeProgresssBar::Ui() {
    return ui_.Find(*this, "TimeModeProgresssBar", "GamePlayUI");
}

void TimeModeProgresssBar::OnEnable() {
    gameOver_ = GamePlayUI::OnGameOverEvent.Subscribe(
        [this](GameMode m) { GamePlayUI_OnGameOverEvent(m); });
    paused_ = GamePlayUI::OnGamePausedEvent.Subscribe(
        [this](GameMode m, bool p) { GamePlayUI_OnGamePausedEvent(m, p); });
    dropped_ = BlockShape::OnShapeDroppedEvent.Subscribe(
        [this](const BoardModel::Move& move) { BlockShape_OnShapeDroppedEvent(move); });
}

void TimeModeProgresssBar::OnDisable() {
    gameOver_.Reset();
    paused_.Reset();
    dropped_.Reset();
}

void TimeModeProgresssBar::SetTimer(float seconds) {
    GamePlayUI* ui = Ui();
    // The limit is refreshed before the clamp below, which depends on it; without a game screen
    // the previous limit stays.
    maxTimer = ui ? ui->timeModeInitialTimer() : maxTimer;
    remainingTime = std::clamp(seconds, 0.0f, maxTimer);
    if (engine::Image* bar = imgTimerBar.Get()) {
        // A fill tween left from the last tick would overwrite the amount set here.
        engine::Tweens::Kill(bar);
        bar->fillAmount = GetFillAmount();
    }
    promptedTimeOver = false;
    ShowRemaining(false);
}

void TimeModeProgresssBar::StartTimer() {
    // The check keeps a single timer running, as a second one would take off two seconds per
    // second. The first tick comes a full second after each start, also after a pause.
    if (!IsInvoking(kTick)) InvokeRepeating(kTick, 1.0f, 1.0f, [this] { StartContinuousTimer(); });
}

void TimeModeProgresssBar::StopTimer() {
    CancelInvoke(kTick);
}

void TimeModeProgresssBar::AddTime(float seconds) {
    // With a limit of 60 and 58 left, adding 5 gives 60. The bar and the number follow at the next
    // tick.
    remainingTime = std::clamp(remainingTime + seconds, 0.0f, maxTimer);
}

void TimeModeProgresssBar::StartContinuousTimer() {
    if (remainingTime > 0) remainingTime -= 1;
    if (engine::Image* bar = imgTimerBar.Get()) {
        engine::Tweens::Kill(bar);
        // The tween lasts as long as the tick interval, so the bar glides instead of jumping.
        engine::Tweens::Fill(bar, GetFillAmount(), 1.0f).SetEase(engine::Ease::Linear);
    }
    ShowRemaining(true);
    if (remainingTime > 0) return;
    // Stopped before the rescue call, so a timer started again during that call is not cancelled
    // afterwards.
    StopTimer();
    if (GamePlayUI* ui = Ui()) ui->TryRescueGame(GameOverReason::TIME_OVER);
}

void TimeModeProgresssBar::ShowRemaining(bool pulse) {
    // The fraction is cut off: with warningSeconds at 10, 10.9 seconds left already warn. At zero
    // the warning is off again.
    const bool warning = IsWarning();
    if (engine::Text* label = txtRemaining.Get()) {
        label->text = std::to_string(GetRemainingTimer());
        label->color = warning ? warningColor : normalColor;
    }
    if (engine::Image* bar = imgTimerBar.Get()) bar->color = warning ? warningColor : normalColor;
    if (!warning || !pulse) return;
    // The last seconds beat once a second.
    engine::Node* node = GetNode();
    engine::Tweens::Kill(node);
    node->transform.SetLocalScale(1.0f);
    engine::Tweens::Scale(node, 1.06f, 0.15f).SetEase(engine::Ease::OutQuad).OnComplete([node] {
        engine::Tweens::Scale(node, 1.0f, 0.15f).SetEase(engine::Ease::InQuad);
    });
}

void TimeModeProgresssBar::GamePlayUI_OnGameOverEvent(GameMode) {
    StopTimer();
}

void TimeModeProgresssBar::GamePlayUI_OnGamePausedEvent(GameMode, bool paused) {
    if (paused)
        StopTimer();
    else
        StartTimer();
}

void TimeModeProgresssBar::BlockShape_OnShapeDroppedEvent(const BoardModel::Move& move) {
    const GamePlayUI* ui = Ui();
    if (ui && ui->currentModeSettings.addTimeLimits && move.Lines() > 0)
        AddTime(ui->timeModeAddSecondsOnLineBreak() * static_cast<float>(move.Lines()));
}
