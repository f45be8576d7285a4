#pragma once
// Builds the board of the running mode: one cell object per cell, laid out
// with gaps between cells and wider gaps between boxes, shaded as a
// checkerboard of boxes, and painted from the board model it is built for (a
// continued game's pieces and bombs come from the model, never the other way).

#include <string>
#include <vector>

#include "core/GameScreen.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "model/ProgressCodec.h"

class Block;
class GamePlay;
struct GameModeSettings;
namespace engine {
class HitArea;
}
struct ProgressData;

class BoardGenerator : public engine::Component, public ScreenPart {
public:
    engine::Handle<engine::Node> blockTemplate;
    engine::Handle<engine::Node> blockRoot;
    engine::Handle<engine::Node> boardBorder;
    engine::Handle<engine::Node> boardBG;
    engine::Handle<engine::Node> boardContainer;
    /// [row][column]
    std::vector<std::vector<engine::Handle<Block>>> blockGrid;
    std::string defaultSpriteTagGrid1 = "GridA";
    std::string defaultSpriteTagGrid2 = "GridB";
    int subGridSize = 3;
    int subGridBlocksPerRow = 3;

    void Reflect(engine::FieldVisitor& v) override;

    /// Takes the screen that runs the game and the board controller the cells go to.
    void SetScreen(GameScreen& screen, GamePlay& board);

    /// Builds the board's cells and paints them from the board controller's model, which holds
    /// the saved game when `progressData` is one (a model of another size is replaced by an
    /// empty one). `overrideSizeDelta` is accepted and ignored. False (logged) when no board
    /// could be built: a collaborator or the cell template is missing.
    bool GenerateBoard(const ProgressData* progressData, int overrideSizeDelta = 0);
    /// Centre of the top-left cell relative to blockRoot.
    float GetStartPointX(float blockSize, int boardSize) const;
    float GetStartPointY(float blockSize, int boardSize) const;
    /// Side of the laid-out cells of the current mode.
    float GetGridSizeWithoutBorder(float blockSize, int boardSize) const;
    float GetGridSize(float blockSize, int boardSize) const;
    engine::Node* GetBlockInsideGrid();
    bool IsAlternateSubGrid(int rowId, int columnId) const;
    /// The background tags of this board's checkerboard.
    BoardShading Shading() const { return {defaultSpriteTagGrid1, defaultSpriteTagGrid2}; }
    int GetSubGrId(int rowId, int columnId) const;
    void ResetGame();

    /// Centre of cell (r, c) relative to blockRoot, y up.
    engine::Vector2 CellCentre(int row, int column) const;

protected:
    /// The settings the cells are laid out with; null before a screen was handed.
    const GameModeSettings* Settings() const;
    int BoardSide() const;
    int BoxSide() const;
    /// The board controller the cells are handed to; null before it was handed.
    GamePlay* Board() const { return board_.Get(); }
    /// The screen and the board controller; false (logged once) when missing.
    bool FindCollaborators() const;

private:
    /// False (logged) when the cell template is missing or is not a Block.
    bool CellTemplateUsable() const;
    void CreateCell(int row, int column, std::vector<engine::Handle<Block>>& rowList);
    /// Shows the model's pieces and bombs on the cells just built.
    void PaintFromModel();
    /// Half the gap after cell `index` of a row or column (wider at a box's edge).
    float HalfGapAfter(int index) const;
    void CoverHalfTheGaps(engine::HitArea& hit, int row, int column) const;
    float blockSize_ = 0, blockSpace_ = 0, subGridSpace_ = 0;
    int boardSize_ = 0;
    engine::Handle<GamePlay> board_;
    mutable bool missingLogged_ = false;
};
