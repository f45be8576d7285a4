/*
 * Deals block shapes into the tray's containers, mixing shapes that a board search found to fit
 * with weighted random draws. Awake loads the settings and Init picks a spawn profile; from it a
 * pool repeats each shape by its weight, and a shuffled copy of that pool is the queue that draws
 * consume. FillAllShapeContainers reads the score, searches the board, draws a hand, adjusts its
 * block total and slides the shapes in, while FillLastShapeContainer refills the last container
 * without a new search. Both share curScore and what is left of the fittable hand. Init must run
 * before dealing, since draws follow the mode settings and profile it copies.
 */
#include "supply/BlockSettingsController.h"

#include <limits>

#include "assetbundles/AssetManagerBase.h"
#include "core/BlockShape.h"
#include "core/Extensions.h"
#include "core/GamePlay.h"
#include "core/GamePlayUI.h"
#include "core/ScoreManager.h"
#include "core/ShapeContainer.h"
#include "engine/assets/RecordLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Stopwatch.h"
#include "engine/scene/Find.h"
#include "engine/tween/Tweens.h"
#include "supply/BlockZoltGameManager.h"
#include "supply/GamePlaySettingsCheck.h"

void BlockSettingsController::Reflect(engine::FieldVisitor& v) {
    v.Field("ACTIVE", ACTIVE);
    v.Field("isDailyChallenge", isDailyChallenge);
    v.Field("BlockShapeInfoOverride", BlockShapeInfoOverride);
    v.Field("allShapeContainers", allShapeContainers);
    v.Field("fittableBlocksPicked", fittableBlocksPicked);
    v.Field("hasInitialized", hasInitialized);
    v.Field("shapeThresholdInitialized", shapeThresholdInitialized);
    v.Field("curScore", curScore);
}

// A controller that is not the instance returns before loading, so its settings stay empty and its
// Init does nothing. The same holds for the instance when loading fails.
void BlockSettingsController::Awake() {
    ShapeSupply::Awake();
    if (!IsTheInstance()) return;  // the first controller stays the one
    gamePlaySettings = LoadGamePlaySettings();
    if (!gamePlaySettings) engine::Log::Error("Gameplay Settings are null");
}

bool BlockSettingsController::IsActive() {
    const BlockSettingsController* c = Instance();
    return c && c->ACTIVE;
}

// The bundle's settings win over the shipped file. The shipped record must pass the same
// playability check, so a caller gets either playable settings or nullopt.
std::optional<GamePlaySettings> BlockSettingsController::LoadGamePlaySettings() {
    constexpr const char* path = "data/GamePlaySettings.json";
    if (auto fromBundle = LoadBundledGamePlaySettings()) return fromBundle;
    auto settings = engine::LoadRecord<GamePlaySettings>(path);
    if (settings && !GamePlaySettingsCheck::IsPlayable(*settings, path)) return std::nullopt;
    return settings;
}

std::optional<GamePlaySettings> BlockSettingsController::LoadBundledGamePlaySettings() {
    using StandardModule::AssetManagerBase;
    AssetManagerBase* assets = AssetManagerBase::instance();
    // Having no data bundle loaded is a normal case and returns without a log entry; a loaded
    // bundle with bad settings is logged further down.
    if (!assets || !assets->assetBundles.count(
                       AssetManagerBase::GetBundleName(AssetManagerBase::BundleType::Data)))
        return std::nullopt;
    const std::string where = "the data bundle's GamePlaySettings";
    const auto text = assets->LoadTextAsset(AssetManagerBase::BundleType::Data, "GamePlaySettings");
    const auto doc = text ? engine::Resources::ParseJson(*text, where) : std::nullopt;
    GamePlaySettings settings{};
    // The order of the tests matters: doc is dereferenced only once it is known to hold an object,
    // and IsPlayable sees settings only after the record has been read into them.
    if (!doc || !doc->is_object() || !engine::LoadRecordFrom(*doc, settings, where) ||
        !GamePlaySettingsCheck::IsPlayable(settings, where)) {
        engine::Log::Error("[BlockSettingsController] " + where +
                           " is missing or not playable; using the shipped settings");
        return std::nullopt;
    }
    engine::Log::Info("[BlockSettingsController] gameplay settings from the data bundle");
    return settings;
}

