#pragma once
// The board controller: holds the board model (the truth of which cells are
// occupied), indexes the cells that show it as rows, columns and boxes, draws
// the lines a hovering shape would complete, and shows the lines a drop
// cleared being emptied cell by cell. Rows, columns and boxes ("lines")
// follow the same rules on their own lists. It is handed the screen that runs
// its game and passes it on to the board's builder and the tray.

#include <optional>
#include <string>
#include <vector>

#include "core/GameScreen.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Event.h"
#include "engine/schedule/Routine.h"
#include "framework/UniqueComponent.h"
#include "model/BoardModel.h"
#include "model/GameTypes.h"

class Block;
class BoardGenerator;
class BlockShapesController;
class ShapeContainer;
struct GridElement;
struct BombInfo;

class GamePlay : public UniqueComponent<GamePlay>, public ScreenPart {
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

    /// Takes the screen that runs the game, and hands it to the board's builder and the tray.
    void SetScreen(GameScreen& screen);
    /// The slots of the tray that deals this board's pieces; null when it has none. The
    /// pieces and the keys reach the tray through the board, whichever screen it is on.
    virtual const std::vector<engine::Handle<ShapeContainer>>* TraySlots();

    // The model and the moves that change it; the cells follow.
    const BoardModel& Model() const { return model_; }
    /// The board a game starts on (empty, or a saved game's); the cells are built from it.
    void SetModel(BoardModel model) { model_ = std::move(model); }
    /// Occupies a cell with a piece (a restored or scripted board); clears no line.
    void OccupyCell(int rowId, int columnId, const std::string& spriteTag);
    /// Puts a bomb with the counter on a free cell.
    void PlaceBomb(Block& cell, int remainCounter);
    /// Places a shape with its first cell on (rowId, columnId): the model decides, the cells
    /// then show the piece and the cleared lines. Nothing when it does not fit there.
    std::optional<BoardModel::Move> PlaceShape(const std::vector<BoardModel::Offset>& offsets,
                                               int rowId, int columnId,
                                               const engine::Sprite& sprite,
                                               const std::string& spriteTag);
    /// Empties the cells in the model and on the board (a repair of the board).
    void ClearCells(const std::vector<BoardModel::CellId>& cells);
    /// The running game's point values (none without a game screen).
    ScoreRule CurrentScoreRule();
    /// Subscriber of BlockShape::OnShapeDroppedEvent: the line-break sound of a clearing drop.
    void BlockShape_OnShapeDroppedEvent(const BoardModel::Move& move);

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
    /// The model's bombs with their counters, rows top first.
    std::vector<BombInfo> GetAllBombInfo() const;
    /// A placement's count-down of every bomb in the model. One that reaches 0 ends the game
    /// when its counter has been shown (0.3 s later), unless a line clear defused it by then.
    void CountDownBombs();
    static constexpr float kBombBlastDelay = 0.3f;
    /// How long one cell's emptying plays (its fade starts 0.3 s late and lasts 0.35 s).
    static constexpr double kClearEffectSeconds = 0.65;

    // Rescue repairs (GamePlayRescue.cpp).
    /// Repairs the board for the reason the game ended with.
    void PerfromRescueAction(GameOverReason reason);
    /// Empties the three middle rows and columns and scores them as six lines.
    void ClearBoardLinesForRescue();
    /// Frees every bomb cell whose counter is 4 or less.
    void RemoveCriticalBombs();
    /// The `noOfLines` consecutive line numbers around the middle of a board of side `side`.
    static std::vector<int> GetMiddleLinesFromGrid(int noOfLines, int side);
    std::vector<int> GetMiddleLinesFromGrid(int noOfLines) const {
        return GetMiddleLinesFromGrid(noOfLines, static_cast<int>(allRows.size()));
    }

    // Completion, highlighting and clearing.
    // Whether a line is full in the model. A drop's own lines are emptied with the drop, so
    // these read false for them afterwards; the hover asks the model what a shape would do.
    bool CanHighlightRow(int rowId) const { return model_.IsRowFull(rowId); }
    bool CanHighlightColumn(int columnId) const { return model_.IsColumnFull(columnId); }
    bool CanHighlightGrid(int gridId) const { return model_.IsGridFull(gridId); }
    bool IsRowCompleted(int rowId) const { return model_.IsRowFull(rowId); }
    bool IsColumnCompleted(int columnId) const { return model_.IsColumnFull(columnId); }
    bool IsGridCompleted(int gridId) const { return model_.IsGridFull(gridId); }
    /// Whether cleared cells are still being emptied on screen (their routine or animations).
    bool IsClearPlaying() const;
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
    void ClearRows(const std::vector<int>& rowIds) {
        ClearLines(allRows, rowIds, highlightingRows, cachedHighlightingRows);
    }
    void ClearColumns(const std::vector<int>& columnIds) {
        ClearLines(allColumns, columnIds, highlightingColumns, cachedHighlightingColumns);
    }
    void ClearGrids(const std::vector<int>& gridIds) {
        ClearLines(allGrids, gridIds, highlightingGrids, cachedHighlightingGrids);
    }
    /// Shows the cells being emptied: the first at once, each next one 0.03 s after the
    /// previous. The cells are empty for all logic before it starts.
    engine::Routine ClearAllBlocks(Line cells);
    int clearsRunning_ = 0;
    double clearEffectsEnd_ = 0;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Whether a drop is taken now: not while the game is ending. Another screen's board may
    /// have a rule of its own.
    virtual bool AcceptsPieces();

private:
    /// The running game; null (logged once) when the board was handed no screen.
    GameSession* Game();
    bool InOtherHighlightedLine(const Block& cell) const;
    void HighlightLine(const std::vector<Line>& lines, std::vector<int>& cached, int id);
    void StopLine(const std::vector<Line>& lines, std::vector<int>& cached, int id);
    void ClearLines(const std::vector<Line>& lines, const std::vector<int>& ids,
                    std::vector<int>& highlighting, std::vector<int>& cached);
    Block* CellAt(int rowId, int columnId) const;

    BoardModel model_;
    bool missingScreenLogged_ = false;
    engine::Event<const BoardModel::Move&>::Subscription dropped_;
};
