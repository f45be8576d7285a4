#pragma once
// The board controller: indexes the cells as rows, columns and boxes, draws
// and clears the lines a hovering shape would complete, and clears the lines
// a drop completes, cell by cell. Rows, columns and boxes ("lines") follow
// the same rules on their own lists.

#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/schedule/Routine.h"
#include "framework/UniqueComponent.h"

class Block;
class BoardGenerator;
class BlockShapesController;
struct GridElement;
struct BombInfo;

class GamePlay : public UniqueComponent<GamePlay> {
public:
    using Line = std::vector<engine::Handle<Block>>;

    engine::Handle<BoardGenerator> boardGenerator;
    engine::Handle<BlockShapesController> blockShapeController;
    std::vector<Line> allRows, allColumns, allGrids;
    std::string blockHighlightSpriteTag = "LineHighlight";
    engine::Sprite blockHighlightSprite;
    std::string shapeHighlightSpriteTag = "ShapePreview";
    engine::Sprite shapeHighlightSprite;
    int subGridSize = 3;
    int subGridBlocksPerRow = 3;
    engine::Handle<engine::Node> bombTemplate;
    std::vector<int> highlightingRows, highlightingColumns, highlightingGrids;
    std::vector<int> cachedHighlightingRows, cachedHighlightingColumns, cachedHighlightingGrids;

    void Reflect(engine::FieldVisitor& v) override;

    // Board indexes.
    void OnBoardGridReady();
    void PrepareBlockGrids();
    int GetSubGrId(int rowId, int columnId) const;
    const Line& GetEntireRow(int rowId) const { return allRows.at(rowId); }
    const Line& GetEntireColumn(int columnId) const { return allColumns.at(columnId); }
    const Line& GetEntireGrid(int gridId) const { return allGrids.at(gridId); }
    /// The rows top to bottom, each left to right, as plain cells.
    std::vector<std::vector<const GridElement*>> GetAllRowsAsGridElements() const;
    /// Destroys the cells and resets the tray.
    void ResetGame();

    // Bombs.
    /// A random free cell from the rows that have at least two free cells; null when none.
    Block* GetRandomEmptyBlock() const;
    void PlaceBombAtRandomPlace();
    std::vector<BombInfo> GetAllBombInfo() const;

    // Completion, highlighting and clearing.
    bool CanHighlightRow(int rowId) const { return IsComplete(allRows, rowId); }
    bool CanHighlightColumn(int columnId) const { return IsComplete(allColumns, columnId); }
    bool CanHighlightGrid(int gridId) const { return IsComplete(allGrids, gridId); }
    bool IsRowCompleted(int rowId) const { return IsComplete(allRows, rowId); }
    bool IsColumnCompleted(int columnId) const { return IsComplete(allColumns, columnId); }
    bool IsGridCompleted(int gridId) const { return IsComplete(allGrids, gridId); }
    void HighlightRow(int id) { HighlightLine(allRows, cachedHighlightingRows, id); }
    void HighlightColumn(int id) { HighlightLine(allColumns, cachedHighlightingColumns, id); }
    void HighlightGrid(int id) { HighlightLine(allGrids, cachedHighlightingGrids, id); }
    void HighlightAllRows(const std::vector<int>& ids);
    void HighlightAllColmns(const std::vector<int>& ids);
    void HighlightAllGrids(const std::vector<int>& ids);
    void StopHighlightingRow(int id) { StopLine(allRows, cachedHighlightingRows, id); }
    void StopHighlightingColumn(int id) { StopLine(allColumns, cachedHighlightingColumns, id); }
    void StopHighlightingGrid(int id) { StopLine(allGrids, cachedHighlightingGrids, id); }
    void StopHighlight();
    void StopHighlight(const std::vector<int>& excludingRows,
                       const std::vector<int>& excludingColumns,
                       const std::vector<int>& excludingGrids);
    void ClearRows(const std::vector<int>& rowIds) { ClearLines(allRows, rowIds); }
    void ClearColumns(const std::vector<int>& columnIds) { ClearLines(allColumns, columnIds); }
    void ClearGrids(const std::vector<int>& gridIds) { ClearLines(allGrids, gridIds); }
    /// Clears the first cell at once and each next one 0.03 s after the previous.
    engine::Routine ClearAllBlocks(Line cells);

protected:
    void Awake() override;

private:
    static bool IsComplete(const std::vector<Line>& lines, int id);
    void HighlightLine(const std::vector<Line>& lines, std::vector<int>& cached, int id);
    void StopLine(const std::vector<Line>& lines, std::vector<int>& cached, int id);
    void ClearLines(const std::vector<Line>& lines, const std::vector<int>& ids);
};
