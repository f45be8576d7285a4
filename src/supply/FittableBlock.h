#pragma once
// Records of the shape supply: a shape of a fittable hand, and one drawn shape.

#include <vector>

#include "engine/core/Object.h"

class BlockShape;

struct FittableBlock {
    engine::Handle<BlockShape> block;
    /// One entry: the rotation under which the search placed it.
    std::vector<int> rotations;
    int frequency = 0;
};

struct BlockInfo {
    engine::Handle<BlockShape> block;
    int id = 0;
    float rotation = 0;
    bool fittable = false;

    bool operator==(const BlockInfo& o) const {
        return block == o.block && id == o.id && rotation == o.rotation && fittable == o.fittable;
    }
};
