#pragma once
// The shape supply: a weighted pool of shape templates built from the spawn
// profile for the current score threshold, a shuffled queue drawn from it,
// and for every full hand a fittable hand found by the search, of which the
// profile says how many shapes are dealt.

#include <memory>
#include <optional>
#include <vector>

#include "core/Collaborator.h"
#include "core/GamePlaySettings.h"
#include "core/ShapeSupply.h"
#include "engine/core/Math.h"
#include "supply/FittableBlock.h"
#include "supply/SmartBlock.h"

class GamePlay;
class GamePlayUI;
class ShapeContainer;

class BlockSettingsController : public ShapeSupply {
public:
    /// The supply of the game screen (the first one that woke).
    static BlockSettingsController* Instance() {
        return dynamic_cast<BlockSettingsController*>(ShapeSupply::Instance());
    }

    std::optional<GamePlaySettings> gamePlaySettings;
    bool ACTIVE = true;
    bool isDailyChallenge = false;
    int BlockShapeInfoOverride = -1;
    GameModeSettings currentModeSettings;
    BlockShapeSettings currentBlockSettings;
    std::vector<engine::Handle<ShapeContainer>> allShapeContainers;
    std::vector<engine::Handle<BlockShape>> blockShapesPool;
    std::vector<engine::Handle<BlockShape>> upcomingBlockShapes;
    std::vector<FittableBlock> fittableBlocks;
    int fittableBlocksPicked = 0;
    engine::Vector2 shapeInactiveScale{1, 1};
    engine::Vector2 InactiveShapeScale() const override { return shapeInactiveScale; }
    bool hasInitialized = false;
    int shapeThresholdInitialized = 0;
    int curScore = 0;

    void Reflect(engine::FieldVisitor& v) override;

    static bool IsActive();
    /// The settings asset of the loaded data bundle, else of the shipped content; empty
    /// (logged) when neither is playable.
    static std::optional<GamePlaySettings> LoadGamePlaySettings();
    /// The settings asset of the loaded data bundle; empty (logged) when it is not playable.
    static std::optional<GamePlaySettings> LoadBundledGamePlaySettings();

    const GamePlaySettings* LoadedSettings() const override {
        return gamePlaySettings ? &*gamePlaySettings : nullptr;
    }
    void Init(bool prepareShapes) override;
    void AssignCurrentBlockSettings(int index);
    const GameModeSettings& GetCurrentModeSettings() const { return currentModeSettings; }
    const BlockShapeSettings& GetCurrentBlockSettings() const { return currentBlockSettings; }
    std::vector<BlockShapeInfo> GetStandardBlockShapesInfo() const override {
        return currentBlockSettings.standardBlockShapesInfo;
    }
    std::vector<BlockShapeInfo> GetAdvancedBlockShapesInfo() const override {
        return currentBlockSettings.advancedBlockShapesInfo;
    }
    std::vector<BlockShapeInfo> GetAllBlockShapesInfo() const;
    int GetScoreThreshold(int score) const;
    static int GetThreshold(int score, const std::vector<int>& thresholds);
    int GetPlaceableBlockValue(int score) const;
    int GetMinBlockValue(int score) const;
    int GetMaxBlockValue(int score) const;

    void PrepareShapePool(int thresholdIndex);
    void ClearShapePool();
    void PrepareUpcomingShapes();
    void ResetUpcomingShapes() override;
    void RestoreShapePool(int score) override;
    void CheckAndUpdateShapePool(int score) override;

    /// Draws one shape: from the fittable hand while the profile allows, else from the queue.
    engine::Handle<BlockShape> GetBlock(float& rotation, bool& fittable);
    BlockInfo GetBlockWithID(int& blockCount);
    void FillAllShapeContainers() override;
    void FillLastShapeContainer() override;
    void FillShapeInContainer(ShapeContainer& slot, const BlockInfo& info);

    /// Wall-clock time of the last full deal (search, draws, size correction), for performance
    /// figures.
    double lastDealMilliseconds = 0;
    int dealsMade = 0;
    /// Wall-clock time of the last full deal's search alone (the board's matrix and the
    /// allowed shapes to the found hand), and, when `searchTimes` is set, every one appended to it;
    /// whoever sets it keeps the vector alive until it sets it back to null.
    double lastSearchMilliseconds = 0;
    std::vector<double>* searchTimes = nullptr;

    /// The search's solutions for the last full deal (for logs and tests).
    const std::vector<BlockModules::Scripts::SoluctionCoordinates>& LastSolutions() const {
        return lastSolutions_;
    }
    SmartBlock& Search() { return smartBlock_; }

protected:
    void Awake() override;

private:
    static int ListValue(const std::vector<int>& list, int index, int fallback);
    void RunSearch();
    void DealHand();
    void CorrectHandSize(std::vector<BlockInfo>& hand, std::vector<int>& counts, int& total,
                         int slot, bool floor);
    BlockShape* MakeInstance(const BlockInfo& info);

    SmartBlock smartBlock_;
    Collaborator<GamePlay> board_;
    Collaborator<GamePlayUI> ui_;
    std::vector<BlockModules::Scripts::SoluctionCoordinates> lastSolutions_;
};
