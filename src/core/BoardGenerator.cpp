#include "core/BoardGenerator.h"

#include <algorithm>
#include <cctype>

#include "core/Block.h"
#include "core/GamePlay.h"
#include "core/GamePlayUI.h"
#include "model/ProgressData.h"
#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "profile/ThemeManager.h"

namespace {

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto pos = s.find(sep, start);
        parts.push_back(
            s.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos) return parts;
        start = pos + 1;
    }
}

/// Reads "True"/"False" in any letter case; empty when it is neither.
std::optional<bool> ParseBool(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    if (s == "true") return true;
    if (s == "false") return false;
    return std::nullopt;
}

}  // namespace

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

GamePlayUI* BoardGenerator::Ui() const {
    return ui_.Find(*this, "BoardGenerator", "GamePlayUI");
}

bool BoardGenerator::FindCollaborators() const {
    const bool ui = Ui() != nullptr;
    const bool board = Board() != nullptr;
    return ui && board;
}

const GameModeSettings* BoardGenerator::Settings() const {
    const GamePlayUI* ui = Ui();
    return ui ? &ui->currentModeSettings : nullptr;
}

int BoardGenerator::BoardSide() const {
    const GamePlayUI* ui = Ui();
    return ui ? ui->GetBoardSize() : 9;
}

int BoardGenerator::BoxSide() const {
    const GamePlayUI* ui = Ui();
    return ui ? ui->GetSubGridSize() : 3;
}

GamePlay* BoardGenerator::Board() const {
    return board_.Find(*this, "BoardGenerator", "GamePlay");
}

float BoardGenerator::GetGridSizeWithoutBorder(float blockSize, int boardSize) const {
    const GameModeSettings* mode = Settings();
    if (!mode) return boardSize * blockSize;
    const int k = boardSize / BoxSide();
    return boardSize * blockSize + (boardSize - 1) * mode->blockSpace +
           (k - 1) * mode->subGridSpace;
}

float BoardGenerator::GetGridSize(float blockSize, int boardSize) const {
    const GameModeSettings* mode = Settings();
    return GetGridSizeWithoutBorder(blockSize, boardSize) + (mode ? mode->boardGridThickness : 0);
}

float BoardGenerator::GetStartPointX(float blockSize, int boardSize) const {
    return -(GetGridSizeWithoutBorder(blockSize, boardSize) / 2 - blockSize / 2);
}

float BoardGenerator::GetStartPointY(float blockSize, int boardSize) const {
    return GetGridSizeWithoutBorder(blockSize, boardSize) / 2 - blockSize / 2;
}

engine::Vector2 BoardGenerator::CellCentre(int row, int column) const {
    const float x0 = GetStartPointX(blockSize_, boardSize_);
    const float y0 = GetStartPointY(blockSize_, boardSize_);
    return {x0 + column * (blockSize_ + blockSpace_) +
                static_cast<float>(column / subGridSize) * subGridSpace_,
            y0 - row * (blockSize_ + blockSpace_) -
                static_cast<float>(row / subGridSize) * subGridSpace_};
}

int BoardGenerator::GetSubGrId(int rowId, int columnId) const {
    return (rowId / subGridSize) * subGridBlocksPerRow + (columnId / subGridSize);
}

bool BoardGenerator::IsAlternateSubGrid(int rowId, int columnId) const {
    const int id = GetSubGrId(rowId, columnId);
    const bool oddBoxRow = (rowId / subGridSize) % 2 == 1;
    if (subGridBlocksPerRow % 2 == 0 && oddBoxRow) return id % 2 == 1;
    return id % 2 == 0;
}

engine::Node* BoardGenerator::GetBlockInsideGrid() {
    engine::Node* cell = engine::Instantiate(blockTemplate.Get(), blockRoot.Get());
    cell->transform.SetLocalScale(1.0f);
    return cell;
}

bool BoardGenerator::GenerateBoard(const ProgressData* progressData, int) {
    if (!FindCollaborators()) return false;
    GamePlay* gamePlay = Board();
    boardSize_ = BoardSide();
    blockGrid.assign(boardSize_, std::vector<engine::Handle<Block>>(boardSize_));
    subGridSize = BoxSide();
    subGridBlocksPerRow = boardSize_ / subGridSize;
    const GameModeSettings& mode = *Settings();
    blockSize_ = mode.blockSize;
    blockSpace_ = mode.blockSpace;
    subGridSpace_ = mode.subGridSpace;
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
    if (progressData) RestoreProgress(*progressData);
    gamePlay->OnBoardGridReady();
    if (progressData) RestoreBombs(*progressData);
    return true;
}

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
    node->transform.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    node->transform.SetPivot({0.5f, 0.5f});
    node->transform.SetAnchoredPosition(CellCentre(row, column));
    node->transform.SetSizeDelta({blockSize_, blockSize_});
    node->name = "block-" + std::to_string(row) + std::to_string(column);
    node->SetActive(true);
    Block* block = node->GetComponent<Block>();
    if (engine::HitArea* hit = block->thisCollider.Get()) hit->size = {blockSize_, blockSize_};
    block->SetBlockLocation(row, column);
    rowList.emplace_back(block);

    const std::string& tag =
        IsAlternateSubGrid(row, column) ? defaultSpriteTagGrid1 : defaultSpriteTagGrid2;
    block->defaultSpriteTag = tag;
    block->assignedSpriteTag = tag;
    if (engine::Image* bg = block->BackgroundImage()) {
        if (ThemeManager* theme = ThemeManager::Instance())
            bg->sprite = theme->GetBlockSpriteWithTag(tag);
    }
    blockGrid[row][column] = block;
}

void BoardGenerator::RestoreProgress(const ProgressData& progress) {
    auto& rows = Board()->allRows;
    const int n = static_cast<int>(rows.size());
    for (int i = 0; i < static_cast<int>(progress.gridData.size()) && i < n; ++i) {
        const auto records = Split(progress.gridData[i], ',');
        for (int j = 0; j < static_cast<int>(records.size()) && j < n; ++j) {
            if (Block* b = rows[i][j].Get()) SetBlockStatus(*b, records[j]);
        }
    }
}

void BoardGenerator::RestoreBombs(const ProgressData& progress) {
    GamePlay* gamePlay = board_.Find(*this, "BoardGenerator", "GamePlay");
    auto& rows = gamePlay->allRows;
    const int n = static_cast<int>(rows.size());
    for (const BombInfo& bomb : progress.allBombInfo) {
        if (bomb.rowId < 0 || bomb.rowId >= n || bomb.columnId < 0 || bomb.columnId >= n) {
            engine::Log::Warningf(
                "[BoardGenerator] saved bomb at row {}, column {} lies outside the {}x{} board; "
                "ignored",
                bomb.rowId, bomb.columnId, n, n);
            continue;
        }
        if (Block* b = rows[bomb.rowId][bomb.columnId].Get())
            gamePlay->PlaceBomb(*b, bomb.remainCounter);
    }
}

void BoardGenerator::SetBlockStatus(Block& block, const std::string& statusData) {
    const auto parts = Split(statusData, '-');
    if (parts.size() < 2) {
        // A record the writer never produces: keep the cell empty rather than guess a piece.
        engine::Log::Warningf(
            "[BoardGenerator] saved cell record \"{}\" has no tag; the cell stays empty",
            statusData);
        return;
    }
    const auto free = ParseBool(parts[0]);
    if (free && *free) return;
    block.PlaceBlock(parts[1]);
}

void BoardGenerator::ResetGame() {
    engine::Node* root = blockRoot.Get();
    if (!root) return;
    for (auto& child : root->Children()) engine::Destroy(child.get());
}