void BlockSettingsController::Init(bool prepareShapes) {
    if (!ACTIVE || !gamePlaySettings) return;
    // The supply always deals by the 9x9 record (tray scale, catalogues, turned and
    // repeated shapes), whatever mode runs; each mode's own feel comes from its
    // content. Tap rotation in the tray still follows the running mode.
    currentModeSettings = gamePlaySettings->mode_9X9;
    // The profile index comes from the override first, then the daily challenge, then the remote
    // value. Without a remote manager a normal game uses profile 0 and a daily challenge profile
    // 2.
    const BlockZoltGameManager* remote = BlockZoltGameManager::ExistingInstance();
    int index = remote ? remote->blockShapeInfo : 0;
    // Zero and below mean no override, so an override of 1 selects profile 1, but profile 0 cannot
    // be forced this way.
    if (BlockShapeInfoOverride > 0)
        index = BlockShapeInfoOverride;
    else if (isDailyChallenge)
        index = remote ? remote->dailyChallengeBlockShapeInfo : 2;
    AssignCurrentBlockSettings(index);
    shapeInactiveScale = {currentModeSettings.shapeInactiveSize,
                          currentModeSettings.shapeInactiveSize};
    if (prepareShapes) {
        PrepareShapePool(0);
        PrepareUpcomingShapes();
    }
}

// Copies the chosen profile. An index outside the list falls back to the catalogues at the top
// level of the settings, on a fresh record so that nothing of the previous profile remains.
// Dereferences gamePlaySettings unchecked, so the settings must be loaded first.
void BlockSettingsController::AssignCurrentBlockSettings(int index) {
    const auto& profiles = gamePlaySettings->blockShapeSettings;
    if (index >= 0 && index < static_cast<int>(profiles.size())) {
        currentBlockSettings = profiles[static_cast<std::size_t>(index)];
        return;
    }
    currentBlockSettings = BlockShapeSettings{};
    currentBlockSettings.standardBlockShapesInfo = gamePlaySettings->standardBlockShapesInfo;
    currentBlockSettings.advancedBlockShapesInfo = gamePlaySettings->advancedBlockShapesInfo;
}

// The search's candidates: one entry per catalogue entry whatever its weight, unlike the pool. A
// shape with weight 0 can therefore still be dealt as part of a fittable hand.
std::vector<BlockShapeInfo> BlockSettingsController::GetAllBlockShapesInfo() const {
    std::vector<BlockShapeInfo> all;
    if (currentModeSettings.standardShapeAllowed)
        all = currentBlockSettings.standardBlockShapesInfo;
    if (currentModeSettings.advancedShapeAllowed)
        all.insert(all.end(), currentBlockSettings.advancedBlockShapesInfo.begin(),
                   currentBlockSettings.advancedBlockShapesInfo.end());
    return all;
}

// Returns the index of the last threshold below the score, stopping at the first one that is not,
// so the list must be ascending. With {0, 500, 1000}, a score of 500 gives 0 and 501 gives 1,
// because a threshold must be passed and not just reached. An empty list, or a score at or under
// the first entry, also gives 0.
int BlockSettingsController::GetThreshold(int score, const std::vector<int>& thresholds) {
    int index = 0;
    for (std::size_t i = 0; i < thresholds.size() && thresholds[i] < score; ++i)
        index = static_cast<int>(i);
    return index;
}

int BlockSettingsController::GetScoreThreshold(int score) const {
    return GetThreshold(score, currentBlockSettings.blockProbabilityThresholds);
}

int BlockSettingsController::ListValue(const std::vector<int>& list, int index, int fallback) {
    // The fallback profile of an out-of-range index has empty lists.
    return index >= 0 && index < static_cast<int>(list.size())
               ? list[static_cast<std::size_t>(index)]
               : fallback;
}

// How many shapes of a hand may come from the search at this score. The fallback of 0 means that
// every draw comes from the queue.
int BlockSettingsController::GetPlaceableBlockValue(int score) const {
    return ListValue(currentBlockSettings.placeableBlocks, GetScoreThreshold(score), 0);
}

// The fallbacks of this and the maximum, 0 and the largest int, switch off the size correction,
// since any total already meets them.
int BlockSettingsController::GetMinBlockValue(int score) const {
    return ListValue(currentBlockSettings.minBlockSizeByThreshold, GetScoreThreshold(score), 0);
}

