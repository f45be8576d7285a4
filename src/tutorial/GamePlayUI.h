#pragma once
// The lesson's controller: a first game on a prepared 9x9 board in three steps (a column,
// a row, a box), each taught by one line of text, then a popup whose button starts the mode
// the player had chosen. It is the screen of the lesson's board and tray, and their session
// carries the lesson's rules: no score, no saving, no countdown, bombs or end of game.

#include <string_view>

#include "core/GamePlaySettings.h"
#include "core/GameScreen.h"
#include "engine/core/Event.h"
#include "framework/UniqueComponent.h"
#include "model/GameSession.h"
#include "model/GameTypes.h"

namespace Orvane::Tutorial {

class BlockShapesController;
class BoardGenerator;
class GamePlay;

class GamePlayUI : public UniqueComponent<GamePlayUI, GameScreen> {
public:
    engine::Handle<GamePlay> gamePlay;
    /// The animated hand that shows how to drag.
    engine::Handle<engine::Node> shapeDragHandImage;
    /// The instruction line above the board (a text with a framework text component).
    engine::Handle<engine::Node> txtTutorialText1;
    engine::Handle<engine::Node> tutorialCompletePopup;
    int tutorialStep = 1;
    engine::Handle<BoardGenerator> boardGenerator;
    engine::Handle<BlockShapesController> blockShapesController;

    /// Raised after every drop the lesson's board accepted.
    static inline engine::Event<> OnShapePlacedEvent;

    static constexpr const char* kTutorialShownKey = "tutorialShown";
    static constexpr int kLastStep = 3;
    static constexpr float kStepDelay = 1.0f;
    static constexpr float kTextFade = 0.3f;

    void Reflect(engine::FieldVisitor& v) override;

    GameSession& Session() override { return session_; }
    using GameScreen::Session;

    void StartTutorial(GameMode mode);
    /// Called 1.0 s after the drop that did a step's work: the next step, or the end of the
    /// lesson.
    void TutorialStepCompleted();
    void OnShapePlaced() override;
    /// A step's drop was taken and the next step is still to come: the board takes nothing.
    bool IsStepChanging() const { return IsInvoking(kStepCompletedCall); }
    static constexpr const char* kStepCompletedCall = "TutorialStepCompleted";
    /// The completion popup's button: the chosen mode starts and the lesson closes.
    void ContinueGamePlay();
    int GetBoardSize() const;
    int GetSubGridSize() const;
    /// The instruction tag (of the lesson's text database) shown at a step.
    static std::string_view InstructionTag(int step);

protected:
    void Awake() override { UniqueComponent::Awake(); }
    void Start() override;

private:
    /// The lesson's mode record: drawn for 9x9 with 3x3 boxes, whatever the record says.
    GameModeSettings LessonSettings() const;
    void ShowInstruction(int step, bool hideFirst);
    void FinishTutorial();
    void SendStat(const char* counter, const char* eventName) const;
    bool started_ = false;
    GameSession session_;
};

}  // namespace Orvane::Tutorial
