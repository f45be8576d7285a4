// The first-time lesson on the real main scene: the forced 9x9 board, the three step boards,
// drops that complete a step's line or box and drops that are refused, the hand hint, the
// analytics events, the completion popup and the hand-over to the chosen mode.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "analytics/PlayerStat.h"
#include "core/ShapeContainer.h"
#include "core/UIExtentions.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "localization/LocalizedTextBase.h"
#include "support/GameFixture.h"
#include "tutorial/BlockShape.h"
#include "tutorial/BlockShapesController.h"
#include "tutorial/BoardGenerator.h"
#include "tutorial/GamePlay.h"
#include "tutorial/GamePlayUI.h"
#include "ui/UIController.h"

namespace {

namespace T = Orvane::Tutorial;
using nlohmann::json;

// What each step leaves: '#' occupied, 'o' open for a piece, '.' dimmed and closed.
constexpr const char* kStep1 =
    "....#....\n....#....\n....#....\n....#....\n....o....\n"
    "....#....\n....#....\n....#....\n....#....\n";
constexpr const char* kStep2 =
    ".........\n.........\n.........\n.........\n####o####\n"
    ".........\n.........\n.........\n.........\n";
constexpr const char* kStep3 =
    "###......\n###......\nooo......\n.........\n.........\n"
    ".........\n.........\n.........\n.........\n";

class TutorialTest : public testsupport::GameTest {
protected:
    TutorialTest() {
        engine::PlayerPrefs::DeleteKey(T::GamePlayUI::kTutorialShownKey);  // a first launch
        sent_ = [this](const std::string& name, const std::string& payload) {
            events.push_back({name, json::parse(payload)});
        };
        StandardModule::PlayerStat::OnSent = sent_;
        RunFor(1.0);  // the first launch's daily reward comes up; it is closed
        UIExtentions::Deactivate(Shell().dailyRewardScreen.Get());
        Frame();
    }
    ~TutorialTest() override { StandardModule::PlayerStat::OnSent = nullptr; }

    UIController& Shell() { return *UIController::Instance(); }
    T::GamePlayUI& Lesson() { return *T::GamePlayUI::Instance(); }
    T::GamePlay& LessonBoard() { return *T::GamePlay::Instance(); }
    T::BlockShapesController& LessonTray() { return *T::BlockShapesController::Instance(); }
    Block& LessonCell(int r, int c) { return *LessonBoard().allRows.at(r).at(c); }
    ::BlockShape* LessonSlot(int i) {
        return LessonTray().allShapeContainers.at(static_cast<std::size_t>(i))->blockShape.Get();
    }

    /// Chooses a mode on the home screen; the lesson comes up and starts in the next frame.
    void Open(GameMode mode = GameMode::Mode_8X8) {
        Shell().LoadGamePlay(mode);
        Frame();
    }
    /// Open, and the first shapes slid into the tray.
    void OpenAndSettle(GameMode mode = GameMode::Mode_8X8) {
        Open(mode);
        RunFor(0.9);
    }

