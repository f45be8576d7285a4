#pragma once
// The counter object on a bomb cell: every placement counts it down, and at
// zero it ends the game.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "model/GameTypes.h"

class Bomb : public engine::Component {
public:
    engine::Handle<engine::Text> txtCounter;
    engine::Handle<engine::Node> ringParticle;
    int remainingCounter = 9;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("txtCounter", txtCounter);
        v.Field("ringParticle", ringParticle);
        v.Field("remainingCounter", remainingCounter);
    }

    void SetCounter(int remainCounter);
    void GamePlayUI_OnShapePlacedEvent();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Event<>::Subscription placed_;
};
