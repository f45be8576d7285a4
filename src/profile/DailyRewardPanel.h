#pragma once
// One day of the daily reward ladder in the popup: its day and gems, marked
// collected for the days before the due one; the due day's panel credits its
// gems one second after it is set.

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class DailyRewardPanel : public engine::Component {
public:
    int rewardAmount = 0;
    engine::Handle<engine::Text> txtDay;
    engine::Handle<engine::Text> txtReward;
    engine::Handle<engine::Image> imgCheckmark;
    engine::Handle<engine::Image> imgCollectedBorder;
    /// Where the collected gems start their flight to the balance.
    engine::Handle<engine::Node> GemsRewardPlacement;
    /// The panel's opacity.
    engine::Handle<engine::CanvasGroup> panelGroup;
    /// The day label; "{0}" stands for the day number.
    std::string dayFormat = "Day {0}";

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("rewardAmount", rewardAmount);
        v.Field("txtDay", txtDay);
        v.Field("txtReward", txtReward);
        v.Field("imgCheckmark", imgCheckmark);
        v.Field("imgCollectedBorder", imgCollectedBorder);
        v.Field("GemsRewardPlacement", GemsRewardPlacement);
        v.Field("panelGroup", panelGroup);
        v.Field("dayFormat", dayFormat);
    }

    /// Where collected gems fly to (the balance); set by the popup.
    engine::Handle<engine::Node> flightTarget;

    /// Shows day `day` paying `reward` while `dueDay` is due.
    void SetReward(int day, int dueDay, int reward);
    int Day() const { return day_; }

private:
    void ShowCollected(bool collected, float alpha);
    void Collect();
    int day_ = 0;
};
