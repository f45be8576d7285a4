#pragma once
// The lesson's board controller: the game's board controller (model, row, column and box
// lists, highlighting and clearing) with the lesson's settings, no score, no line count and
// no end of game. It is not the game's instance and does not react to the game's drops.

#include "core/GamePlay.h"

namespace Orvane::Tutorial {

class GamePlay : public ::GamePlay {
public:
    static GamePlay* Instance() { return instance_.Get(); }

    const Line& GetEntirColumn(int columnId) const { return GetEntireColumn(columnId); }
    ScoreRule CurrentScoreRule() override { return {}; }

protected:
    void Awake() override;
    void Start() override {}
    void OnEnable() override {}
    void OnDisable() override {}
    int BoxSideOfScreen() override;
    bool AcceptsPieces() override { return true; }
    void CountClearedLines(int) override {}

private:
    static inline engine::Handle<GamePlay> instance_;
};

}  // namespace Orvane::Tutorial
