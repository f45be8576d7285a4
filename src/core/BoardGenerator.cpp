/*
 * Lays out the cells of a board and shows the model's state on them. GenerateBoard copies the
 * sizes and gaps from the session into members, creates the cells row by row under blockRoot,
 * hands the rows to the board controller and finally paints pieces and bombs. CellCentre and the
 * hit area sizes rely on those copied values, so they are meaningful only once GenerateBoard has
 * set them. SetScreen must come before it, and ResetGame destroys the cell nodes.
 */
#include "core/BoardGenerator.h"

#include <utility>

#include "core/Block.h"
#include "core/GamePlay.h"
#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "profile/ThemeManager.h"

void BoardGenerator::Reflect(engine::FieldVisitor& v) {
    v.Field("blockTemplate", blockTemplate);
    v.Field("blockRoot", blockRoot);
    v.Field("boardBorder", boardBorder);
    v.Field("boardBG", boardBG);
    v.Field("boardContainer", boardContainer);
    v.Field("defaultSpriteTagGrid1", defaultSpriteTagGrid1);
    v.Field("defaultSpriteTagGrid2", defaultSpriteTagGrid2);
    v.Field("subGridSize", subGridSize);
    v.Field("subGridBlocksPerRow", subGridBlocksPerRow);
}

void BoardGenerator::SetScreen(GameScreen& screen, GamePlay& board) {
    ScreenPart::SetScreen(screen);
    board_ = &board;
}

bool BoardGenerator::FindCollaborators() const {
    if (Session() && Board()) return true;
    // The old value of the flag is returned as it is set, so repeated failures log a single line.
    if (!std::exchange(missingLogged_, true))
        engine::Log::Errorf("[BoardGenerator] '{}' was handed no {}", GetNode()->name,
                            Session() ? "board controller" : "game screen");
    return false;
}

const GameModeSettings* BoardGenerator::Settings() const {
    const GameSession* session = Session();
    return session ? &session->currentModeSettings : nullptr;
}

int BoardGenerator::BoardSide() const {
    const GameSession* session = Session();
    // Without a session the layout falls back to a side of 9, with boxes of 3 in BoxSide.
    return session ? session->BoardSide() : 9;
}

int BoardGenerator::BoxSide() const {
    const GameSession* session = Session();
    return session ? session->BoxSide() : 3;
}

// Adds a normal gap between neighbouring cells and an extra one between boxes. For 9 cells of 100
// with gaps of 4 and box gaps of 10, that is 900 + 8 * 4 + 2 * 10 = 952. Without settings the gaps
// count as zero.
float BoardGenerator::GetGridSizeWithoutBorder(float blockSize, int boardSize) const {
    const GameModeSettings* mode = Settings();
    if (!mode) return boardSize * blockSize;
    const int k = boardSize / BoxSide();
    return boardSize * blockSize + (boardSize - 1) * mode->blockSpace +
           (k - 1) * mode->subGridSpace;
}

float BoardGenerator::GetGridSize(float blockSize, int boardSize) const {
    const GameModeSettings* mode = Settings();
    // The thickness is added once to the whole side, not once per edge.
    return GetGridSizeWithoutBorder(blockSize, boardSize) + (mode ? mode->boardGridThickness : 0);
}

float BoardGenerator::GetStartPointX(float blockSize, int boardSize) const {
    // The board is centred on the root, so the first centre lies half a board left, less half a
    // cell: -(476 - 50) = -426 for a side of 952 and cells of 100.
    return -(GetGridSizeWithoutBorder(blockSize, boardSize) / 2 - blockSize / 2);
}

float BoardGenerator::GetStartPointY(float blockSize, int boardSize) const {
    return GetGridSizeWithoutBorder(blockSize, boardSize) / 2 - blockSize / 2;
}

