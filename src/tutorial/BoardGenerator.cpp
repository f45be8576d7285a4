/*
 * Prepares the lesson's board step by step on top of the game's own board builder. GenerateBoard
 * leaves the cells dimmed and closed; UpdateBoardForTutorial then opens one column, row or box,
 * fills all of it but the cells the player must cover, and lays the frame over it. Later steps
 * first dim the whole board again, which closes the target before. The cells come from the board
 * controller's lists, so its rows must exist before a step is laid out.
 */
#include "tutorial/BoardGenerator.h"

#include <algorithm>

#include "core/Block.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "tutorial/GamePlay.h"

namespace Orvane::Tutorial {

namespace {

/// The step's cells (from the board's own lists) and how many at its end stay free, or
/// which single entry does.
struct StepTarget {
    ::GamePlay::Line cells;
    std::vector<std::size_t> leftFree;
};

}  // namespace

void BoardGenerator::Reflect(engine::FieldVisitor& v) {
    ::BoardGenerator::Reflect(v);
    v.Field("boardHighlightImage", boardHighlightImage);
    v.Field("filledBlockSpriteTag", filledBlockSpriteTag);
}

void BoardGenerator::OnDisable() {
    if (engine::Node* border = boardBorder.Get()) border->SetActive(false);
}

void BoardGenerator::GenerateBoard() {
    ::BoardGenerator::GenerateBoard(nullptr);
    DisableEntireBoard();
}

void BoardGenerator::DisableEntireBoard() {
    const ::GamePlay* board = Board();
    if (!board) return;
    for (const auto& row : board->allRows) {
        for (const auto& handle : row) {
            Block* cell = handle.Get();
            if (!cell) continue;
            if (engine::Image* bg = cell->BackgroundImage()) {
                engine::Tweens::Kill(bg);  // a clear animation would brighten it again
                bg->color = {1, 1, 1, kDimAlpha};
            }
            if (engine::HitArea* hit = cell->thisCollider.Get()) hit->SetEnabled(false);
        }
    }
}

void BoardGenerator::Open(Block& cell) const {
    if (engine::HitArea* hit = cell.thisCollider.Get()) hit->SetEnabled(true);
    if (engine::Image* bg = cell.BackgroundImage()) {
        // A fade still running on this background would overwrite the white set next.
        engine::Tweens::Kill(bg);
        bg->color = engine::Color::White();
    }
}

void BoardGenerator::ShowFrame(engine::Vector2 size, float rotation) const {
    engine::Node* frame = boardHighlightImage.Get();
    if (!frame) return;
    frame->transform.SetSizeDelta(size);
    frame->transform.SetLocalRotation(rotation);
    frame->SetAsLastSibling();
    frame->SetActive(true);
}

void BoardGenerator::UpdateBoardForTutorial(int step) {
    GamePlay* board = GamePlay::Instance();
    const GameModeSettings* mode = Settings();
    if (!board || !mode || board->allRows.empty()) return;
    const float b = mode->blockSize;
    const engine::Vector2 lineFrame{b + kFrameMargin, GetGridSize(b, BoardSide()) + kFrameMargin};
    const int middle = board->GetMiddleLinesFromGrid(1).front();
    // The number serves twice: as the column or row to take, and as the index of the one entry in
    // it that stays free.
    const auto m = static_cast<std::size_t>(middle);
    StepTarget target;
    switch (step) {
        case 1:
            target = {board->GetEntirColumn(middle), {m}};
            ShowFrame(lineFrame, 0);
            break;
        case 2:
            // Closes the column opened for step 1, which itself needs no such call because
            // GenerateBoard has just dimmed everything.
            DisableEntireBoard();
            target = {board->GetEntireRow(middle), {m}};
            // The quarter turn makes the upright column frame lie along the row, so one size
            // serves both steps.
            ShowFrame(lineFrame, 90);
            break;
        case 3: {
            DisableEntireBoard();
            target.cells = board->GetEntireGrid(0);
            const std::size_t n = target.cells.size();
            // With 9 cells the free entries are 6, 7 and 8. The check keeps the unsigned
            // subtraction from wrapping on a shorter list.
            if (n >= 3) target.leftFree = {n - 3, n - 2, n - 1};
            const float side = 3 * b + kFrameMargin;
            ShowFrame({side, side}, 0);
            // Cell (1, 1) is the middle of a 3x3 box in the board's corner. Steps 1 and 2 leave
            // the frame's position alone.
            if (engine::Node* frame = boardHighlightImage.Get())
                frame->transform.SetAnchoredPosition(CellCentre(1, 1));
            break;
        }
        default:
            // The move past step 3 ends here, so the board stays as it was until the lesson hides
            // it.
            return;
    }
    for (const auto& handle : target.cells) {
        if (Block* cell = handle.Get()) Open(*cell);
    }
    for (std::size_t i = 0; i < target.cells.size(); ++i) {
        const bool free =
            std::find(target.leftFree.begin(), target.leftFree.end(), i) != target.leftFree.end();
        Block* cell = target.cells[i].Get();
        if (!free && cell) board->OccupyCell(cell->RowId, cell->ColumnId, filledBlockSpriteTag);
    }
}

}  // namespace Orvane::Tutorial
