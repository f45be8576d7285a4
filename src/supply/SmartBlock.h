#pragma once
// Finds a hand of three shapes that can still be placed on the board, one
// after another with clears between placements. Converts the board and the
// shape templates to matrices and runs the fast search on them.

#include <memory>
#include <utility>
#include <vector>

#include "core/GamePlaySettings.h"
#include "core/GridElement.h"
#include "supply/FittableBlock.h"
#include "supply/search/IFittableSearch.h"

class SmartBlock {
public:
    /// Order in which rotations of a candidate are generated.
    const std::vector<int> rotations{0, 270, 180, 90};

    SmartBlock();
    ~SmartBlock();

    /// At most one hand (three entries); `solutions` receives every solvable order of it.
    std::vector<std::vector<FittableBlock>> GetFittableHands(
        const std::vector<BlockShapeInfo>& candidates,
        std::vector<BlockModules::Scripts::SoluctionCoordinates>* solutions,
        const std::vector<std::vector<const GridElement*>>& boardRows, bool spawnRotation,
        bool spawnDuplicates, int boxSize);

    /// The same for a board given as a 0/1 matrix (1 = occupied).
    std::vector<std::vector<FittableBlock>> GetFittableHands(
        const std::vector<BlockShapeInfo>& candidates,
        std::vector<BlockModules::Scripts::SoluctionCoordinates>* solutions,
        const BlockModules::Scripts::Matrix& board, bool spawnRotation, bool spawnDuplicates,
        int boxSize);

    static BlockModules::Scripts::Matrix ConvertBoardToMat(
        const std::vector<std::vector<const GridElement*>>& rows);
    static BlockModules::Scripts::Matrix ConvertShapeToMat(const BlockShape& shape,
                                                           float cellSize = 100,
                                                           bool topDown = false);

    /// The search used; tests may swap in the reference.
    void SetSearch(std::unique_ptr<BlockModules::Scripts::IFittableSearch> search);

private:
    const BlockModules::Scripts::Matrix& MatrixOf(const BlockShape& shape);
    std::unique_ptr<BlockModules::Scripts::IFittableSearch> search_;
    std::vector<std::pair<engine::Handle<BlockShape>, BlockModules::Scripts::Matrix>> matrices_;
};