// The integer division counts the box edges already crossed. With cells of 100, gaps of 4 and 10
// and boxes of 3, column 4 has crossed one: -426 + 4 * 104 + 10 = 0, the middle of a board of 9.
// Rows subtract because y points up.
engine::Vector2 BoardGenerator::CellCentre(int row, int column) const {
    const float x0 = GetStartPointX(blockSize_, boardSize_);
    const float y0 = GetStartPointY(blockSize_, boardSize_);
    return {x0 + column * (blockSize_ + blockSpace_) +
                static_cast<float>(column / subGridSize) * subGridSpace_,
            y0 - row * (blockSize_ + blockSpace_) -
                static_cast<float>(row / subGridSize) * subGridSpace_};
}

int BoardGenerator::GetSubGrId(int rowId, int columnId) const {
    // Boxes are numbered left to right, then down: with boxes of 3 and three per row, cell (4, 7)
    // is in box 1 * 3 + 2 = 5.
    return (rowId / subGridSize) * subGridBlocksPerRow + (columnId / subGridSize);
}

bool BoardGenerator::IsAlternateSubGrid(int rowId, int columnId) const {
    return BoardShading::IsAlternateSubGrid(rowId, columnId, subGridSize, boardSize_);
}

engine::Node* BoardGenerator::GetBlockInsideGrid() {
    engine::Node* cell = engine::Instantiate(blockTemplate.Get(), blockRoot.Get());
    cell->transform.SetLocalScale(1.0f);
    return cell;
}

// Both parameters are unnamed because neither is read: a saved game arrives through the board
// controller's model.
bool BoardGenerator::GenerateBoard(const ProgressData*, int) {
    if (!FindCollaborators()) return false;
    GamePlay* gamePlay = Board();
    boardSize_ = BoardSide();
    // Sized before any cell exists, because CreateCell writes to it by index.
    blockGrid.assign(boardSize_, std::vector<engine::Handle<Block>>(boardSize_));
    subGridSize = BoxSide();
    subGridBlocksPerRow = boardSize_ / subGridSize;
    const GameModeSettings& mode = *Settings();
    blockSize_ = mode.blockSize;
    blockSpace_ = mode.blockSpace;
    subGridSpace_ = mode.subGridSpace;
    // Cleared before the template is checked, so a failed build leaves no rows of an earlier board
    // behind.
    gamePlay->allRows.clear();
    gamePlay->allColumns.clear();
    if (!CellTemplateUsable()) return false;

    const float w = GetGridSizeWithoutBorder(blockSize_, boardSize_);
    if (engine::Node* container = boardContainer.Get()) container->transform.SetSizeDelta({w, w});
    for (int r = 0; r < boardSize_; ++r) {
        std::vector<engine::Handle<Block>> rowList;
        for (int c = 0; c < boardSize_; ++c) CreateCell(r, c, rowList);
        gamePlay->allRows.push_back(std::move(rowList));
    }
    // Painting asks the model about every row and column below boardSize_, so a model of another
    // side has to be replaced first. One that matches is kept with its contents.
    if (gamePlay->Model().Side() != boardSize_)
        gamePlay->SetModel(BoardModel(boardSize_, subGridSize));
    // Called once all rows are in place and before any piece is painted.
    gamePlay->OnBoardGridReady();
    PaintFromModel();
    return true;
}

// Checked once before the loop, since CreateCell uses the Block component of each copy without
// testing it.
bool BoardGenerator::CellTemplateUsable() const {
    const engine::Node* cell = blockTemplate.Get();
    if (cell && cell->GetComponent<Block>()) return true;
    // Content the start-up check should have refused. No game starts on a board without cells,
    // so the saved game stays stored for a run with sound content.
    engine::Log::Errorf("[BoardGenerator] the cell template (blockTemplate) {}; no board is built",
                        cell ? "\"" + cell->name + "\" has no Block component" : "is missing");
    return false;
}

