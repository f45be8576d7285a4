/*
 * Keeps the gem label in step with the balance while enabled: each announced balance starts a
 * coroutine that walks the label there from lastBalance. shown_ follows every value drawn, while
 * lastBalance is the fixed start of a count and moves on when the count ends or is cut short by a
 * newer one.
 */
#include "profile/CurrencyDisplay.h"

#include "engine/core/Format.h"
#include "profile/AudioController.h"
#include "profile/CurrencyManager.h"

namespace {

constexpr float kCountDelay = 0.75f;
constexpr float kStepInterval = 0.05f;
constexpr int kSteps = 10;
constexpr float kChordVolume = 0.15f;

}  // namespace

void CurrencyDisplay::OnEnable() {
    CurrencyManager* currency = CurrencyManager::Instance();
    lastBalance = currency ? currency->GetCurrentGemsBalance() : 0;
    Show(lastBalance);
    updated_ = CurrencyManager::OnCurrencyUpdated.Subscribe([this](int balance) {
        // A new change while counting starts from what the player sees.
        if (counting_.IsRunning()) {
            StopCoroutine(counting_);
            lastBalance = shown_;
        }
        counting_ = StartCoroutine(CountTo(balance));
    });
}

void CurrencyDisplay::OnDisable() {
    updated_.Reset();
}

void CurrencyDisplay::Show(int value) {
    shown_ = value;
    if (engine::Text* t = txtGemsBalance.Get()) t->text = engine::FormatN0(value);
}

engine::Routine CurrencyDisplay::CountTo(int balance) {
    // Integer division drops the remainder, which the last Show makes up: from 100 to 125 the step
    // is 2, the loop shows 102 to 118, then 125 appears.
    const int step = (balance - lastBalance) / kSteps;
    co_await engine::WaitForSeconds{kCountDelay};
    int value = lastBalance;
    for (int i = 1; i < kSteps; ++i) {
        value += step;
        Show(value);
        if (AudioController* audio = AudioController::Instance())
            audio->PlayClipLow(audio->addGemsSoundChord, kChordVolume);
        co_await engine::WaitForSeconds{kStepInterval};
    }
    Show(balance);
    lastBalance = balance;
}
