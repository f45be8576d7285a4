#pragma once
// Builds the board of the running mode: one cell object per cell, laid out
// with gaps between cells and wider gaps between boxes, shaded as a
// checkerboard of boxes, and restored from a saved game when continuing.

#include <string>
#include <vector>

#include "core/Collaborator.h"
#include "engine/scene/Component.h"

class Block;
class GamePlay;
class GamePlayUI;
struct GameModeSettings;
struct ProgressData;

class BoardGenerator : public engine::Component {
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

    /// Builds the board; `progressData` is the saved game to continue, or null.
    /// `overrideSizeDelta` is accepted and ignored. False (logged) when no board
    /// could be built: a collaborator or the cell template is missing.
    bool GenerateBoard(const ProgressData* progressData, int overrideSizeDelta = 0);
    /// Centre of the top-left cell relative to blockRoot.
    float GetStartPointX(float blockSize, int boardSize) const;
    float GetStartPointY(float blockSize, int boardSize) const;
    /// Side of the laid-out cells of the current mode.
    float GetGridSizeWithoutBorder(float blockSize, int boardSize) const;
    float GetGridSize(float blockSize, int boardSize) const;
    engine::Node* GetBlockInsideGrid();
    void SetBlockStatus(Block& block, const std::string& statusData);
    bool IsAlternateSubGrid(int rowId, int columnId) const;
    int GetSubGrId(int rowId, int columnId) const;
    void ResetGame();

    /// Centre of cell (r, c) relative to blockRoot, y up.
    engine::Vector2 CellCentre(int row, int column) const;

protected:
    void Start() override { FindCollaborators(); }
    // What the board is built for; another screen's board overrides them.
    /// The settings the cells are laid out with; null when there are none.
    virtual const GameModeSettings* Settings() const;
    virtual int BoardSide() const;
    virtual int BoxSide() const;
    /// The board controller the cells are handed to; null when missing.
    virtual GamePlay* Board() const;
    /// The screen and the board controller, found once; false (logged once) when missing.
    virtual bool FindCollaborators() const;

private:
    GamePlayUI* Ui() const;
    /// False (logged) when the cell template is missing or is not a Block.
    bool CellTemplateUsable() const;
    void CreateCell(int row, int column, std::vector<engine::Handle<Block>>& rowList);
    void RestoreProgress(const ProgressData& progress);
    /// After the model is built from the cells: the saved bombs, into the model and the cells.
    void RestoreBombs(const ProgressData& progress);
    float blockSize_ = 0, blockSpace_ = 0, subGridSpace_ = 0;
    int boardSize_ = 0;
    mutable Collaborator<GamePlayUI> ui_;
    mutable Collaborator<GamePlay> board_;
};
