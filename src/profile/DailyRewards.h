#pragma once
// The daily reward popup: a row of day panels around the due day, the gem
// balance shown above it, and a continue button that wakes after three
// seconds, a bar filling across it meanwhile so the player sees it coming.
// The due day's gems are credited by its panel whether or not the player
// presses anything.

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "profile/DailyRewardPanel.h"

class DailyRewards : public engine::Component {
public:
    /// Left to right; normally seven.
    std::vector<engine::Handle<DailyRewardPanel>> allDayRewards;
    engine::Handle<engine::Button> btnContinue;
    /// Fills across the continue button while it waits; hidden once it wakes.
    engine::Handle<engine::Image> continueWaitFill;
    /// The gem balance widget, faded in while the popup is open.
    engine::Handle<engine::CanvasGroup> currencyBalanceButton;
    /// Where the collected gems fly to.
    engine::Handle<engine::Node> gemBalanceIcon;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("allDayRewards", allDayRewards);
        v.Field("btnContinue", btnContinue);
        v.Field("continueWaitFill", continueWaitFill);
        v.Field("currencyBalanceButton", currencyBalanceButton);
        v.Field("gemBalanceIcon", gemBalanceIcon);
    }

    /// Brings the popup up above its siblings.
    void Show();
    /// Button handlers: both close the popup.
    void OnCloseButton() { Close(); }
    void OnContinueButton() { Close(); }

    /// The first day shown when `dueDay` is due: two collected days stay in view.
    static int FirstDayShown(int dueDay) { return dueDay > 2 ? dueDay - 2 : 1; }

    /// Seconds from the popup's showing until continue can be pressed.
    static constexpr float kContinueDelay = 3.0f;

protected:
    void OnEnable() override;

private:
    void Close();
    void SetContinueEnabled(bool enabled);
    void FadeBalance(float alpha, float delay);
};
