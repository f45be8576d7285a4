#pragma once
// The counter object on a bomb cell: it shows the board model's counter of
// its cell, dipping and growing back at every placement. The count itself,
// and the end of the game at zero, belong to the model and the board.

#include "core/Collaborator.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "model/GameTypes.h"

class GamePlay;

class Bomb : public engine::Component {
public:
    engine::Handle<engine::Text> txtCounter;
    engine::Handle<engine::Node> ringParticle;
    /// The counter shown.
    int remainingCounter = 9;
    /// The cell it stands on, whose counter the model keeps.
    int rowId = -1;
    int columnId = -1;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("txtCounter", txtCounter);
        v.Field("ringParticle", ringParticle);
        v.Field("remainingCounter", remainingCounter);
    }

    void SetCounter(int remainCounter);
    void SetCell(int row, int column) {
        rowId = row;
        columnId = column;
    }
    void GamePlayUI_OnShapePlacedEvent();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Event<>::Subscription placed_;
    Collaborator<GamePlay> board_;
};
