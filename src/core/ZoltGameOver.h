#pragma once
// The game-over panel that shows the ended game as a still picture: copies of
// the board and of the tray, drawn smaller, that nothing can touch, with the
// score above them. It owns only the copies, never the game's own nodes.

#include "core/GameScreen.h"
#include "engine/scene/Component.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Text.h"

class ZoltGameOver : public engine::Component, public ScreenPart {
public:
    engine::Handle<engine::Text> scoreText;
    engine::Handle<engine::Node> boardArea;
    engine::Handle<engine::Node> piecesArea;
    engine::Handle<engine::Node> boardCopy;
    engine::Handle<engine::Node> piecesCopy;

    static constexpr const char* kBoardTag = "GameBoard";
    static constexpr const char* kPiecesTag = "ShapeArea";
    static constexpr float kCopyScale = 0.65f;
    static constexpr float kPiecesOffsetY = 110.0f;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("scoreText", scoreText);
        v.Field("boardArea", boardArea);
        v.Field("piecesArea", piecesArea);
        v.Field("boardCopy", boardCopy);
        v.Field("piecesCopy", piecesCopy);
    }

    void OnReplayButtonPressed();
    engine::Routine RestartGame();

    /// A copy of `original` under `area` that only draws: every component but images, texts and
    /// canvas groups is gone before the copy wakes, so no cell, shape or slot of it takes part
    /// in the game, takes a touch or draws above the panel. Null without an original or area.
    static engine::Node* StillCopy(const engine::Node* original, engine::Node* area);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void DestroyCopies();
};
