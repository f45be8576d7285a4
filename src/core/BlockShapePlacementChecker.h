#pragma once
// Answers whether a shape fits anywhere on the board, in its current
// rotation or, when the mode allows rotation, in any of the four.
//
// The game asks CheckShapeCanbePlaced, which tests the shape's cell offsets
// against the board's free cells directly. CheckShapeCanbePlacedByProbe is
// the scene-level method it stands for — a hidden copy of the shape moved
// over every free cell, each of its cells probing for the board cell under
// it — kept as the reference the fast one is tested against.

#include <vector>

#include "core/GameScreen.h"
#include "engine/scene/Component.h"

class Block;
class BlockShape;
class GamePlay;

class BlockShapePlacementChecker : public engine::Component, public ScreenPart {
public:
    std::vector<engine::Handle<engine::Node>> activeBlocks;
    engine::Handle<engine::Node> shapeClone;

    /// Takes the screen that runs the game and the board shapes are tested on.
    void SetScreen(GameScreen& screen, GamePlay& board);

    bool CheckShapeCanbePlaced(const BlockShape& shape) const;
    /// The same answer from probes of a hidden copy (slow; tests compare the two).
    bool CheckShapeCanbePlacedByProbe(const BlockShape& shape);
    /// With the copy placed, whether every active cell finds a distinct free cell.
    bool CheckCanPlaceShapeAtPosition(engine::Vector2 position);
    Block* GetHittingBlock(const engine::Node* cell) const;

protected:
    GamePlay* Board() const { return board_.Get(); }
    /// The board and the screen; false (logged once) when missing.
    bool FindCollaborators() const;
    bool AllowRotation() const;

private:
    bool FitsAnywhere(const std::vector<std::pair<int, int>>& offsets) const;
    bool ProbeEveryFreeCell();

    engine::Handle<GamePlay> board_;
    mutable bool missingLogged_ = false;
};
