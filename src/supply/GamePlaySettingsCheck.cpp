/*
 * Decides whether a loaded settings record can be played with, by testing its numbers against
 * fixed ranges and making sure there is a shape to deal. One report object passes through the
 * checks of modes, catalogues and score values, and remembers whether one of them failed. A
 * failure is logged and the checks go on, so a single load lists the bad values together.
 */
#include "supply/GamePlaySettingsCheck.h"

#include <string>

#include "core/BlockShape.h"
#include "core/GamePlaySettings.h"
#include "engine/core/Log.h"

namespace {

/// Collects out-of-range values of one record, each logged with its key.
class RangeReport {
public:
    // Keeps only a view of the name, so the caller's text must outlive the report.
    explicit RangeReport(std::string_view where) : where_(where) {}

    // Both limits are allowed values. All three numbers must have the same type for T to be
    // deduced, which is why float fields are given limits such as 1.0f.
    template <class T>
    void Check(const std::string& key, T value, T low, T high) {
        // Written as a test for being inside, so a NaN, for which both comparisons are false, is
        // reported as well.
        if (value >= low && value <= high) return;
        engine::Log::Errorf("[Settings] {}: {} = {} is outside {}..{}", where_, key, value, low,
                            high);
        ok_ = false;
    }
    void Fail(const std::string& what) {
        engine::Log::Errorf("[Settings] {}: {}", where_, what);
        ok_ = false;
    }
    bool Ok() const { return ok_; }

private:
    std::string_view where_;
    // Starts true and is only ever lowered, so a later good value cannot hide an earlier bad one.
    bool ok_ = true;
};

// A cell is drawn on the 1080-unit-wide canvas; a score event stays far from INT_MAX.
constexpr float kMaxCellSize = 400;
constexpr float kMaxSpacing = 200;
constexpr int kMaxScoreValue = 100000;
constexpr int kMaxMultiplier = 1000;
constexpr int kMaxSeconds = 24 * 3600;
constexpr int kMaxMoves = 10000;
// PrepareShapePool stores one handle per unit of weight, so this also bounds the memory and time
// that one shape can cost.
constexpr int kMaxWeight = 1000000;

void CheckMode(RangeReport& r, const std::string& key, const GameModeSettings& m) {
    // A disabled mode is skipped whole, so odd values left in it do not reject the record.
    if (!m.modeEnabled) return;
    r.Check(key + ".blockSize", m.blockSize, 1.0f, kMaxCellSize);
    r.Check(key + ".blockSpace", m.blockSpace, 0.0f, kMaxSpacing);
    r.Check(key + ".subGridSpace", m.subGridSpace, 0.0f, kMaxSpacing);
    r.Check(key + ".boardGridThickness", m.boardGridThickness, 0.0f, kMaxSpacing);
    r.Check(key + ".shapeInactiveSize", m.shapeInactiveSize, 0.05f, 4.0f);
    r.Check(key + ".shapeDragPositionOffset", m.shapeDragPositionOffset, -10.0f, 10.0f);
    // Time values count only in a mode with a time limit. It must start with at least one second,
    // though a line break may add none.
    if (m.addTimeLimits) {
        r.Check(key + ".timeSettings.initialTime", m.timeSettings.initialTime, 1, kMaxSeconds);
        r.Check(key + ".timeSettings.addSecondsOnLineBreak", m.timeSettings.addSecondsOnLineBreak,
                0, kMaxSeconds);
    }
    // Likewise, the bomb counters are checked only where bombs are added, and both must be at
    // least 1.
    if (m.addBombs) {
        r.Check(key + ".blastSettings.blastModeCounter", m.blastSettings.blastModeCounter, 1,
                kMaxMoves);
        r.Check(key + ".blastSettings.addBombAfterMoves", m.blastSettings.addBombAfterMoves, 1,
                kMaxMoves);
    }
}

/// Counts the shapes of a catalogue that can be dealt; logs the broken ones.
int CheckShapes(RangeReport& r, const std::string& key, const std::vector<BlockShapeInfo>& shapes) {
    int usable = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        // Puts the position into the logged key, for example
        // standardBlockShapesInfo[3].spawnProbability.
        const std::string at = key + "[" + std::to_string(i) + "]";
        r.Check(at + ".spawnProbability", shapes[i].spawnProbability, 0, kMaxWeight);
        // Checked besides the general weight because the pool may use either, depending on the
        // settings and the threshold index.
        for (std::size_t t = 0; t < shapes[i].spawnProbabalityThresholds.size(); ++t)
            r.Check(at + ".spawnProbabalityThresholds[" + std::to_string(t) + "]",
                    shapes[i].spawnProbabalityThresholds[t], 0, kMaxWeight);
        // A shape without a template does not fail the record by itself; PrepareShapePool skips
        // such entries too.
        if (shapes[i].blockShape) ++usable;
    }
    return usable;
}

}  // namespace

bool GamePlaySettingsCheck::IsPlayable(const GamePlaySettings& s, std::string_view where) {
    RangeReport r(where);
    // Pairs each mode with its key for the log, by pointer so that the settings are not copied.
    const std::pair<const char*, const GameModeSettings*> modes[] = {
        {"tutorialModeSettings", &s.tutorialModeSettings},
        {"mode_6X6", &s.mode_6X6},
        {"mode_8X8", &s.mode_8X8},
        {"mode_9X9", &s.mode_9X9},
        {"mode_12X12", &s.mode_12X12}};
    for (const auto& [key, mode] : modes) CheckMode(r, key, *mode);
    int shapes = CheckShapes(r, "standardBlockShapesInfo", s.standardBlockShapesInfo) +
                 CheckShapes(r, "advancedBlockShapesInfo", s.advancedBlockShapesInfo);
    // Profiles carry their own catalogues, which add to the same total as the top-level ones.
    for (std::size_t i = 0; i < s.blockShapeSettings.size(); ++i) {
        const std::string key = "blockShapeSettings[" + std::to_string(i) + "]";
        shapes += CheckShapes(r, key + ".standardBlockShapesInfo",
                              s.blockShapeSettings[i].standardBlockShapesInfo) +
                  CheckShapes(r, key + ".advancedBlockShapesInfo",
                              s.blockShapeSettings[i].advancedBlockShapesInfo);
    }
    // One usable shape in any catalogue is enough; the record fails here only if all of them
    // together have none.
    if (shapes == 0) r.Fail("no shape with a loadable template to deal");
    r.Check("fixedRewardAmount", s.fixedRewardAmount, 0, kMaxScoreValue);
    // This field is a float, so the int limit is cast to match it.
    r.Check("rewardPerLineCompleted", s.rewardPerLineCompleted, 0.0f,
            static_cast<float>(kMaxScoreValue));
    r.Check("blockScore", s.blockScore, 0, kMaxScoreValue);
    r.Check("blockBreakScore", s.blockBreakScore, 0, kMaxScoreValue);
    r.Check("singleLineBreakScore", s.singleLineBreakScore, 0, kMaxScoreValue);
    r.Check("multiLineScoreMultiplier", s.multiLineScoreMultiplier, 0, kMaxScoreValue);
    r.Check("subsequentLineBreakBonus", s.subsequentLineBreakBonus, 0, kMaxScoreValue);
    r.Check("subsequentLineMultiplier", s.subsequentLineMultiplier, 0, kMaxMultiplier);
    return r.Ok();
}
