/*
 * Runs a countdown on seconds kept in the game session, redrawing from it after every tick. While
 * the component is enabled, three event subscriptions steer it: game over and pausing stop the
 * repeating tick, resuming restarts it, and a drop that clears lines adds time. LateUpdate
 * compares the number shown with the session to catch changes made between ticks.
 */
#include "core/TimeModeProgresssBar.h"

#include "core/BlockShape.h"
#include "core/GameEvents.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr const char* kTick = "StartContinuousTimer";
}

void TimeModeProgresssBar::Reflect(engine::FieldVisitor& v) {
    if (GameSession* session = Session()) {
        v.Field("maxTimer", session->maxTimer);
        v.Field("remainingTime", session->remainingTime);
    }
    v.Field("imgTimerBar", imgTimerBar);
    v.Field("promptedTimeOver", promptedTimeOver);
    v.Field("txtRemaining", txtRemaining);
    v.Field("warningSeconds", warningSeconds);
}

void TimeModeProgresssBar::OnEnable() {
    gameOver_ = GameEvents::OnGameOverEvent.Subscribe(
        [this](GameMode m) { GamePlayUI_OnGameOverEvent(m); });
    paused_ = GameEvents::OnGamePausedEvent.Subscribe(
        [this](GameMode m, bool p) { GamePlayUI_OnGamePausedEvent(m, p); });
    dropped_ = BlockShape::OnShapeDroppedEvent.Subscribe(
        [this](const BoardModel::Move& move) { BlockShape_OnShapeDroppedEvent(move); });
}

void TimeModeProgresssBar::OnDisable() {
    gameOver_.Reset();
    paused_.Reset();
    dropped_.Reset();
}

float TimeModeProgresssBar::GetFillAmount() const {
    const GameSession* session = Session();
    // A missing session or a maximum of zero gives an empty bar instead of a division by zero; 45
    // of 60 seconds gives 0.75.
    return session && session->maxTimer > 0 ? session->remainingTime / session->maxTimer : 0;
}

void TimeModeProgresssBar::SetTimer(float seconds) {
    if (GameSession* session = Session()) session->SetTimer(seconds);
    if (engine::Image* bar = imgTimerBar.Get()) {
        // A fill still running from the last tick would go on overwriting the value set here.
        engine::Tweens::Kill(bar);
        bar->fillAmount = GetFillAmount();
    }
    promptedTimeOver = false;
    ShowRemaining(false);
}

void TimeModeProgresssBar::StartTimer() {
    // The guard keeps a repeated start from adding a second tick. The first tick comes a full
    // second after the start, so a pause drops the part of a second already begun.
    if (!IsInvoking(kTick)) InvokeRepeating(kTick, 1.0f, 1.0f, [this] { StartContinuousTimer(); });
}

void TimeModeProgresssBar::StopTimer() {
    CancelInvoke(kTick);
}

void TimeModeProgresssBar::AddTime(float seconds) {
    if (GameSession* session = Session()) session->AddTime(seconds);
}

void TimeModeProgresssBar::StartContinuousTimer() {
    GameSession* session = Session();
    if (!session || session->IsEnding()) return;
    const bool timeUp = session->TickSecond();
    if (engine::Image* bar = imgTimerBar.Get()) {
        engine::Tweens::Kill(bar);
        // The linear fill lasts as long as the gap between ticks, so the bar moves without
        // stopping.
        engine::Tweens::Fill(bar, GetFillAmount(), 1.0f).SetEase(engine::Ease::Linear);
    }
    ShowRemaining(true);
    if (!timeUp) return;
    // Stopped before the rescue, so that a timer started again during that call is not cancelled
    // here.
    StopTimer();
    if (GameScreen* screen = Screen()) screen->TryRescueGame(GameOverReason::TIME_OVER);
}

void TimeModeProgresssBar::LateUpdate() {
    if (GetRemainingTimer() != shownSeconds_) ShowRemaining(false);
}

void TimeModeProgresssBar::ShowRemaining(bool pulse) {
    // Seconds are cut to a whole number: with warningSeconds at 10 the warning begins at 10.99,
    // and at exactly 0 it is off.
    const bool warning = IsWarning();
    shownSeconds_ = GetRemainingTimer();
    if (engine::Text* label = txtRemaining.Get()) {
        label->text = std::to_string(shownSeconds_);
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
    const GameSession* session = Session();
    // A setting of 5 seconds and a drop clearing 2 lines add 10 seconds.
    if (session && session->IsTimed() && move.Lines() > 0)
        AddTime(
            static_cast<float>(session->currentModeSettings.timeSettings.addSecondsOnLineBreak) *
            static_cast<float>(move.Lines()));
}