    std::string Layout() {
        std::string s;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                const Block& cell = LessonCell(r, c);
                const bool open = cell.thisCollider && cell.thisCollider->Enabled();
                s += LessonBoard().Model().IsFilled(r, c) ? '#' : open ? 'o' : '.';
            }
            s += '\n';
        }
        return s;
    }

    /// Holds the shape with its first active cell `dx` cells right of the centre of (r, c),
    /// moves it twice as a drag does, and lets go; true when the drop was taken.
    bool DropOn(::BlockShape& shape, int r, int c, float dx = 0) {
        const float pitch = Lesson().Session().currentModeSettings.blockSize +
                            Lesson().Session().currentModeSettings.blockSpace;
        PutAt(shape, LessonCell(r, c).GetTransform().Position() + engine::Vector2{dx * pitch, 0});
        shape.CheckCanPlaceShape();
        shape.CheckCanPlaceShape();
        engine::Handle<::BlockShape> held(&shape);
        Release(shape);
        Frame();
        return !held;  // a taken shape is destroyed
    }
    /// Completes the current step with the single cell of slot 0 on the centre cell.
    void FinishLineStep() {
        ASSERT_TRUE(DropOn(*LessonSlot(0), 4, 4));
        RunFor(T::GamePlayUI::kStepDelay + 0.9);  // next step and its shape slid in
    }

    std::string InstructionTag() {
        auto* text = Lesson().txtTutorialText1->GetComponent<Localization::LocalizedTextBase>();
        return text ? text->localization.txtTag : "";
    }
    const json* Event(const std::string& name) {
        for (const auto& [n, payload] : events)
            if (n == name) return &payload;
        return nullptr;
    }
    std::vector<std::string> PlayedClips() {
        std::vector<std::string> clips;
        for (const auto& p : Backend().audio.played) clips.push_back(p.clip);
        return clips;
    }

    std::vector<std::pair<std::string, json>> events;

private:
    std::function<void(const std::string&, const std::string&)> sent_;
};

TEST_F(TutorialTest, ARecordOfTwelveByTwelveWithFourByFourBoxesStillGivesTheNineByNineBoard) {
    GameModeSettings& record =
        BlockSettingsController::Instance()->gamePlaySettings->tutorialModeSettings;
    record.boardSize = BoardSize::BoardSize_12X12;
    record.subGridSize = 1;
    Open();
    EXPECT_EQ(Lesson().Session().currentModeSettings.boardSize, BoardSize::BoardSize_9X9);
    EXPECT_EQ(Lesson().Session().currentModeSettings.subGridSize, 0);
    EXPECT_EQ(Lesson().GetBoardSize(), 9);
    EXPECT_EQ(Lesson().GetSubGridSize(), 3);
    ASSERT_EQ(LessonBoard().allRows.size(), 9u);
    ASSERT_EQ(LessonBoard().allGrids.size(), 9u);
    for (const auto& box : LessonBoard().allGrids) EXPECT_EQ(box.size(), 9u);
    EXPECT_EQ(LessonBoard().Model().Side(), 9);
    EXPECT_EQ(LessonBoard().Model().BoxSide(), 3);
    EXPECT_EQ(Lesson().Session().currentGameMode, GameMode::Tutorial);
}

TEST_F(TutorialTest, EachStepLeavesOnlyItsFreeCellsOpenWithTheRestOfItsTargetFilled) {
    struct Step {
        const char* layout;
        const char* tag;
        float frameRotation;
        std::vector<float> trayAlpha;  // the first fit test follows the first drop
    };
    const Step steps[] = {{kStep1, "txtTutStep1", 0, {1, 1, 1}},
                          {kStep2, "txtTutStep2", 90, {1, 1, 0.5f}},
                          {kStep3, "txtTutStep3", 0, {1, 1, 1}}};
    OpenAndSettle();
    engine::Node* frame = LessonBoard().GetNode()->Find("Highlight");
    ASSERT_TRUE(frame);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        EXPECT_EQ(Lesson().tutorialStep, i + 1);
        EXPECT_EQ(Layout(), steps[i].layout);
        EXPECT_EQ(InstructionTag(), steps[i].tag);
        EXPECT_TRUE(frame->ActiveSelf());
        EXPECT_FLOAT_EQ(frame->transform.LocalRotation(), steps[i].frameRotation);
        // The frame is drawn above the cells.
        EXPECT_EQ(frame->Parent()->Children().back().get(), frame);
        // Faded shapes cannot serve the step: a single cell always can, the bar only in the box.
        for (int slot = 0; slot < 3; ++slot) {
            const auto* group = LessonSlot(slot)->GetComponent<engine::CanvasGroup>();
            ASSERT_TRUE(group);
            EXPECT_FLOAT_EQ(group->alpha, steps[i].trayAlpha[static_cast<std::size_t>(slot)])
                << "slot " << slot;
        }
        if (i < 2) FinishLineStep();
    }
    // The box frame sits on the box's centre cell.
    const engine::Vector2 boxCentre = LessonCell(1, 1).GetTransform().Position();
    EXPECT_NEAR(frame->transform.Position().x, boxCentre.x, 0.01);
    EXPECT_NEAR(frame->transform.Position().y, boxCentre.y, 0.01);
}

