/*
 * Keeps the board model and the Block views in step while pieces land, lines clear, bombs count
 * down and the board is reset. The cells are listed by row, column and box; OnBoardGridReady
 * derives the last two from allRows, so the rows must be filled first. PlaceShape lets the model
 * judge a drop, then draws the cells and clears the lines the move reports. State empties at once,
 * while ClearAllBlocks plays the visible emptying over the following frames. The cached highlight
 * lists name the lines now drawn lit, which decides what a crossing cell looks like when one line
 * goes dark.
 */
#include "core/GamePlay.h"

#include <algorithm>
#include <utility>

#include "core/Block.h"
#include "core/BlockShape.h"
#include "core/BlockShapePlacementChecker.h"
#include "core/BlockShapesController.h"
#include "core/BoardGenerator.h"
#include "core/Extensions.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "model/ProgressData.h"
#include "profile/AudioController.h"
#include "profile/ThemeManager.h"

namespace {
bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

void GamePlay::Reflect(engine::FieldVisitor& v) {
    v.Field("boardGenerator", boardGenerator);
    v.Field("blockShapeController", blockShapeController);
    v.Field("blockHighlightSpriteTag", blockHighlightSpriteTag);
    v.Field("shapeHighlightSpriteTag", shapeHighlightSpriteTag);
    v.Field("subGridSize", subGridSize);
    v.Field("subGridBlocksPerRow", subGridBlocksPerRow);
    v.Field("bombTemplate", bombTemplate);
    v.Field("highlightingRows", highlightingRows);
    v.Field("highlightingColumns", highlightingColumns);
    v.Field("highlightingGrids", highlightingGrids);
    v.Field("cachedHighlightingRows", cachedHighlightingRows);
    v.Field("cachedHighlightingColumns", cachedHighlightingColumns);
    v.Field("cachedHighlightingGrids", cachedHighlightingGrids);
}

void GamePlay::Awake() {
    UniqueComponent::Awake();
}

void GamePlay::Start() {
    // Called only for its side effect: a board without a session logs its error at startup.
    Game();
}

void GamePlay::SetScreen(GameScreen& screen) {
    ScreenPart::SetScreen(screen);
    if (BoardGenerator* generator = boardGenerator.Get()) generator->SetScreen(screen, *this);
    if (BlockShapesController* tray = blockShapeController.Get()) tray->SetScreen(screen, *this);
}

// The exchange sets the flag on the first miss, so the error is logged once however often callers
// ask. Callers must handle null.
GameSession* GamePlay::Game() {
    if (GameSession* session = Session()) return session;
    if (!std::exchange(missingScreenLogged_, true))
        engine::Log::Errorf("[GamePlay] '{}' was handed no game screen: it plays no game",
                            GetNode()->name);
    return nullptr;
}

void GamePlay::OnEnable() {
    // The callback captures this, so the subscription is dropped in OnDisable.
    dropped_ = BlockShape::OnShapeDroppedEvent.Subscribe(
        [this](const BoardModel::Move& move) { BlockShape_OnShapeDroppedEvent(move); });
}

void GamePlay::OnDisable() {
    dropped_.Reset();
}

void GamePlay::BlockShape_OnShapeDroppedEvent(const BoardModel::Move& move) {
    if (move.Lines() == 0) return;
    if (AudioController* audio = AudioController::Instance())
        audio->PlayLineBreakSound(move.Lines());
}

void GamePlay::OnBoardGridReady() {
    // Starts from empty so that a second call does not double the columns. Every row must be at
    // least as long as the first, whose length sets the column count. Handles are copied, so rows
    // and columns refer to the same cells.
    allColumns.clear();
    const std::size_t width = allRows.empty() ? 0 : allRows.front().size();
    for (std::size_t j = 0; j < width; ++j) {
        Line column;
        for (const Line& row : allRows) column.push_back(row[j]);
        allColumns.push_back(std::move(column));
    }
    if (ThemeManager* theme = ThemeManager::Instance()) {
        blockHighlightSprite = theme->GetBlockSpriteWithTag(blockHighlightSpriteTag);
        shapeHighlightSprite = theme->GetBlockSpriteWithTag(shapeHighlightSpriteTag);
    }
    PrepareBlockGrids();
}

Block* GamePlay::CellAt(int rowId, int columnId) const {
    // Negative ids are rejected before the cast to an unsigned index. Null can also mean that the
    // cell object itself is gone.
    if (rowId < 0 || rowId >= static_cast<int>(allRows.size())) return nullptr;
    const Line& row = allRows[static_cast<std::size_t>(rowId)];
    if (columnId < 0 || columnId >= static_cast<int>(row.size())) return nullptr;
    return row[static_cast<std::size_t>(columnId)].Get();
}

void GamePlay::OccupyCell(int rowId, int columnId, const std::string& spriteTag) {
    Block* cell = CellAt(rowId, columnId);
    // Leaving before the model is touched keeps it from marking a cell that has no view.
    if (!cell) return;
    model_.Occupy(rowId, columnId, spriteTag);
    cell->PlaceBlock(spriteTag);
}

void GamePlay::PlaceBomb(Block& cell, int remainCounter) {
    model_.PlaceBomb(cell.RowId, cell.ColumnId, remainCounter);
    cell.PlaceBomb(remainCounter);
}

ScoreRule GamePlay::CurrentScoreRule() {
    const GameSession* game = Game();
    return game ? game->rules.score : ScoreRule{};
}

std::optional<BoardModel::Move> GamePlay::PlaceShape(const std::vector<BoardModel::Offset>& offsets,
                                                     int rowId, int columnId,
                                                     const engine::Sprite& sprite,
                                                     const std::string& spriteTag) {
    // Gives nullopt both when the game is ending and when the model refuses the spot; in either
    // case no view has changed.
    if (!AcceptsPieces()) return std::nullopt;
    std::optional<BoardModel::Move> move =
        model_.Place(offsets, rowId, columnId, spriteTag, CurrentScoreRule());
    if (!move) return move;
    // The piece is drawn before the clears. In the other order, cells of a completed line would be
    // drawn filled again after they had been emptied.
    for (auto [r, c] : move->cells) {
        if (Block* cell = CellAt(r, c)) cell->PlaceBlock(sprite, spriteTag);
    }
    if (!move->rows.empty()) ClearRows(move->rows);
    if (!move->columns.empty()) ClearColumns(move->columns);
    if (!move->grids.empty()) ClearGrids(move->grids);
    return move;
}

const std::vector<engine::Handle<ShapeContainer>>* GamePlay::TraySlots() {
    BlockShapesController* tray = blockShapeController.Get();
    return tray ? &tray->allShapeContainers : nullptr;
}

bool GamePlay::AcceptsPieces() {
    // A game whose end is under way (or over) takes no more pieces.
    const GameSession* game = Game();
    // A board without a session has no ending to respect and accepts pieces.
    return !game || !game->IsEnding();
}

// Empties a free choice of cells, as opposed to whole lines: neither the session's line total nor
// the highlight lists change. Model and cell flags are emptied first, then one routine animates
// the cells in the given order.
void GamePlay::ClearCells(const std::vector<BoardModel::CellId>& cells) {
    model_.ClearCells(cells);
    Line line;
    for (auto [r, c] : cells) {
        if (Block* cell = CellAt(r, c)) {
            cell->ClearState();
            line.emplace_back(cell);
        }
    }
    StartCoroutine(ClearAllBlocks(std::move(line)));
}

void GamePlay::PrepareBlockGrids() {
    // Without a session the reflected subGridSize stays in use; it must be above 0, since it
    // divides here and in GetSubGrId. Nine rows with side 3 give 3 boxes per row and 9 lists.
    if (const GameSession* game = Game()) subGridSize = game->BoxSide();
    subGridBlocksPerRow = static_cast<int>(allRows.size()) / subGridSize;
    allGrids.assign(static_cast<std::size_t>(subGridBlocksPerRow * subGridBlocksPerRow), {});
    for (const Line& row : allRows) {
        for (const auto& handle : row) {
            Block* cell = handle.Get();
            if (!cell) continue;
            // The range check below guards the index: 8 rows with side 3 make 2 * 2 = 4 lists, yet
            // cell (7, 7) gets id 2 * 2 + 2 = 6 and joins none.
            cell->GridId = GetSubGrId(cell->RowId, cell->ColumnId);
            // Only a box size that divides the board side is supported; others have no boxes.
            if (cell->GridId >= 0 && cell->GridId < static_cast<int>(allGrids.size()))
                allGrids[static_cast<std::size_t>(cell->GridId)].push_back(handle);
        }
    }
}

int GamePlay::GetSubGrId(int rowId, int columnId) const {
    // Boxes are numbered left to right, then down, by integer division. With side 3 and 3 boxes
    // per row, cell (4, 7) gives 1 * 3 + 2 = 5.
    return (rowId / subGridSize) * subGridBlocksPerRow + (columnId / subGridSize);
}

std::vector<std::vector<const GridElement*>> GamePlay::GetAllRowsAsGridElements() const {
    std::vector<std::vector<const GridElement*>> rows;
    rows.reserve(allRows.size());
    for (const Line& row : allRows) {
        std::vector<const GridElement*> cells;
        cells.reserve(row.size());
        // A lost cell stays in the list as null, so positions still match column ids. The pointers
        // are raw and last only as long as the cells.
        for (const auto& handle : row) cells.push_back(handle.Get());
        rows.push_back(std::move(cells));
    }
    return rows;
}

void GamePlay::ResetGame() {
    if (BoardGenerator* generator = boardGenerator.Get()) generator->ResetGame();
    // The board's lines are gone: ids remembered from this game would suppress
    // highlights on the next board.
    for (auto* list :
         {&highlightingRows, &highlightingColumns, &highlightingGrids, &cachedHighlightingRows,
          &cachedHighlightingColumns, &cachedHighlightingGrids})
        list->clear();
    allRows.clear();
    allColumns.clear();
    allGrids.clear();
    model_.ClearAll();
    // A blast still waiting from the old game would otherwise fire into the next one. The name
    // must match the one used in CountDownBombs.
    CancelInvoke("BombBlast");
    if (BlockShapesController* tray = blockShapeController.Get()) tray->ResetGame();
}

// Looks in the cached lists, so a caller that is switching a line off must take that line's id out
// first.
bool GamePlay::InOtherHighlightedLine(const Block& cell) const {
    return Contains(cachedHighlightingRows, cell.RowId) ||
           Contains(cachedHighlightingColumns, cell.ColumnId) ||
           Contains(cachedHighlightingGrids, cell.GridId);
}

void GamePlay::HighlightLine(const std::vector<Line>& lines, std::vector<int>& cached, int id) {
    // A line already lit is skipped, so repeated calls during a hover do not redraw it.
    if (Contains(cached, id) || id < 0 || id >= static_cast<int>(lines.size())) return;
    for (const auto& handle : lines[static_cast<std::size_t>(id)]) {
        if (Block* cell = handle.Get()) cell->Highlight(blockHighlightSprite);
    }
    cached.push_back(id);
}

void GamePlay::StopLine(const std::vector<Line>& lines, std::vector<int>& cached, int id) {
    // Erased before the loop: otherwise each cell would find its own line still listed and none
    // would be reset. Example: with row 2 and column 5 lit, stopping row 2 resets its cells except
    // (2, 5), which column 5 still holds.
    std::erase(cached, id);
    if (id < 0 || id >= static_cast<int>(lines.size())) return;
    // A cell where this line crosses one still drawn keeps that line's look.
    for (const auto& handle : lines[static_cast<std::size_t>(id)]) {
        if (Block* cell = handle.Get(); cell && !InOtherHighlightedLine(*cell)) cell->Reset();
    }
}

void GamePlay::HighlightAllRows(const std::vector<int>& ids) {
    for (int id : ids) HighlightRow(id);
}

void GamePlay::HighlightAllColmns(const std::vector<int>& ids) {
    for (int id : ids) HighlightColumn(id);
}

void GamePlay::HighlightAllGrids(const std::vector<int>& ids) {
    for (int id : ids) HighlightGrid(id);
}

void GamePlay::StopHighlight() {
    StopHighlight({}, {}, {});
}

void GamePlay::StopHighlight(const std::vector<int>& excludingRows,
                             const std::vector<int>& excludingColumns,
                             const std::vector<int>& excludingGrids) {
    // Excluded lines stay drawn and are not passed on to be stopped.
    for (int id : highlightingRows) {
        if (!Contains(excludingRows, id)) StopHighlightingRow(id);
    }
    for (int id : highlightingColumns) {
        if (!Contains(excludingColumns, id)) StopHighlightingColumn(id);
    }
    for (int id : highlightingGrids) {
        if (!Contains(excludingGrids, id)) StopHighlightingGrid(id);
    }
    // Emptied for excluded lines too, so a later stop reaches a kept line only if its id has been
    // put back. Clearing waits until here because the loops above walk these lists.
    highlightingRows.clear();
    highlightingColumns.clear();
    highlightingGrids.clear();
}

void GamePlay::ClearLines(const std::vector<Line>& lines, const std::vector<int>& ids,
                          std::vector<int>& highlighting, std::vector<int>& cached) {
    for (int id : ids) {
        // An id outside the board is skipped.
        if (id < 0 || id >= static_cast<int>(lines.size())) continue;
        const Line& line = lines[static_cast<std::size_t>(id)];
        // Empty at once, in the model and in every cell's flags: the deal, the game-over
        // test and the next drop see the cleared board while the view still animates.
        std::vector<BoardModel::CellId> cells;
        // A cell where two cleared lines cross is emptied once for each of them.
        for (const auto& handle : line) {
            if (Block* cell = handle.Get()) {
                cells.emplace_back(cell->RowId, cell->ColumnId);
                cell->ClearState();
            }
        }
        model_.ClearCells(cells);
        // The line is no longer drawn highlighted: a later hover must draw it afresh.
        std::erase(highlighting, id);
        std::erase(cached, id);
        StartCoroutine(ClearAllBlocks(line));
    }
    // Counted by line, not by cell: a call with 2 ids adds 2. Without a session nothing is
    // counted.
    if (GameSession* game = Game()) game->totalLinesCompleted += static_cast<int>(ids.size());
}

// Takes the cells by value because the routine outlives the call, and ResetGame may empty the line
// lists while it is suspended.
engine::Routine GamePlay::ClearAllBlocks(Line cells) {
    // Counted while it runs, also when it is stopped half way (the frame goes with it).
    struct Running {
        // Refers to the member counter, so the frame must not outlive this object.
        int& count;
        explicit Running(int& c) : count(c) { ++count; }
        ~Running() { --count; }
    } running(clearsRunning_);
    // The last cell's emptying plays this long after the routine started it.
    clearEffectsEnd_ =
        std::max(clearEffectsEnd_, engine::Time::time + 0.03 * static_cast<double>(cells.size()) +
                                       kClearEffectSeconds);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The first cell starts at once and the others follow 0.03 seconds apart, so the ninth
        // starts after about 0.24 seconds.
        if (i > 0) co_await engine::WaitForSeconds{0.03f};
        // A cell occupied again since the drop keeps its new piece.
        if (Block* cell = cells[i].Get(); cell && cell->isAvailable) cell->PlayClearEffects();
    }
    // Stays counted for one more frame, even for an empty list.
    co_await engine::NextFrame{};
}

