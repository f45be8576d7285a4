#pragma once
// Shows the gem balance. A change counts up (or down) to the new balance in
// ten steps after a short pause, with a soft chord at each step.

#include "engine/core/Event.h"
#include "engine/ui/Text.h"

class CurrencyDisplay : public engine::Component {
public:
    engine::Handle<engine::Text> txtGemsBalance;
    engine::Handle<engine::Node> rewardAnimation;
    /// The balance last shown in full.
    int lastBalance = 0;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("txtGemsBalance", txtGemsBalance);
        v.Field("rewardAnimation", rewardAnimation);
        v.Field("lastBalance", lastBalance);
    }

    /// The value on screen now (mid-count while a count runs).
    int ShownValue() const { return shown_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(int value);
    engine::Routine CountTo(int balance);

    engine::Event<int>::Subscription updated_;
    engine::RoutineHandle counting_;
    int shown_ = 0;
};