int BlockSettingsController::GetMaxBlockValue(int score) const {
    return ListValue(currentBlockSettings.maxBlockSizeByThreshold, GetScoreThreshold(score),
                     std::numeric_limits<int>::max());
}

// Builds the weighted pool once; later calls return at once until ClearShapePool resets the flag.
// To change the threshold, clear first and then prepare.
void BlockSettingsController::PrepareShapePool(int thresholdIndex) {
    if (hasInitialized) return;
    const bool byThreshold = gamePlaySettings && gamePlaySettings->useProbabilityThresholds;
    auto add = [&](const std::vector<BlockShapeInfo>& catalogue, bool advanced) {
        for (const BlockShapeInfo& entry : catalogue) {
            BlockShape* shape = entry.blockShape.Get();
            if (!shape) continue;
            const auto& weights = entry.spawnProbabalityThresholds;
            // The weight for the threshold is used when the profile has one, else the entry's flat
            // weight. With weights {4, 2}, index 1 gives 2, while index 2 falls back to
            // spawnProbability.
            const int weight = byThreshold && static_cast<int>(weights.size()) > thresholdIndex
                                   ? weights[static_cast<std::size_t>(thresholdIndex)]
                                   : entry.spawnProbability;
            // Tagged even at weight 0: the fittable-hand search deals from the whole
            // catalogue, and an untagged shape would be dealt without a colour.
            shape->spriteTag = entry.blockSpriteTag;
            if (advanced) shape->isAdvanceShape = true;
            // One handle per unit of weight: weights 3 and 1 make a pool of four in which the
            // first shape fills three places. A weight of 0 or less adds none.
            for (int i = 0; i < weight; ++i) blockShapesPool.emplace_back(shape);
        }
    };
    if (currentModeSettings.standardShapeAllowed)
        add(currentBlockSettings.standardBlockShapesInfo, false);
    if (currentModeSettings.advancedShapeAllowed)
        add(currentBlockSettings.advancedBlockShapesInfo, true);
    hasInitialized = true;
    // Remembered so that CheckAndUpdateShapePool can tell whether the score has moved past the
    // pool's threshold.
    shapeThresholdInitialized = thresholdIndex;
}

void BlockSettingsController::ClearShapePool() {
    hasInitialized = false;
    blockShapesPool.clear();
}

// Appends a whole copy of the pool and shuffles it together with whatever is still queued. Callers
// that want the old entries gone clear the queue first.
void BlockSettingsController::PrepareUpcomingShapes() {
    upcomingBlockShapes.insert(upcomingBlockShapes.end(), blockShapesPool.begin(),
                               blockShapesPool.end());
    Extensions::Shuffle(upcomingBlockShapes);
}

// Goes back to the weights of the first threshold, whatever the score. This is the way down again,
// as CheckAndUpdateShapePool only moves up.
void BlockSettingsController::ResetUpcomingShapes() {
    ClearShapePool();
    PrepareShapePool(0);
    upcomingBlockShapes.clear();
    PrepareUpcomingShapes();
}

void BlockSettingsController::CheckAndUpdateShapePool(int score) {
    if (!gamePlaySettings) return;
    const int t = GetScoreThreshold(score);
    // Rebuilds only when the score reaches a higher threshold than the pool was built for.
    // Otherwise the queue keeps its order, so calling this after each score change does not
    // reshuffle it.
    if (shapeThresholdInitialized >= t) return;
    ClearShapePool();
    PrepareShapePool(t);
    upcomingBlockShapes.clear();
    PrepareUpcomingShapes();
}

void BlockSettingsController::RestoreShapePool(int score) {
    // A pool left from an earlier game of this run holds that game's weights; the
    // restored score decides them.
    ClearShapePool();
    upcomingBlockShapes.clear();
    PrepareShapePool(GetScoreThreshold(score));
    PrepareUpcomingShapes();
}

