#pragma once
// Whether a shape of the lesson's tray fits the lesson's board: the game's probe of a
// hidden copy over every free cell, so only cells with an open hit area count.

#include "core/BlockShapePlacementChecker.h"

namespace Orvane::Tutorial {

class BlockShapePlacementChecker : public ::BlockShapePlacementChecker {
public:
    bool CheckShapeCanbePlaced(const ::BlockShape& shape) {
        return CheckShapeCanbePlacedByProbe(shape);
    }
};

}  // namespace Orvane::Tutorial