TEST_F(TutorialTest, ADropInTheCentreClearsColumnFourAndOneSecondLaterSetsUpRowFour) {
    OpenAndSettle();
    Backend().audio.played.clear();
    ASSERT_TRUE(DropOn(*LessonSlot(0), 4, 4));
    for (int r = 0; r < 9; ++r) EXPECT_FALSE(LessonBoard().Model().IsFilled(r, 4)) << r;
    const auto clips = PlayedClips();
    EXPECT_EQ(std::count_if(
                  clips.begin(), clips.end(),
                  [](const std::string& c) { return c.find("line_break_1") != std::string::npos; }),
              1);
    RunFor(T::GamePlayUI::kStepDelay - 0.1);
    EXPECT_EQ(Lesson().tutorialStep, 1);
    RunFor(0.15);
    EXPECT_EQ(Lesson().tutorialStep, 2);
    EXPECT_EQ(Layout(), kStep2);
}

TEST_F(TutorialTest, ASecondDropOnTheJustClearedColumnIsRefusedAndTheRowStepStays) {
    OpenAndSettle();
    ASSERT_TRUE(DropOn(*LessonSlot(0), 4, 4));
    RunFor(0.5);  // the column's cells are open again
    ::BlockShape* next = nullptr;
    for (int i = 0; i < 3 && !next; ++i) next = LessonSlot(i);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(DropOn(*next, 2, 4)) << "the board takes nothing between steps";
    RunFor(T::GamePlayUI::kStepDelay);
    ASSERT_EQ(Lesson().tutorialStep, 2);
    EXPECT_EQ(InstructionTag(), "txtTutStep2");
    RunFor(2.0);
    EXPECT_EQ(Lesson().tutorialStep, 2) << "one step change per step";
    EXPECT_EQ(Layout(), kStep2);
}

TEST_F(TutorialTest, StepThreeTakesAPartialFillAndEndsTheLessonWithoutClearingTheBox) {
    OpenAndSettle();
    FinishLineStep();
    FinishLineStep();
    ASSERT_EQ(Lesson().tutorialStep, 3);
    ASSERT_TRUE(DropOn(*LessonSlot(0), 2, 0));
    EXPECT_EQ(Layout(),
              "###......\n###......\n#oo......\n.........\n.........\n"
              ".........\n.........\n.........\n.........\n");
    EXPECT_FALSE(Lesson().tutorialCompletePopup->ActiveSelf());
    RunFor(T::GamePlayUI::kStepDelay + 0.05);
    EXPECT_EQ(Lesson().tutorialStep, 4);
    EXPECT_TRUE(Lesson().tutorialCompletePopup->ActiveSelf());
    EXPECT_FALSE(LessonBoard().GetNode()->ActiveSelf());
    EXPECT_FALSE(LessonTray().GetNode()->ActiveSelf());
    // The pieces stay on the hidden board; the lesson is remembered as done.
    EXPECT_TRUE(LessonBoard().Model().IsFilled(2, 0));
    EXPECT_TRUE(LessonBoard().Model().IsFilled(0, 0));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(T::GamePlayUI::kTutorialShownKey, 0), 1);
    const json* done = Event("Level Complete");
    ASSERT_TRUE(done);
    EXPECT_EQ(done->value("counter", ""), "game_completion");
    EXPECT_EQ(done->value("type", ""), "tutorial");
    EXPECT_EQ(done->value("game_mode", ""), "Tutorial");
}

