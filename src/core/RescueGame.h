#pragma once
// The offer to continue an ended game once, paid with gems.

#include <string>

#include "core/GameScreen.h"
#include "engine/core/Event.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/UniqueComponent.h"

class RescueGame : public engine::Component, public ScreenPart {
public:
    /// Raised when the rescue is paid, with the node the gems fly to.
    static inline engine::Event<const engine::Node*> OnGemsPaidEvent;

    engine::Handle<engine::Node> txtTitle;
    engine::Handle<engine::Node> gemsIcon;
    engine::Handle<engine::Text> txtRescueGemAmount;
    engine::Handle<engine::Node> BtnRescueWithAds;
    bool attemptedRescueWithGems = false;
    std::string rescueVideoTag = "rescue_game";
    bool isRescueDone = false;
    /// Shown while the balance is too small for the price.
    engine::Handle<engine::Node> notEnoughGems;
    engine::Handle<engine::CanvasGroup> currencyBalanceButton;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("txtTitle", txtTitle);
        v.Field("gemsIcon", gemsIcon);
        v.Field("txtRescueGemAmount", txtRescueGemAmount);
        v.Field("BtnRescueWithAds", BtnRescueWithAds);
        v.Field("attemptedRescueWithGems", attemptedRescueWithGems);
        v.Field("rescueVideoTag", rescueVideoTag);
        v.Field("isRescueDone", isRescueDone);
        v.Field("notEnoughGems", notEnoughGems);
        v.Field("currencyBalanceButton", currencyBalanceButton);
    }

    static int Price();
    void OnContinueWithGemsButtonPressed();
    void OnContinueWithWatchVideoButtonPressed();
    void OnRewardedAdRewarded(const std::string& watchVidoTag);
    void ResumeGameWithRescue();
    void OnCloseButtonPressed();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
