/*
 * Builds a playable hand: shape templates and the board become 0/1 matrices, the templates are
 * expanded into oriented candidates, and the positions the search picks are mapped back to
 * template handles and rotations. Template matrices are converted once and reused between calls.
 * The candidate list must keep its order from the search until the hand is built, because the
 * result holds positions in it.
 */
#include "supply/SmartBlock.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/BlockShape.h"
#include "engine/scene/Node.h"
#include "supply/search/FastFittableSearch.h"
#include "supply/search/SearchCandidate.h"
#include "supply/search/Utils.h"

using BlockModules::Scripts::Matrix;

SmartBlock::SmartBlock() : search_(std::make_unique<BlockModules::Scripts::FastFittableSearch>()) {}

SmartBlock::~SmartBlock() = default;

void SmartBlock::SetSearch(std::unique_ptr<BlockModules::Scripts::IFittableSearch> search) {
    search_ = std::move(search);
}

Matrix SmartBlock::ConvertBoardToMat(const std::vector<std::vector<const GridElement*>>& rows) {
    const int n = static_cast<int>(rows.size());
    const int m = n ? static_cast<int>(rows.front().size()) : 0;
    Matrix mat(n, m);
    for (int r = 0; r < n; ++r) {
        // The first row sets the width: a longer row is cut to it, and the second test stops a
        // shorter one from being read past its end.
        for (int c = 0; c < m && c < static_cast<int>(rows[static_cast<std::size_t>(r)].size());
             ++c) {
            const GridElement* cell =
                rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            mat(r, c) = cell && cell->isFilled ? 1 : 0;
        }
    }
    return mat;
}

Matrix SmartBlock::ConvertShapeToMat(const BlockShape& shape, float cellSize, bool topDown) {
    const auto& children = shape.GetNode()->Children();
    if (children.empty()) return {};
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    // Each child widens the bounding box, active or not, but an inactive one is written as 0. With
    // a cell size of 100, children at x = -100, 0 and 100 give p.x = -1, 0 and 1, hence three
    // columns, with the middle child in column 1.
    for (auto& child : children) {
        const engine::Vector2 p = child->transform.LocalPosition() / cellSize;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    Matrix mat(static_cast<int>(maxY - minY + 1), static_cast<int>(maxX - minX + 1));
    for (auto& child : children) {
        const engine::Vector2 p = child->transform.LocalPosition() / cellSize;
        const int c = static_cast<int>(p.x - minX);
        // Row 0 holds the largest y unless topDown asks for the smallest.
        const int r = static_cast<int>(topDown ? p.y - minY : maxY - p.y);
        if (r >= 0 && r < mat.Rows() && c >= 0 && c < mat.Cols())
            mat(r, c) = child->ActiveSelf() ? 1 : 0;
    }
    return mat;
}

const Matrix& SmartBlock::MatrixOf(const BlockShape& shape) {
    for (auto& [handle, mat] : matrices_) {
        if (handle.Get() == &shape) return mat;
    }
    std::erase_if(matrices_, [](auto& entry) { return !entry.first; });
    // Adding an entry may move the vector's storage, so a returned reference holds only until the
    // next miss; the caller copies the matrix at once.
    matrices_.emplace_back(engine::Handle<BlockShape>(const_cast<BlockShape*>(&shape)),
                           ConvertShapeToMat(shape));
    return matrices_.back().second;
}

std::vector<std::vector<FittableBlock>> SmartBlock::GetFittableHands(
    const std::vector<BlockShapeInfo>& candidates,
    std::vector<BlockModules::Scripts::SoluctionCoordinates>* solutions,
    const std::vector<std::vector<const GridElement*>>& boardRows, bool spawnRotation,
    bool spawnDuplicates, int boxSize) {
    return GetFittableHands(candidates, solutions, ConvertBoardToMat(boardRows), spawnRotation,
                            spawnDuplicates, boxSize);
}

std::vector<std::vector<FittableBlock>> SmartBlock::GetFittableHands(
    const std::vector<BlockShapeInfo>& candidates,
    std::vector<BlockModules::Scripts::SoluctionCoordinates>* solutions, const Matrix& board,
    bool spawnRotation, bool spawnDuplicates, int boxSize) {
    std::vector<Matrix> catalogue;
    std::vector<const BlockShapeInfo*> entries;
    for (const BlockShapeInfo& info : candidates) {
        // Null templates are left out of both lists together, so catalogueIndex indexes entries,
        // not candidates: with only candidates[1] null, candidates[2] is entry 1.
        if (!info.blockShape) continue;
        catalogue.push_back(MatrixOf(*info.blockShape));
        entries.push_back(&info);
    }
    auto list = BlockModules::Scripts::BuildCandidates(catalogue, spawnRotation, spawnDuplicates);
    BlockModules::Scripts::Utils::Shuffle(list);
    BlockModules::Scripts::HandResult result = search_->FindHand(board, list, boxSize);
    // On failure `solutions` keeps whatever it held before.
    if (!result.found) return {};
    if (solutions) *solutions = result.Solutions(list);
    std::vector<FittableBlock> hand;
    for (int position : result.selection) {
        const auto& candidate = list[static_cast<std::size_t>(position)];
        hand.push_back({entries[static_cast<std::size_t>(candidate.catalogueIndex)]->blockShape,
                        {candidate.rotation},
                        0});
    }
    return {hand};
}