TEST_F(TutorialTest, DropsOnDimmedPrefilledOrOutsideCellsAreRefusedAndTheShapeGoesBack) {
    OpenAndSettle();
    FinishLineStep();
    FinishLineStep();
    ASSERT_EQ(Lesson().tutorialStep, 3);
    struct Case {
        const char* what;
        int slot;  // 0 and 1 hold a single cell, 2 a bar of three
        int row, column;
        float dx;
    };
    const Case cases[] = {
        {"a single cell on a dimmed cell", 0, 3, 0, 0},
        {"a single cell on a pre-filled cell", 0, 1, 1, 0},
        {"a bar with one cell left of the board", 2, 2, 0, -1},
        {"a bar with one cell on a dimmed cell", 2, 2, 1, 0},
        {"a single cell far outside the board", 1, 4, 0, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::BlockShape* shape = LessonSlot(c.slot);
        ASSERT_TRUE(shape);
        ASSERT_FALSE(DropOn(*shape, c.row, c.column, c.dx));  // a taken shape is gone
        EXPECT_EQ(LessonSlot(c.slot), shape);
        EXPECT_EQ(Layout(), kStep3);
        RunFor(0.3);  // back in its slot
        EXPECT_NEAR(shape->GetTransform().AnchoredPosition().x, 0, 0.01);
        EXPECT_NEAR(shape->GetTransform().AnchoredPosition().y, 0, 0.01);
    }
    RunFor(T::GamePlayUI::kStepDelay + 0.1);
    EXPECT_EQ(Lesson().tutorialStep, 3);
}

TEST_F(TutorialTest, TheHandHintShowsOneSecondInEvenDuringADragAndTheNextDragHidesIt) {
    Open();
    engine::Node* hand = Lesson().shapeDragHandImage.Get();
    ASSERT_TRUE(hand);
    RunFor(0.5);
    ::BlockShape* shape = LessonSlot(0);
    ASSERT_TRUE(shape);
    engine::PointerEventData e;
    shape->shouldDrag = true;
    shape->OnBeginDrag(e);
    RunFor(T::BlockShapesController::kDragTipDelay - 0.5 - 0.05);
    EXPECT_FALSE(hand->ActiveSelf());
    RunFor(0.1);
    EXPECT_TRUE(hand->ActiveSelf());
    shape->OnBeginDrag(e);
    EXPECT_FALSE(hand->ActiveSelf());
}

TEST_F(TutorialTest, TheViewEventOfTheLessonNamesTheTutorialWithItsBestScore) {
    Open();
    const json* view = Event("View");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->value("counter", ""), "game");
    EXPECT_EQ(view->value("type", ""), "tutorial");
    EXPECT_EQ(view->value("game_mode", ""), "Tutorial");
    EXPECT_EQ(view->value("boss_info", ""), "0");
}

TEST_F(TutorialTest, ThePopupButtonStartsTheChosenModeAndTheNextGameSkipsTheLesson) {
    OpenAndSettle(GameMode::Mode_8X8);
    engine::Node* panel = Lesson().GetNode();
    FinishLineStep();
    FinishLineStep();
    ASSERT_TRUE(DropOn(*LessonSlot(2), 2, 0));  // the bar fills the box's bottom row
    for (auto [r, c] : LessonBoard().Model().GridCells(0))
        EXPECT_FALSE(LessonBoard().Model().IsFilled(r, c)) << r << "," << c;
    RunFor(T::GamePlayUI::kStepDelay + 0.5);
    ASSERT_TRUE(Lesson().tutorialCompletePopup->ActiveSelf());
    Lesson().ContinueGamePlay();
    Frame();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(Shell().IsGamePlay());
    EXPECT_EQ(Ui().Session().currentGameMode, GameMode::Mode_8X8);
    EXPECT_EQ(Side(), 8);

    Shell().ShowHomeScreenNow();
    Frame();
    Shell().LoadGamePlay(GameMode::Mode_6X6);
    Frame();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(Ui().Session().currentGameMode, GameMode::Mode_6X6);
    EXPECT_EQ(Side(), 6);
}

}  // namespace