// Tries the fittable hand first, up to the profile's quota, then the queue. The quota is read for
// curScore, which DealHand refreshes, so a draw between full deals goes by the score of the last
// one. Returns an empty handle when the pool is empty too.
engine::Handle<BlockShape> BlockSettingsController::GetBlock(float& rotation, bool& fittable) {
    rotation = 0;
    if (fittableBlocksPicked < GetPlaceableBlockValue(curScore) && !fittableBlocks.empty()) {
        const int index = engine::Random::Range(0, static_cast<int>(fittableBlocks.size()));
        // Copied, not referenced, because the entry is erased from the list before its block is
        // returned.
        FittableBlock entry = fittableBlocks[static_cast<std::size_t>(index)];
        // The rotation is picked among those the search listed for this shape, since another turn
        // might not fit the board.
        if (currentModeSettings.spawnRotation && !entry.rotations.empty())
            rotation = static_cast<float>(entry.rotations[static_cast<std::size_t>(
                engine::Random::Range(0, static_cast<int>(entry.rotations.size())))]);
        ++fittableBlocksPicked;
        fittableBlocks.erase(fittableBlocks.begin() + index);
        fittable = true;
        return entry.block;
    }
    // Refilling only a drained queue keeps the weights exact over a round: a shape with 3 places
    // in a pool of 12 comes up 3 times in those 12 draws.
    if (upcomingBlockShapes.empty()) PrepareUpcomingShapes();
    fittable = false;
    if (upcomingBlockShapes.empty()) return {};  // an empty pool leaves nothing to draw
    engine::Handle<BlockShape> shape = upcomingBlockShapes.front();
    upcomingBlockShapes.erase(upcomingBlockShapes.begin());
    if (currentModeSettings.spawnRotation)
        rotation = 90.0f * static_cast<float>(engine::Random::Range(0, 4));
    return shape;
}

// Adds the shape's active blocks to blockCount instead of setting it, so callers pass in a zeroed
// counter. An empty draw leaves the counter as it was.
BlockInfo BlockSettingsController::GetBlockWithID(int& blockCount) {
    float rotation = 0;
    bool fittable = false;
    engine::Handle<BlockShape> shape = GetBlock(rotation, fittable);
    if (!shape) return {};
    blockCount += shape->ActiveBlockCount();
    return {shape, shape->blockId, rotation, fittable};
}

// Clears the last results before looking up the board, so if the board or UI is missing no stale
// fittable shapes are dealt and the hand comes from the queue.
void BlockSettingsController::RunSearch() {
    lastSolutions_.clear();
    fittableBlocks.clear();
    fittableBlocksPicked = 0;
    GamePlay* board = board_.Find(*this, "BlockSettingsController", "GamePlay");
    GamePlayUI* ui = ui_.Find(*this, "BlockSettingsController", "GamePlayUI");
    if (!board || !ui) return;
    // The model, not the cells: lines a drop cleared are empty here though the
    // cells may still be animating.
    const std::vector<BlockShapeInfo> candidates = GetAllBlockShapesInfo();
    const BlockModules::Scripts::Matrix cells = board->Model().ToMatrix();
    const engine::Stopwatch watch;
    auto hands = smartBlock_.GetFittableHands(
        candidates, &lastSolutions_, cells, currentModeSettings.spawnRotation,
        currentModeSettings.spawnDuplicates, ui->GetSubGridSize());
    lastSearchMilliseconds = watch.ElapsedMilliseconds();
    if (searchTimes) searchTimes->push_back(lastSearchMilliseconds);
    // Only the first hand found is dealt from; when there is none, the list stays empty and
    // GetBlock turns to the queue.
    if (!hands.empty()) fittableBlocks = hands.front();
}

// Redraws one slot until the hand's block total reaches the minimum (floor) or drops to the
// maximum, giving up after ten draws, so the limit is aimed at and not guaranteed. With a minimum
// of 12, a total of 9 and a slot of 2 blocks, a fresh shape of 5 makes 9 - 2 + 5 = 12 and ends the
// loop.
void BlockSettingsController::CorrectHandSize(std::vector<BlockInfo>& hand,
                                              std::vector<int>& counts, int& total, int slot,
                                              bool floor) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        const bool done =
            floor ? total >= GetMinBlockValue(curScore) : total <= GetMaxBlockValue(curScore);
        if (done) return;
        BlockInfo& old = hand[static_cast<std::size_t>(slot)];
        // Hands the quota back for the discarded fittable shape, so the redraw may take another
        // from the search's hand. The discarded one has already been erased from that list.
        if (old.fittable) --fittableBlocksPicked;
        int count = 0;
        BlockInfo fresh = GetBlockWithID(count);
        // The slot's old count must be subtracted before the next line overwrites it.
        total = total - counts[static_cast<std::size_t>(slot)] + count;
        counts[static_cast<std::size_t>(slot)] = count;
        old = fresh;
    }
}

