/*
 * Fills the game-over panel from the finished game's result, pays its gems and restarts or leaves
 * the game. SetGameData is the entry point: it writes the labels, saves a better score, then
 * schedules the payout after one second and, for chosen game-over counts, the review request after
 * two. The delayed calls and the replay read what it left in the fields, so it has to run before
 * them.
 */
#include "core/GameOver.h"

#include "core/EndOfGameServices.h"
#include "core/GameOverReview.h"
#include "core/InGameMessage.h"
#include "core/UIExtentions.h"
#include "engine/core/Format.h"
#include "engine/prefs/PrefCounter.h"
#include "framework/InputManager.h"
#include "localization/orvane/LocalizedText.h"
#include "profile/BalanceButtonFade.h"
#include "profile/CurrencyManager.h"
#include "profile/ProfileManager.h"
#include "profile/ShellInput.h"
#include "profile/UIFeedback.h"

namespace {
constexpr float kRewardDelay = 1.0f;
constexpr float kReviewDelay = 2.0f;
}  // namespace

// Without a session there are no rules to apply, and the reward is 0.
int GameOver::RewardFor(int linesCompleted) const {
    const GameSession* session = Session();
    return session ? session->rules.RewardFor(linesCompleted) : 0;
}

void GameOver::SetGameData(GameOverReason reason, int score, int _totalLinesCompleted,
                           GameMode mode) {
    gameMode = mode;
    if (engine::Node* title = txtGameOveTitle.Get()) {
        if (auto* text = title->GetComponent<Orvane::Localization::LocalizedText>())
            text->SetTxtTag(InGameMessage::ReasonTag(reason));
    }
    // Must be stored before ProgressGameReward below, which works out the gems from this field.
    totalLinesCompleted = _totalLinesCompleted;
    if (engine::Text* label = txtScore.Get()) label->text = engine::FormatN0(score);
    int best = ProfileManager::GetBestScore(mode);
    // The count-up and the saves store a new best while the game runs, so the stored best
    // says nothing of this game: the session knows whether it beat the best it began with.
    const GameSession* session = Session();
    // Example: a game that began with a best of 500 ends at 800, and 800 is already stored. The
    // comparison 800 > 800 fails, so only the session can report the new best.
    newBest = (session && session->IsNewBest()) || score > best;
    if (score > best) {
        best = score;
        ProfileManager::SetBestScore(score, mode);
    }
    if (engine::Text* label = txtBestScore.Get()) label->text = engine::FormatN0(best);
    if (engine::Node* badge = highScoreParticle.Get()) badge->SetActive(newBest);
    ProgressGameReward();
    gameOverId = engine::PrefCounter::Increase(GameOverReview::kGameOverIdKey);
    if (GameOverReview::IsReviewSession(gameOverId)) {
        // Touch is held back for the same two seconds that the review request waits.
        if (InputManager* gate = InputManager::Instance()) gate->DisableTouchForDelay(kReviewDelay);
        Invoke("CheckForReview", kReviewDelay, [this] { CheckForReview(); });
    }
}

void GameOver::ProgressGameReward() {
    const GameSession* session = Session();
    // Hiding the panel also zeroes rewardAmount, so no amount from an earlier game lingers.
    if (!session || !session->rules.rewardOnGameOver) {
        if (engine::Node* panel = rewardPanel.Get()) panel->SetActive(false);
        rewardAmount = 0;
        return;
    }
    if (engine::Node* panel = rewardPanel.Get()) panel->SetActive(true);
    if (engine::Node* gem = gemImage.Get()) gem->SetActive(true);
    rewardAmount = RewardFor(totalLinesCompleted);
    if (engine::Text* label = txtReward.Get()) label->text = std::to_string(rewardAmount);
    // A reward of 0 is still written on the label, but no payout is scheduled.
    if (rewardAmount >= 1)
        Invoke("ShowRewardAnimation", kRewardDelay, [this] { ShowRewardAnimation(); });
}

void GameOver::ShowRewardAnimation() {
    // The balance grows before the event is raised, so listeners run after the payment.
    if (CurrencyManager* currency = CurrencyManager::Instance()) currency->AddGems(rewardAmount);
    OnRewardPaidEvent.Raise(gemImage.Get());
    if (engine::Node* animation = rewardAnimation.Get()) animation->SetActive(true);
}

void GameOver::CheckForReview() {
    EndOfGameServices::Get().CheckForReviewAppPopupOnGameOver(gameOverId);
}

void GameOver::OnEnable() {
    BalanceButtonFade::FadeTo(currencyBalanceButton.Get(), 1.0f, 0);
}

void GameOver::OnDisable() {
    // Switched off here so that the next payout's SetActive(true) turns it on anew.
    if (engine::Node* animation = rewardAnimation.Get()) animation->SetActive(false);
    BalanceButtonFade::FadeTo(currencyBalanceButton.Get(), 0.0f, 0);
}

void GameOver::OnContinueButtonPressed() {
    InputManager* gate = InputManager::Instance();
    // With no input manager in place the press goes through.
    if (gate && !gate->canInput(0.25f, true)) return;
    if (gate) gate->DisableTouchForDelay(1.0f);
    if (UIFeedback* feedback = UIFeedback::Instance()) feedback->PlayButtonPressEffect();
}

void GameOver::OnHomeButtonPressed() {
    if (!ShellInput::PassPress()) return;
    UIExtentions::Deactivate(GetNode());
    OnHomeRequestedEvent.Raise();
}

void GameOver::OnReplayButtonPressed() {
    if (!ShellInput::PassPress()) return;
    StartCoroutine(RestartGame());
}

engine::Routine GameOver::RestartGame() {
    // Held as a handle because the screen may be gone after the 0.1 second wait; it is tested
    // again before the new game starts in the stored mode. The panel is hidden last.
    engine::Handle<GameScreen> screen(Screen());
    if (screen) screen->ResetGame();
    co_await engine::WaitForSeconds{0.1f};
    if (screen) screen->StartGamePlay(gameMode);
    UIExtentions::Deactivate(GetNode());
}
