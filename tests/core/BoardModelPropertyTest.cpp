// Placing through the model alone and through the scene (a shape laid out in the tray,
// held over a board cell and released) must give the same board, lines and points.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>

#include "model/BoardModel.h"
#include "support/GameFixture.h"

namespace {

class BoardModelPropertyTest : public testsupport::GameTest,
                               public ::testing::WithParamInterface<GameMode> {
protected:
    BoardModelPropertyTest() : GameTest(0.01) {}

    /// Random occupancy, with a few lines filled all but one or two cells so that many
    /// drops complete rows, columns and boxes, crossing ones included.
    std::vector<BoardModel::CellId> RandomBoard(std::mt19937& rng, const BoardModel& shape) {
        const int n = shape.Side();
        std::vector<char> on(static_cast<std::size_t>(n * n), 0);
        const double density = std::uniform_real_distribution<double>(0.1, 0.7)(rng);
        for (auto& v : on) v = std::bernoulli_distribution(density)(rng) ? 1 : 0;
        const int lines = std::uniform_int_distribution<int>(0, 3)(rng);
        for (int i = 0; i < lines; ++i) {
            std::vector<BoardModel::CellId> cells;
            const int kind = std::uniform_int_distribution<int>(0, 2)(rng);
            const int id =
                std::uniform_int_distribution<int>(0, (kind == 2 ? shape.GridCount() : n) - 1)(rng);
            if (kind == 2) {
                cells = shape.GridCells(id);
            } else {
                for (int k = 0; k < n; ++k)
                    cells.emplace_back(kind == 0 ? id : k, kind == 0 ? k : id);
            }
            for (auto [r, c] : cells) on[static_cast<std::size_t>(r * n + c)] = 1;
            const int holes = std::uniform_int_distribution<int>(1, 3)(rng);
            for (int h = 0; h < holes && !cells.empty(); ++h) {
                auto [r, c] =
                    cells[std::uniform_int_distribution<std::size_t>(0, cells.size() - 1)(rng)];
                on[static_cast<std::size_t>(r * n + c)] = 0;
            }
        }
        std::vector<BoardModel::CellId> filled;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                if (on[static_cast<std::size_t>(r * n + c)]) filled.emplace_back(r, c);
        return filled;
    }

    std::vector<std::string> ShapeNames() {
        std::vector<std::string> names;
        for (const auto& e : BlockSettingsController::Instance()->GetAllBlockShapesInfo())
            if (e.blockShape) names.push_back(e.blockShape->GetNode()->name);
        return names;
    }
};

TEST_P(BoardModelPropertyTest, ModelAndSceneAgreeOnCellsLinesAndPoints) {
    // No bombs dropping on the board between the two.
    EditMode(GetParam(), [](GameModeSettings& m) { m.addBombs = false; });
    Start(GetParam());
    const int n = Side();
    const BoardModel empty(n, Ui().GetSubGridSize());
    const auto names = ShapeNames();
    ASSERT_FALSE(names.empty());
    std::mt19937 rng(1234u + static_cast<unsigned>(GetParam()));
    int placed = 0, clearing = 0;
    constexpr int kTrials = 500;
    for (int trial = 0; trial < kTrials; ++trial) {
        // A random board often leaves no room for the next hand, and the game then ends and
        // refuses drops. How a game ends is not compared here: each trial goes on as if the
        // last one had been rescued.
        Ui().StopAllCoroutines();
        Ui().Session().tryingToRescueGame = false;
        // A fresh board in the scene, and the same board in a model of its own.
        std::vector<BoardModel::CellId> all;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) all.emplace_back(r, c);
        Board().ClearCells(all);
        BoardModel model = empty;
        const auto filled = RandomBoard(rng, empty);
        Fill(filled);
        for (auto [r, c] : filled) model.Occupy(r, c, "Red");

        const std::string name =
            names[std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(rng)];
        const float rotation =
            90.0f * static_cast<float>(std::uniform_int_distribution<int>(0, 3)(rng));
        SetTray({name}, rotation);
        BlockShape& shape = *SlotShape(0);
        const auto offsets =
            BlockShape::OffsetsFor(shape.ActiveTemplateCells(), shape.RotationDegrees());
        // Often where the shape clears lines, mostly where it fits, sometimes anywhere (off
        // the board, on occupied cells).
        int row = std::uniform_int_distribution<int>(0, n - 1)(rng);
        int column = std::uniform_int_distribution<int>(0, n - 1)(rng);
        std::vector<BoardModel::CellId> fits, clears;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                if (const auto m = model.Evaluate(offsets, r, c)) {
                    fits.emplace_back(r, c);
                    if (m->Lines() > 0) clears.emplace_back(r, c);
                }
        const double pick = std::uniform_real_distribution<double>(0, 1)(rng);
        const auto& pool = pick < 0.4 && !clears.empty() ? clears : fits;
        if (!pool.empty() && pick < 0.8)
            std::tie(row, column) =
                pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)];
        SCOPED_TRACE(name + " turned " + std::to_string(shape.RotationDegrees()) + " at " +
                     std::to_string(row) + "," + std::to_string(column) + " on\n" + model.Text());

        const auto move = model.Place(offsets, row, column, "Red", Board().CurrentScoreRule());
        const int scoreBefore = Score().GetScore();
        const int linesBefore = Ui().Session().totalLinesCompleted;
        Drop(shape, row, column);
        const bool scenePlaced = SlotShape(0) == nullptr;
        ASSERT_EQ(scenePlaced, move.has_value());
        // The scene's cells show the model's board, its own model included.
        ASSERT_EQ(Board().Model().Text(), model.Text());
        ASSERT_EQ(BoardText(), model.Text());
        if (!move) continue;
        ++placed;
        clearing += move->Lines() > 0 ? 1 : 0;
        EXPECT_EQ(Ui().Session().totalLinesCompleted - linesBefore, move->Lines());
        EXPECT_EQ(Score().GetScore() - scoreBefore, move->points);
    }
    // The random boards exercise both placements and clears.
    EXPECT_GT(placed, kTrials / 2);
    EXPECT_GT(clearing, kTrials / 10);
}

INSTANTIATE_TEST_SUITE_P(Geometries, BoardModelPropertyTest,
                         ::testing::Values(GameMode::Mode_6X6, GameMode::Mode_8X8,
                                           GameMode::Mode_9X9, GameMode::Mode_12X12),
                         [](const auto& param_info) { return ToString(param_info.param); });

}  // namespace
