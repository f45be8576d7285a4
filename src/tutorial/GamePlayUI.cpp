/*
 * Runs the lesson as a small state machine: tutorialStep is the state and accepted drops move it
 * on. Start opens a session with default rules, links the board, builder and tray to this screen
 * and lays out the first step. An accepted drop raises OnShapePlacedEvent and schedules
 * TutorialStepCompleted, which prepares the next step or, past the last one, closes the lesson and
 * records it as seen. The scheduled call doubles as a lock, since the board refuses pieces while
 * it is waiting.
 */
#include "tutorial/GamePlayUI.h"

#include <array>

#include "analytics/StatConsts.h"
#include "core/ModeStat.h"
#include "core/UIExtentions.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/InputManager.h"
#include "localization/LocalizedTextBase.h"
#include "profile/UIFeedback.h"
#include "supply/BlockSettingsController.h"
#include "tutorial/BlockShapePlacementChecker.h"
#include "tutorial/BlockShapesController.h"
#include "tutorial/BoardGenerator.h"
#include "tutorial/GamePlay.h"
#include "ui/UIController.h"

namespace Orvane::Tutorial {

namespace {

// Indexed by step - 1. If kLastStep grows without a new tag here, the array still compiles and the
// added steps get an empty tag.
constexpr std::array<std::string_view, GamePlayUI::kLastStep> kInstructionTags = {
    "txtTutStep1", "txtTutStep2", "txtTutStep3"};

}  // namespace

void GamePlayUI::Reflect(engine::FieldVisitor& v) {
    v.Field("gamePlay", gamePlay);
    v.Field("boardGenerator", boardGenerator);
    v.Field("blockShapesController", blockShapesController);
    v.Field("shapeDragHandImage", shapeDragHandImage);
    v.Field("txtTutorialText1", txtTutorialText1);
    v.Field("tutorialCompletePopup", tutorialCompletePopup);
    v.Field("tutorialStep", tutorialStep);
}

std::string_view GamePlayUI::InstructionTag(int step) {
    // Step 4, reached when the lesson ends, has no text; the check keeps it from reading past the
    // array.
    if (step < 1 || step > kLastStep) return {};
    return kInstructionTags[static_cast<std::size_t>(step - 1)];
}

int GamePlayUI::GetBoardSize() const {
    return session_.BoardSide();
}

int GamePlayUI::GetSubGridSize() const {
    return session_.BoxSide();
}

GameModeSettings GamePlayUI::LessonSettings() const {
    GameModeSettings settings;
    const BlockSettingsController* supply = BlockSettingsController::Instance();
    if (supply && supply->gamePlaySettings)
        settings = supply->gamePlaySettings->tutorialModeSettings;
    else
        engine::Log::Error("[Tutorial] no gameplay settings loaded; the lesson uses defaults");
    // Set on the local copy, so the loaded record keeps its own values. The size is forced after
    // the copy because the steps are laid out for this board.
    settings.boardSize = BoardSize::BoardSize_9X9;
    settings.subGridSize = 0;
    return settings;
}

void GamePlayUI::Start() {
    // A second call must not restart the session in the middle of the lesson.
    if (started_) return;
    started_ = true;
    StartTutorial(GameMode::Tutorial);
}

void GamePlayUI::StartTutorial(GameMode mode) {
    // The lesson's rules: no points, nothing saved, and a session that never ends.
    session_.Start(mode, LessonSettings(), GameRules{}, 0);
    GamePlay* board = gamePlay.Get();
    BoardGenerator* generator = boardGenerator.Get();
    BlockShapesController* tray = blockShapesController.Get();
    if (!board || !generator || !tray) {
        engine::Log::Error("[Tutorial] the lesson panel lacks its board, builder or tray");
        return;
    }
    // The links come before any building: the builder reads its board and mode settings while
    // laying out a step, and returns without a change if either is null.
    board->SetScreen(*this);
    generator->SetScreen(*this, *board);
    if (BlockShapePlacementChecker* checker = tray->blockShapePlacementChecker.Get())
        checker->SetScreen(*this, *board);
    // The builder finds the board through GamePlay::Instance, which is set in Awake, so the node
    // has to be active before the calls below.
    if (!board->GetNode()->ActiveSelf()) board->GetNode()->SetActive(true);
    generator->GenerateBoard();
    generator->UpdateBoardForTutorial(tutorialStep);
    tray->PrepareShapeContainer(tutorialStep);
    ShowInstruction(tutorialStep, true);
    SendStat(StandardModule::StatConsts::COUNTER_GAME_START,
             StandardModule::StatConsts::EVENT_VIEW);
}

void GamePlayUI::ShowInstruction(int step, bool hideFirst) {
    engine::Node* node = txtTutorialText1.Get();
    if (!node) return;
    // The label's text component reads the lesson's text database (set in the content).
    if (auto* localized = node->GetComponent<Localization::LocalizedTextBase>())
        localized->SetTxtTag(std::string(InstructionTag(step)));
    if (auto* text = node->GetComponent<engine::Text>()) {
        // Starting from zero makes the new line fade in even though the label was fully visible
        // during the step before.
        if (hideFirst) text->color.a = 0;
        engine::Tweens::Fade(text, 1.0f, kTextFade);
    }
}

void GamePlayUI::OnShapePlaced() {
    // Listeners run before the step change is scheduled, so on a step's first drop they still see
    // IsStepChanging as false.
    OnShapePlacedEvent.Raise();
    // One step change per step: the board takes no further drop until it is made.
    if (!IsStepChanging())
        Invoke(kStepCompletedCall, kStepDelay, [this] { TutorialStepCompleted(); });
}

void GamePlayUI::TutorialStepCompleted() {
    // Raised first, so board, tray and text all prepare the new step. After step 3 it becomes 4,
    // which equals kLastStep + 1 and finishes the lesson; any higher number would match neither
    // branch below.
    ++tutorialStep;
    if (BoardGenerator* generator = boardGenerator.Get())
        generator->UpdateBoardForTutorial(tutorialStep);
    if (BlockShapesController* tray = blockShapesController.Get())
        tray->PrepareShapeContainer(tutorialStep);
    if (tutorialStep <= kLastStep)
        ShowInstruction(tutorialStep, true);
    else if (tutorialStep == kLastStep + 1)
        FinishTutorial();
}

void GamePlayUI::FinishTutorial() {
    if (GamePlay* board = gamePlay.Get()) board->GetNode()->SetActive(false);
    if (BlockShapesController* tray = blockShapesController.Get())
        tray->GetNode()->SetActive(false);
    if (engine::Node* hand = shapeDragHandImage.Get()) hand->SetActive(false);
    UIExtentions::Activate(tutorialCompletePopup.Get(), false);
    engine::PlayerPrefs::SetInt(kTutorialShownKey, 1);
    engine::PlayerPrefs::Save();  // a finished lesson is not shown again after a crash
    SendStat(StandardModule::StatConsts::COUNTER_GAME_END, "Level Complete");
}

void GamePlayUI::SendStat(const char* counter, const char* eventName) const {
    ModeStat(counter, "tutorial", session_.currentGameMode).SendEvent(eventName);
}

void GamePlayUI::ContinueGamePlay() {
    // Asked first, so a refused press neither plays the effect nor starts the mode.
    if (InputManager* gate = InputManager::Instance(); gate && !gate->canInput(0.25f, true)) return;
    if (UIFeedback* feedback = UIFeedback::Instance()) feedback->PlayButtonPressEffect();
    if (UIController* shell = UIController::ExistingInstance())
        shell->LoadGamePlay(shell->cachedSelectedMode);
    GetNode()->SetActive(false);
}

}  // namespace Orvane::Tutorial
