#pragma once
// The lesson's board controller: the game's board controller (model, row, column and box
// lists, highlighting and clearing) playing the lesson's session, whose rules give no points
// and have no end. It is not the game's instance, does not react to the game's drops, and
// takes no piece while the lesson moves on to its next step.

#include "core/GamePlay.h"

namespace Orvane::Tutorial {

class GamePlay : public ::GamePlay {
public:
    static GamePlay* Instance() { return instance_.Get(); }

    const Line& GetEntirColumn(int columnId) const { return GetEntireColumn(columnId); }

protected:
    void Awake() override;
    void OnEnable() override {}
    void OnDisable() override {}
    bool AcceptsPieces() override;

private:
    static inline engine::Handle<GamePlay> instance_;
};

}  // namespace Orvane::Tutorial