void BlockSettingsController::FillAllShapeContainers() {
    const engine::Stopwatch watch;
    DealHand();
    lastDealMilliseconds = watch.ElapsedMilliseconds();
    ++dealsMade;
}

void BlockSettingsController::DealHand() {
    // Read before the search and the draws, because the quota and the size limits look up their
    // threshold by curScore.
    if (ScoreManager* score = ScoreManager::Instance()) curScore = score->GetScore();
    RunSearch();
    std::vector<BlockInfo> hand;
    std::vector<int> counts;
    int total = 0, smallest = 100, largest = 0, smallestSlot = 0, largestSlot = 0;
    for (std::size_t i = 0; i < allShapeContainers.size(); ++i) {
        int count = 0;
        BlockInfo info = GetBlockWithID(count);
        const bool duplicate = std::find(hand.begin(), hand.end(), info) != hand.end();
        // A repeat gets a single redraw, and the second shape is kept even if it repeats as well.
        if (!currentModeSettings.spawnDuplicates && duplicate) {
            if (ShapeContainer* slot = allShapeContainers[i].Get()) slot->Reset();
            // Zeroed again because GetBlockWithID adds to it; otherwise the rejected shape's
            // blocks would count towards the total.
            count = 0;
            info = GetBlockWithID(count);
        }
        hand.push_back(info);
        counts.push_back(count);
        total += count;
        // The strict comparisons let the first slot win a tie: counts {4, 2, 2} give smallest slot
        // 1 and largest slot 0.
        if (count < smallest) smallest = count, smallestSlot = static_cast<int>(i);
        if (count > largest) largest = count, largestSlot = static_cast<int>(i);
    }
    if (hand.empty()) return;
    // The minimum is handled by redrawing the smallest shape and the maximum by redrawing the
    // largest, where a fresh draw is most likely to move the total the right way.
    CorrectHandSize(hand, counts, total, smallestSlot, true);
    CorrectHandSize(hand, counts, total, largestSlot, false);
    // Fittable shapes are drawn first, so without this they would sit in the first containers. It
    // has to follow the corrections, which address the hand by draw order.
    Extensions::Shuffle(hand);
    for (std::size_t i = 0; i < hand.size() && i < allShapeContainers.size(); ++i) {
        if (ShapeContainer* slot = allShapeContainers[i].Get())
            FillShapeInContainer(*slot, hand[i]);
    }
}

BlockShape* BlockSettingsController::MakeInstance(const BlockInfo& info) {
    // Turned clockwise by the drawn rotation, the turn the search applied to the shape's matrix.
    return ShapeContainer::InstantiateShape(*info.block, -info.rotation);
}

// An occupied container keeps its shape, and an empty draw leaves the container as it is.
void BlockSettingsController::FillShapeInContainer(ShapeContainer& slot, const BlockInfo& info) {
    if (!slot.IsEmpty() || !info.block) return;
    BlockShape* shape = MakeInstance(info);
    slot.SlideIn(*shape, shapeInactiveScale, 2500, 0.3f, 0.5f);
    shape->SetChildShadow(info.rotation);
}

// Tops up the last container with a single draw. It skips the search, the duplicate check and the
// size limits, but may still take a shape left over from the last fittable hand while the quota
// allows.
void BlockSettingsController::FillLastShapeContainer() {
    if (allShapeContainers.empty()) return;
    ShapeContainer* last = allShapeContainers.back().Get();
    // Checked before drawing, so that an occupied container does not use up a queue entry or a
    // fittable shape.
    if (!last || !last->IsEmpty()) return;
    BlockInfo info;
    info.block = GetBlock(info.rotation, info.fittable);
    if (!info.block) return;
    // Set by hand because this path calls GetBlock directly, not GetBlockWithID, which would fill
    // it in.
    info.id = info.block->blockId;
    BlockShape* shape = MakeInstance(info);
    last->SlideIn(*shape, shapeInactiveScale, 300, 0.1f, 0.3f);
    shape->SetChildShadow(info.rotation);
}
