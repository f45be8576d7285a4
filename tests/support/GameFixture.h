#pragma once
// The real main scene with the shipped content, a game of a chosen mode
// started on a stepped clock, and helpers to set up boards and trays and to
// hover and drop shapes exactly over cells.

#include <functional>
#include <string>
#include <vector>

#include "core/Block.h"
#include "core/BlockShape.h"
#include "core/BlockShapesController.h"
#include "core/GamePlay.h"
#include "core/GamePlayUI.h"
#include "core/ScoreManager.h"
#include "core/ShapeContainer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "supply/BlockSettingsController.h"
#include "support/EngineFixture.h"
#include "ui/GameComponents.h"
#include "ui/ModeLauncher.h"

namespace testsupport {

class GameTest : public EngineTest {
protected:
    explicit GameTest(double step = 1.0 / 60.0) : EngineTest(step) {
        RegisterGameComponents();
        // A returning player: a game starts at once, without the first-time lesson.
        engine::PlayerPrefs::SetInt("tutorialShown", 1);
        EXPECT_TRUE(engine::SceneManager::LoadScene("Main"));
        Frame();
    }

    /// Changes the mode record before a game starts (board size, box code, flags).
    void EditMode(GameMode mode, const std::function<void(GameModeSettings&)>& edit) {
        GamePlaySettings& s = *BlockSettingsController::Instance()->gamePlaySettings;
        switch (mode) {
            case GameMode::Mode_6X6:
                edit(s.mode_6X6);
                break;
            case GameMode::Mode_8X8:
                edit(s.mode_8X8);
                break;
            case GameMode::Mode_12X12:
                edit(s.mode_12X12);
                break;
            default:
                edit(s.mode_9X9);
                break;
        }
    }

    void Start(GameMode mode) {
        ModeLauncher::Instance()->StartMode(mode);
        Frame();
    }

    GamePlayUI& Ui() { return *GamePlayUI::Instance(); }
    GamePlay& Board() { return *GamePlay::Instance(); }
    BlockShapesController& Tray() { return *Board().blockShapeController; }
    ScoreManager& Score() { return *ScoreManager::Instance(); }
    Block& Cell(int r, int c) { return *Board().allRows.at(r).at(c); }
    int Side() { return static_cast<int>(Board().allRows.size()); }

    /// Occupies cells with a piece, as a saved game would.
    void Fill(const std::vector<std::pair<int, int>>& cells, const std::string& tag = "Red") {
        for (auto [r, c] : cells) Board().OccupyCell(r, c, tag);
    }
    void FillRow(int r, std::vector<int> except = {}) {
        for (int c = 0; c < Side(); ++c)
            if (std::find(except.begin(), except.end(), c) == except.end())
                Board().OccupyCell(r, c, "Red");
    }
    void FillColumn(int c, std::vector<int> except = {}) {
        for (int r = 0; r < Side(); ++r)
            if (std::find(except.begin(), except.end(), r) == except.end())
                Board().OccupyCell(r, c, "Red");
    }

    /// The catalogue entry of a shape template by name.
    const BlockShapeInfo& Entry(const std::string& name) {
        auto* supply = BlockSettingsController::Instance();
        for (auto* list : {&supply->currentBlockSettings.standardBlockShapesInfo,
                           &supply->currentBlockSettings.advancedBlockShapesInfo}) {
            for (const auto& e : *list) {
                if (e.blockShape && e.blockShape->GetNode()->name == name) return e;
            }
        }
        ADD_FAILURE() << "no shape " << name;
        static BlockShapeInfo none;
        return none;
    }

    /// Empties the tray and puts the named shapes into slots 0, 1, 2 ("" leaves a slot empty).
    void SetTray(const std::vector<std::string>& names, float rotation = 0) {
        for (auto& slot : Tray().allShapeContainers) slot->Reset();
        Frame();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i].empty()) continue;
            Tray().FillShapeInContainer(*Tray().allShapeContainers[i], &Entry(names[i]), rotation);
        }
        Frame(2);  // shapes start and lay out
    }
    BlockShape* SlotShape(int i) {
        return Tray().allShapeContainers.at(static_cast<std::size_t>(i))->blockShape.Get();
    }

    /// Holds the shape at drag scale with its first active cell over the cell's centre.
    void PutOver(BlockShape& shape, int r, int c) {
        engine::Tweens::Kill(shape.GetNode());
        shape.GetTransform().SetLocalScale(1.0f);
        shape.shouldDrag = true;
        const engine::Vector2 first = shape.activeBlocks.front()->transform.Position();
        const engine::Vector2 target = Cell(r, c).GetTransform().Position();
        shape.GetTransform().SetPosition(shape.GetTransform().Position() + (target - first));
    }
    void PutAt(BlockShape& shape, engine::Vector2 world) {
        engine::Tweens::Kill(shape.GetNode());
        shape.GetTransform().SetLocalScale(1.0f);
        shape.shouldDrag = true;
        const engine::Vector2 first = shape.activeBlocks.front()->transform.Position();
        shape.GetTransform().SetPosition(shape.GetTransform().Position() + (world - first));
    }
    bool Hover(BlockShape& shape, int r, int c) {
        PutOver(shape, r, c);
        return shape.CheckCanPlaceShape();
    }
    void Release(BlockShape& shape) {
        engine::PointerEventData e;
        shape.OnPointerUp(e);
    }
    /// A player's drop: two drag updates over the cell, then the release.
    void Drop(BlockShape& shape, int r, int c) {
        Hover(shape, r, c);
        shape.CheckCanPlaceShape();
        Release(shape);
    }
    /// The board as text, '#' occupied, '.' free, top row first.
    std::string BoardText() {
        std::string s;
        for (int r = 0; r < Side(); ++r) {
            for (int c = 0; c < Side(); ++c) s += Cell(r, c).isAvailable ? '.' : '#';
            s += '\n';
        }
        return s;
    }
};

}  // namespace testsupport
