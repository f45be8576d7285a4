#include "ui/GameComponents.h"

#include "core/Block.h"
#include "core/BlockShape.h"
#include "core/BlockShapePlacementChecker.h"
#include "core/BlockShapesController.h"
#include "core/BoardGenerator.h"
#include "core/Bomb.h"
#include "core/GameOver.h"
#include "core/GamePlay.h"
#include "core/GamePlayUI.h"
#include "core/GameProgressTracker.h"
#include "core/InGameMessage.h"
#include "core/RescueGame.h"
#include "core/ScoreAnimator.h"
#include "core/ScoreManager.h"
#include "core/TimeModeProgresssBar.h"
#include "engine/reflect/ComponentRegistry.h"
#include "framework/FrameworkComponents.h"
#include "localization/orvane/LangaugeSelection.h"
#include "profile/AudioController.h"
#include "profile/ProfileComponents.h"
#include "profile/ProfileManager.h"
#include "profile/ThemeManager.h"
#include "supply/BlockSettingsController.h"
#include "supply/BlockZoltGameManager.h"
#include "supply/ShapeContainer.h"
#include "ui/ModeLauncher.h"
#include "ui/SoundToggleLabel.h"
#include "ui/UIFeedback.h"

void RegisterGameComponents() {
    RegisterFrameworkComponents();
    RegisterProfileComponents();
    auto& r = engine::ComponentRegistry::Get();
    r.Register<Block>("Block");
    r.Register<Bomb>("Bomb");
    r.Register<BlockShape>("BlockShape");
    r.Register<BlockShapePlacementChecker>("BlockShapePlacementChecker");
    r.Register<BlockShapesController>("BlockShapesController");
    r.Register<BoardGenerator>("BoardGenerator");
    r.Register<GamePlay>("GamePlay");
    r.Register<GamePlayUI>("GamePlayUI")
        .Handler("PauseGame", &GamePlayUI::PauseGame)
        .Handler("ResumeGame", &GamePlayUI::ResumeGame)
        .Handler("RestartGame", &GamePlayUI::RestartGame);
    r.Register<GameProgressTracker>("GameProgressTracker");
    r.Register<InGameMessage>("InGameMessage");
    r.Register<RescueGame>("RescueGame")
        .Handler("OnContinueWithGemsButtonPressed", &RescueGame::OnContinueWithGemsButtonPressed)
        .Handler("OnContinueWithWatchVideoButtonPressed",
                 &RescueGame::OnContinueWithWatchVideoButtonPressed)
        .Handler("OnCloseButtonPressed", &RescueGame::OnCloseButtonPressed);
    r.Register<GameOver>("GameOver")
        .Handler("OnReplayButtonPressed", &GameOver::OnReplayButtonPressed)
        .Handler("OnHomeButtonPressed", &GameOver::OnHomeButtonPressed)
        .Handler("OnContinueButtonPressed", &GameOver::OnContinueButtonPressed);
    r.Register<ScoreAnimator>("ScoreAnimator");
    r.Register<ScoreManager>("ScoreManager");
    r.Register<TimeModeProgresssBar>("TimeModeProgresssBar");
    r.Register<AudioController>("AudioController");
    r.Register<ProfileManager>("ProfileManager");
    r.Register<ThemeManager>("ThemeManager");
    r.Register<BlockSettingsController>("BlockSettingsController");
    r.Register<BlockZoltGameManager>("BlockZoltGameManager");
    r.Register<ShapeContainer>("ShapeContainer");
    r.Register<ModeLauncher>("ModeLauncher")
        .Handler("OnModeButton", &ModeLauncher::OnModeButton)
        .Handler("GoHome", &ModeLauncher::GoHome);
    r.Register<SoundToggleLabel>("SoundToggleLabel")
        .Handler("OnPressed", &SoundToggleLabel::OnPressed);
    r.Register<UIFeedback>("UIFeedback");
    Orvane::Localization::LangaugeSelection::buttonFeedback = [] {
        if (UIFeedback* f = UIFeedback::Instance()) f->PlayButtonPressEffect();
    };
}
