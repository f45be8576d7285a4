#pragma once
// The shape supply as the puzzle screen sees it: the loaded settings, the catalogues of the
// running spawn profile, dealing into the tray and following the score. The supply
// (supply/BlockSettingsController) lives a layer above and implements it, so the tray, the
// score and the screen call it without including it.

#include <vector>

#include "core/GamePlaySettings.h"
#include "engine/core/Math.h"
#include "framework/UniqueComponent.h"

class ShapeSupply : public UniqueComponent<ShapeSupply> {
public:
    /// The gameplay settings it loaded; null when none could be loaded.
    virtual const GamePlaySettings* LoadedSettings() const = 0;
    virtual void Init(bool prepareShapes) = 0;
    virtual std::vector<BlockShapeInfo> GetStandardBlockShapesInfo() const = 0;
    virtual std::vector<BlockShapeInfo> GetAdvancedBlockShapesInfo() const = 0;
    /// The scale of a shape resting in the tray.
    virtual engine::Vector2 InactiveShapeScale() const = 0;
    virtual void ResetUpcomingShapes() = 0;
    /// Builds the pool and the queue afresh for a game restored at `score`.
    virtual void RestoreShapePool(int score) = 0;
    virtual void FillAllShapeContainers() = 0;
    virtual void FillLastShapeContainer() = 0;
    virtual void CheckAndUpdateShapePool(int score) = 0;
};