bool GamePlay::IsClearPlaying() const {
    // The count covers routines still stepping through their cells; the end time covers the last
    // cell's effect, which plays on after its routine has finished.
    return clearsRunning_ > 0 || engine::Time::time < clearEffectsEnd_;
}

Block* GamePlay::GetRandomEmptyBlock() const {
    std::vector<Block*> free;
    for (const Line& row : allRows) {
        std::vector<Block*> rowFree;
        for (const auto& handle : row) {
            Block* cell = handle.Get();
            if (cell && !model_.IsFilled(cell->RowId, cell->ColumnId)) rowFree.push_back(cell);
        }
        // A row with a single free cell is passed over, so the pick never fills a row's last gap.
        // Rows with 1, 2 and 5 free cells offer 7 candidates; if no row has two, the result is
        // null.
        if (rowFree.size() >= 2) free.insert(free.end(), rowFree.begin(), rowFree.end());
    }
    if (free.empty()) return nullptr;
    // Taking the front of a shuffled list is the random draw, and it follows the program's seed.
    Extensions::Shuffle(free);
    return free.front();
}

void GamePlay::PlaceBombAtRandomPlace() {
    const GameSession* game = Game();
    // Does nothing when no cell qualifies or there is no session to supply the starting counter.
    if (Block* cell = GetRandomEmptyBlock(); cell && game)
        PlaceBomb(*cell, game->currentModeSettings.blastSettings.blastModeCounter);
}

std::vector<BombInfo> GamePlay::GetAllBombInfo() const {
    std::vector<BombInfo> bombs;
    for (auto [r, c] : model_.Bombs())
        bombs.push_back({r, c, model_.BombCounter(r, c).value_or(0)});
    return bombs;
}

void GamePlay::CountDownBombs() {
    // An empty result from the model means that no blast is scheduled.
    if (model_.CountDownBombs().empty()) return;
    Invoke("BombBlast", kBombBlastDelay, [this] {
        // Asked again after the delay, because the board may have changed while the call was
        // waiting; the rescue is tried only if a bomb still counts as gone off.
        if (!model_.AnyBombWentOff()) return;
        if (GameScreen* screen = Screen()) screen->TryRescueGame(GameOverReason::BOMB_BLAST);
    });
}
