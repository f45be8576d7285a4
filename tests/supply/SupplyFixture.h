#pragma once
// A 9x9 game whose shape supply runs on small hand-made catalogues and
// profiles, with the templates of the shipped content, a queue a test can
// lay out entry by entry and, where a test needs it, a scripted hand search.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "supply/search/IFittableSearch.h"
#include "support/GameFixture.h"

namespace supplytest {

/// Answers the hand search with fixed catalogue entries at fixed rotations, so
/// a test knows exactly which shapes the fittable hand holds. No picks: no hand.
class ScriptedSearch : public BlockModules::Scripts::IFittableSearch {
public:
    struct Pick {
        int catalogueIndex;
        int rotation;
    };
    explicit ScriptedSearch(std::vector<Pick> picks) : picks_(std::move(picks)) {}

    BlockModules::Scripts::HandResult FindHand(
        const BlockModules::Scripts::Matrix&,
        const std::vector<BlockModules::Scripts::SearchCandidate>& candidates, int) override {
        BlockModules::Scripts::HandResult result;
        if (picks_.size() != 3) return result;
        std::vector<bool> used(candidates.size(), false);
        for (std::size_t i = 0; i < 3; ++i) {
            int found = -1;
            for (std::size_t p = 0; p < candidates.size() && found < 0; ++p) {
                if (!used[p] && candidates[p].catalogueIndex == picks_[i].catalogueIndex &&
                    candidates[p].rotation == picks_[i].rotation)
                    found = static_cast<int>(p);
            }
            if (found < 0) return {};  // the test asked for a candidate the supply never offered
            used[static_cast<std::size_t>(found)] = true;
            result.selection[i] = found;
        }
        result.found = true;
        return result;
    }

private:
    std::vector<Pick> picks_;
};

/// Per-threshold lists of a spawn profile; the defaults let every hand through unchanged.
struct Limits {
    std::vector<int> thresholds{0};
    std::vector<int> min{0};
    std::vector<int> max{100};
    std::vector<int> placeable{0};
};

class SupplyTest : public testsupport::GameTest {
protected:
    SupplyTest() {
        Start(GameMode::Mode_9X9);
        // Template handles by name, taken before a test swaps the catalogues out.
        for (auto* list : {&Supply().currentBlockSettings.standardBlockShapesInfo,
                           &Supply().currentBlockSettings.advancedBlockShapesInfo}) {
            for (const auto& e : *list) templates_[e.blockShape->GetNode()->name] = e.blockShape;
        }
    }

    BlockSettingsController& Supply() { return *BlockSettingsController::Instance(); }

    engine::Handle<BlockShape> Template(const std::string& name) {
        auto it = templates_.find(name);
        if (it == templates_.end()) {
            ADD_FAILURE() << "no template " << name;
            return {};
        }
        return it->second;
    }

    static std::string NameOf(const engine::Handle<BlockShape>& shape) {
        return shape ? shape->GetNode()->name : std::string("<none>");
    }

    BlockShapeInfo Info(const std::string& name, int weight, std::vector<int> byThreshold = {},
                        std::string tag = "Red") {
        BlockShapeInfo e;
        e.blockShape = Template(name);
        e.blockSpriteTag = std::move(tag);
        e.spawnProbability = weight;
        e.spawnProbabalityThresholds = std::move(byThreshold);
        return e;
    }

    /// Replaces the spawn profile in use and starts a new game's pool and queue from it.
    void UseProfile(std::vector<BlockShapeInfo> standard, const Limits& limits = {},
                    std::vector<BlockShapeInfo> advanced = {}) {
        BlockShapeSettings& p = Supply().currentBlockSettings;
        p = {};
        p.blockProbabilityThresholds = limits.thresholds;
        p.minBlockSizeByThreshold = limits.min;
        p.maxBlockSizeByThreshold = limits.max;
        p.placeableBlocks = limits.placeable;
        p.standardBlockShapesInfo = std::move(standard);
        p.advancedBlockShapesInfo = std::move(advanced);
        Supply().ResetUpcomingShapes();
    }

    void UseSearch(std::vector<ScriptedSearch::Pick> picks) {
        Supply().Search().SetSearch(std::make_unique<ScriptedSearch>(std::move(picks)));
    }

    /// Lays the queue out front first, replacing whatever it held.
    void SetQueue(const std::vector<std::string>& names) {
        Supply().upcomingBlockShapes.clear();
        for (const auto& n : names) Supply().upcomingBlockShapes.push_back(Template(n));
    }
    std::vector<std::string> QueueNames() {
        std::vector<std::string> names;
        for (const auto& s : Supply().upcomingBlockShapes) names.push_back(NameOf(s));
        return names;
    }

    static int Copies(const std::vector<engine::Handle<BlockShape>>& list,
                      const engine::Handle<BlockShape>& shape) {
        return static_cast<int>(std::count(list.begin(), list.end(), shape));
    }

    void ClearTray() {
        for (auto& slot : Supply().allShapeContainers) slot->Reset();
    }
    /// A full deal into an empty tray.
    void Deal() {
        ClearTray();
        Supply().FillAllShapeContainers();
    }

    ShapeContainer& Slot(std::size_t i) { return *Supply().allShapeContainers.at(i); }
    /// Names of the dealt shapes, sorted: the hand is shuffled into the slots.
    std::vector<std::string> HandNames() {
        std::vector<std::string> names;
        for (auto& slot : Supply().allShapeContainers) names.push_back(NameOf(slot->blockShape));
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::string> Sorted(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::map<std::string, engine::Handle<BlockShape>> templates_;
};

}  // namespace supplytest