void BoardGenerator::CreateCell(int row, int column, std::vector<engine::Handle<Block>>& rowList) {
    engine::Node* node = GetBlockInsideGrid();
    // Anchors and pivot sit in the middle because CellCentre measures from the centre of the root
    // to the centre of the cell.
    node->transform.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    node->transform.SetPivot({0.5f, 0.5f});
    node->transform.SetAnchoredPosition(CellCentre(row, column));
    node->transform.SetSizeDelta({blockSize_, blockSize_});
    node->name = "block-" + std::to_string(row) + std::to_string(column);
    node->SetActive(true);
    Block* block = node->GetComponent<Block>();
    if (engine::HitArea* hit = block->thisCollider.Get()) CoverHalfTheGaps(*hit, row, column);
    block->SetBlockLocation(row, column);
    rowList.emplace_back(block);

    const std::string& tag =
        IsAlternateSubGrid(row, column) ? defaultSpriteTagGrid1 : defaultSpriteTagGrid2;
    block->defaultSpriteTag = tag;
    block->assignedSpriteTag = tag;
    // Without a theme the cell keeps the template's sprite, but its tags are set all the same.
    if (engine::Image* bg = block->BackgroundImage()) {
        if (ThemeManager* theme = ThemeManager::Instance())
            bg->sprite = theme->GetBlockSpriteWithTag(tag);
    }
    blockGrid[row][column] = block;
}

float BoardGenerator::HalfGapAfter(int index) const {
    // The last cell has no neighbour, so it gets half a normal gap even though a box ends there.
    if (index >= boardSize_ - 1) return blockSpace_ / 2;
    // With gaps of 4 and 10 and boxes of 3, index 1 gives 2, while index 2 ends a box and gives (4
    // + 10) / 2 = 7.
    const bool boxEdge = subGridSize > 0 && (index + 1) % subGridSize == 0;
    return (blockSpace_ + (boxEdge ? subGridSpace_ : 0)) / 2;
}

void BoardGenerator::CoverHalfTheGaps(engine::HitArea& hit, int row, int column) const {
    // The cells' areas meet in the middle of every gap, so a piece let go over a gap (or over
    // the corner of four cells) goes to the nearest cell instead of flying back.
    const float left = column == 0 ? blockSpace_ / 2 : HalfGapAfter(column - 1);
    const float right = HalfGapAfter(column);
    const float top = row == 0 ? blockSpace_ / 2 : HalfGapAfter(row - 1);
    const float bottom = HalfGapAfter(row);
    hit.size = {blockSize_ + left + right, blockSize_ + top + bottom};
    // Unequal sides need a shifted centre. In column 3, with a left share of 7, a right share of 2
    // and cells of 100, the width is 109 and the offset -2.5, which reaches 57 left and 52 right
    // of the cell's centre. Vertically it is top minus bottom, as y points up.
    hit.offset = {(right - left) / 2, (top - bottom) / 2};
}

void BoardGenerator::PaintFromModel() {
    const BoardModel& model = Board()->Model();
    for (int r = 0; r < boardSize_; ++r) {
        for (int c = 0; c < boardSize_; ++c) {
            Block* cell = blockGrid[r][c].Get();
            // Cells the model calls empty keep the checkerboard background CreateCell gave them.
            if (!cell || !model.IsFilled(r, c)) continue;
            const BoardModel::Cell& state = model.At(r, c);
            // A bomb's cell shows the piece it was saved with under the bomb (its background).
            if (!state.tag.empty()) cell->PlaceBlock(state.tag);
            if (state.bomb) cell->PlaceBomb(state.bombCounter);
        }
    }
}

// Only the nodes are destroyed here; the handles in blockGrid and in the controller's rows stay
// until the next GenerateBoard replaces them.
void BoardGenerator::ResetGame() {
    engine::Node* root = blockRoot.Get();
    if (!root) return;
    for (auto& child : root->Children()) engine::Destroy(child.get());
}
