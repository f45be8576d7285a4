#pragma once
// The banner over the board that names why the game ended.

#include <string>

#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"
#include "framework/UniqueComponent.h"
#include "model/GameTypes.h"

class InGameMessage : public engine::Component {
public:
    engine::Ease animationCurve = engine::Ease::OutBack;
    engine::Handle<engine::Node> messageView;
    engine::Handle<engine::Text> txtMessageText;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("messageView", messageView);
        v.Field("txtMessageText", txtMessageText);
    }

    /// Pops the banner in with the reason's text and out again a second later.
    void ShowMessage(GameOverReason reason);
    /// The localized text of the reason; empty when its tag is missing.
    static std::string GetRescueReason(GameOverReason reason);
    /// The localization tag naming the reason.
    static const char* ReasonTag(GameOverReason reason);
};
