/*
 * Handles the rescue offer from its showing to its end. Enabling the panel pauses the game;
 * paying, a rewarded video or the close button then ends the offer by deactivating the node.
 * OnDisable resumes the game only if isRescueDone is set, so each ending settles that flag before
 * it deactivates.
 */
#include "core/RescueGame.h"

#include "core/InGameMessage.h"
#include "core/UIExtentions.h"
#include "framework/InputManager.h"
#include "localization/orvane/LocalizedText.h"
#include "localization/orvane/LocalizedTextFormatted.h"
#include "profile/BalanceButtonFade.h"
#include "profile/CurrencyManager.h"
#include "profile/ProfileManager.h"
#include "profile/ShellInput.h"

namespace {
// Seconds from the payment to the rescue itself; meanwhile attemptedRescueWithGems keeps the pay
// and close buttons from acting.
constexpr float kResumeDelay = 1.5f;
}  // namespace

int RescueGame::Price() {
    ProfileManager* profile = ProfileManager::Instance();
    return profile ? profile->GetAppSettings().rescueGameGemsAmount : 0;
}

void RescueGame::Awake() {
    engine::Text* price = txtRescueGemAmount.Get();
    if (!price) return;
    // A label that says "... {0} gems" takes the price into its text.
    auto* formatted = price->GetComponent<Orvane::Localization::LocalizedTextFormatted>();
    if (formatted)
        formatted->SetValues(std::to_string(Price()));
    else
        price->text = std::to_string(Price());
}

void RescueGame::OnEnable() {
    GameScreen* screen = Screen();
    if (screen) screen->PauseGame();
    if (engine::Node* title = txtTitle.Get()) {
        auto* text = title->GetComponent<Orvane::Localization::LocalizedText>();
        if (text && screen)
            text->SetTxtTag(InGameMessage::ReasonTag(screen->Session().currentGameOverReason));
    }
    // A refused payment leaves the note showing, so it is hidden again each time the offer opens.
    if (engine::Node* note = notEnoughGems.Get()) note->SetActive(false);
    BalanceButtonFade::FadeTo(currencyBalanceButton.Get(), 1.0f, 0);
}

// Clears both flags so that the next offer starts fresh. After a cancelled offer nothing is
// resumed here.
void RescueGame::OnDisable() {
    attemptedRescueWithGems = false;
    BalanceButtonFade::FadeTo(currencyBalanceButton.Get(), 0.0f, 0);
    if (isRescueDone) {
        if (GameScreen* screen = Screen()) screen->ResumeGame();
        isRescueDone = false;
    }
}

void RescueGame::OnContinueWithGemsButtonPressed() {
    // One payment per offer: a second press while the rescue is on its way pays nothing.
    if (attemptedRescueWithGems || !ShellInput::PassPress()) return;
    CurrencyManager* currency = CurrencyManager::Instance();
    // A refused payment leaves attemptedRescueWithGems false, so the player can still try again or
    // close the offer.
    if (!currency || !currency->DeductGems(Price())) {
        if (engine::Node* note = notEnoughGems.Get()) note->SetActive(true);
        return;
    }
    attemptedRescueWithGems = true;
    OnGemsPaidEvent.Raise(gemsIcon.Get());
    Invoke("ResumeGameWithRescue", kResumeDelay, [this] { ResumeGameWithRescue(); });
}

void RescueGame::OnContinueWithWatchVideoButtonPressed() {
    ShellInput::PassPress();
}

void RescueGame::OnRewardedAdRewarded(const std::string& watchVidoTag) {
    // A reward for another placement, or one that arrives when the offer is no longer showing,
    // must not rescue the game.
    if (watchVidoTag != rescueVideoTag || !GetNode()->ActiveInHierarchy()) return;
    isRescueDone = true;
    if (GameScreen* screen = Screen()) screen->OnRescueSuccessful();
    UIExtentions::Deactivate(GetNode());
}

void RescueGame::ResumeGameWithRescue() {
    isRescueDone = true;
    if (InputManager* gate = InputManager::Instance()) gate->DisableTouchForDelay(1.0f);
    // The screen carries out the rescue before the panel is deactivated, and so before OnDisable
    // resumes the game.
    if (GameScreen* screen = Screen()) screen->OnRescueSuccessful();
    UIExtentions::Deactivate(GetNode());
}

void RescueGame::OnCloseButtonPressed() {
    if (attemptedRescueWithGems || !ShellInput::PassPress()) return;
    isRescueDone = false;
    UIExtentions::Deactivate(GetNode());
    if (GameScreen* screen = Screen()) screen->OnRescueCancelled();
}
