#pragma once
// The lesson's controller: a first game on a prepared 9x9 board in three steps (a column,
// a row, a box), each taught by one line of text, then a popup whose button starts the mode
// the player had chosen. No score, no saving, no countdown, bombs or end of game.

#include <string_view>

#include "core/GamePlaySettings.h"
#include "engine/core/Event.h"
#include "framework/UniqueComponent.h"
#include "model/GameTypes.h"

namespace Orvane::Tutorial {

class BlockShapesController;
class BoardGenerator;
class GamePlay;

class GamePlayUI : public UniqueComponent<GamePlayUI> {
public:
    engine::Handle<GamePlay> gamePlay;
    GameModeSettings currentModeSettings;
    GameMode currentGameMode = GameMode::Tutorial;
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

    void StartTutorial(GameMode mode);
    /// Called 1.0 s after every accepted drop: the next step, or the end of the lesson.
    void TutorialStepCompleted();
    void OnShapePlaced();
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
    void ShowInstruction(int step, bool hideFirst);
    void FinishTutorial();
    void SendStat(const char* counter, const char* eventName) const;
    bool started_ = false;
};

}  // namespace Orvane::Tutorial
