#pragma once
// Builds the lesson's board with the game's board builder and prepares it for each step:
// every cell dimmed and closed, then the step's line or box opened, all of it but the cells
// left for the player pre-filled, and a frame laid over it.

#include <string>

#include "core/BoardGenerator.h"

namespace Orvane::Tutorial {

class BoardGenerator : public ::BoardGenerator {
public:
    /// The frame laid over the step's line or box.
    engine::Handle<engine::Node> boardHighlightImage;
    /// Theme tag of the pre-filled cells.
    std::string filledBlockSpriteTag = "Blue";

    static constexpr float kDimAlpha = 0.7f;
    static constexpr float kFrameMargin = 50.0f;

    void Reflect(engine::FieldVisitor& v) override;

    /// The cells of the lesson's board, all dimmed.
    void GenerateBoard();
    /// Every cell's background faint and its hit area off; flags and pieces untouched.
    void DisableEntireBoard();
    /// Steps 1 to 3 set up their target; any other step changes nothing.
    void UpdateBoardForTutorial(int step);

protected:
    void OnDisable() override;

private:
    void Open(Block& cell) const;
    /// Shows the frame at `size`, turned `rotation` degrees, drawn above the cells.
    void ShowFrame(engine::Vector2 size, float rotation) const;
};

}  // namespace Orvane::Tutorial
