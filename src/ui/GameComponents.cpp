/*
 * Fills the engine's component registry with the game's types, each under a string name, and ties
 * the names of button handlers to their methods. RegisterGameComponents is the one function
 * visible outside: it runs the framework and profile registrations first, then adds the board, ad,
 * score and panel types, calling RegisterShellComponents and RegisterTutorialComponents on the
 * way. No component is created here. The last step is of another kind: it gives the language
 * selection its press feedback.
 */
#include "ui/GameComponents.h"

#include "core/Block.h"
#include "core/BlockShape.h"
#include "core/BlockShapePlacementChecker.h"
#include "core/BlockShapesController.h"
#include "core/BoardGenerator.h"
#include "core/Bomb.h"
#include "core/ComboBanner.h"
#include "core/GameOver.h"
#include "core/GamePlay.h"
#include "core/GamePlayUI.h"
#include "core/GameProgressTracker.h"
#include "core/InGameMessage.h"
#include "core/KeyboardPlay.h"
#include "core/PlayRecords.h"
#include "core/RescueGame.h"
#include "core/ScoreAnimator.h"
#include "core/ScoreManager.h"
#include "core/ShapeContainer.h"
#include "core/TimeModeProgresssBar.h"
#include "core/TraySlotFocus.h"
#include "core/ZoltGameOver.h"
#include "engine/reflect/ComponentRegistry.h"
#include "localization/orvane/LangaugeSelection.h"
#include "profile/AudioController.h"
#include "profile/ProfileComponents.h"
#include "profile/ProfileManager.h"
#include "profile/ThemeManager.h"
#include "profile/UIFeedback.h"
#include "startup/FrameworkComponents.h"
#include "supply/BlockSettingsController.h"
#include "supply/BlockZoltGameManager.h"
#include "tutorial/TutorialComponents.h"
#include "ui/AchievementsScreen.h"
#include "ui/AdScreen.h"
#include "ui/BalanceSpot.h"
#include "ui/CanvasSafeAreaHandler.h"
#include "ui/CommonMessageScreen.h"
#include "ui/ConsentSetting.h"
#include "ui/FitToSafeArea.h"
#include "ui/GameAdManager.h"
#include "ui/HomeScreen.h"
#include "ui/ModeLauncher.h"
#include "ui/MusicToggleLabel.h"
#include "ui/PauseGame.h"
#include "ui/ProfileToggleButton.h"
#include "ui/ReviewAppScreen.h"
#include "ui/RightToLeftRow.h"
#include "ui/ScreenController.h"
#include "ui/SelectMode.h"
#include "ui/SelectRatingStars.h"
#include "ui/SelectTheme.h"
#include "ui/SettingsScreen.h"
#include "ui/SoundToggleLabel.h"
#include "ui/ThemeButton.h"
#include "ui/TipView.h"
#include "ui/UIController.h"

namespace {

// Registers a toggle whose press is handled by ProfileToggleButton itself. T has to derive from
// that class, since the handler is a pointer to its member; the name is passed in because a
// template cannot derive it from T.
template <class T>
void RegisterToggle(const char* name) {
    engine::ComponentRegistry::Get().Register<T>(name).Handler("OnPressed",
                                                               &ProfileToggleButton::OnPressed);
}

void RegisterShellComponents() {
    auto& r = engine::ComponentRegistry::Get();
    // Each Handler belongs to the type whose Register call starts the chain, so names such as
    // OnCloseButtonPressed can recur on other types without clashing. The string is separate from
    // the C++ name: renaming a method leaves the registered name as it was.
    r.Register<UIController>("UIController")
        .Handler("ShowScreen", &UIController::ShowScreen)
        .Handler("ShowAchievements", &UIController::ShowAchievements)
        .Handler("HideScreen", &UIController::HideScreen);
    r.Register<CommonMessageScreen>("CommonMessageScreen")
        .Handler("OnPositiveButtonPressed", &CommonMessageScreen::OnPositiveButtonPressed)
        .Handler("OnNegativeButtonPressed", &CommonMessageScreen::OnNegativeButtonPressed)
        .Handler("OnConfirmButtonPressed", &CommonMessageScreen::OnConfirmButtonPressed)
        .Handler("OnCloseButtonPressed", &CommonMessageScreen::OnCloseButtonPressed);
    r.Register<HomeScreen>("HomeScreen")
        .Handler("OnPlayButtonPressed", &HomeScreen::OnPlayButtonPressed)
        .Handler("On6X6ModeButtonPressed", &HomeScreen::On6X6ModeButtonPressed)
        .Handler("On8X8ModeButtonPressed", &HomeScreen::On8X8ModeButtonPressed)
        .Handler("On9X9ModeButtonPressed", &HomeScreen::On9X9ModeButtonPressed)
        .Handler("On12X12ModeButtonPressed", &HomeScreen::On12X12ModeButtonPressed);
    // PauseGame is a component name here, while GamePlayUI also has a handler called PauseGame.
    // The two are unrelated entries and are looked up in different ways.
    r.Register<PauseGame>("PauseGame")
        .Handler("OnResumeButtonPressed", &PauseGame::OnResumeButtonPressed)
        .Handler("OnRestartButtonPressed", &PauseGame::OnRestartButtonPressed)
        .Handler("OnHomeButtonPressed", &PauseGame::OnHomeButtonPressed);
    r.Register<SettingsScreen>("SettingsScreen")
        .Handler("OnCloseButtonPressed", &SettingsScreen::OnCloseButtonPressed)
        .Handler("OnSelectLanguageButtonPressed", &SettingsScreen::OnSelectLanguageButtonPressed)
        .Handler("OnThemeButtonPressed", &SettingsScreen::OnThemeButtonPressed)
        .Handler("OnSupportButtonPressed", &SettingsScreen::OnSupportButtonPressed)
        .Handler("OnPrivacyPolicyButtonPressed", &SettingsScreen::OnPrivacyPolicyButtonPressed)
        .Handler("OnDataSettingsButtonPressed", &SettingsScreen::OnDataSettingsButtonPressed);
    // Accept and decline both end in ConsentSetting::Answer, with true and false. The close
    // handler only hides the popup and hands no answer to the consent service, so the three are
    // not interchangeable on a button.
    r.Register<ConsentSetting>("ConsentSetting")
        .Handler("OnPrivacyOptionsButtonPressed", &ConsentSetting::OnPrivacyOptionsButtonPressed)
        .Handler("OnCloseButtonPressed", &ConsentSetting::OnCloseButtonPressed)
        .Handler("OnAcceptButtonPressed", &ConsentSetting::OnAcceptButtonPressed)
        .Handler("OnDeclineButtonPressed", &ConsentSetting::OnDeclineButtonPressed);
    r.Register<SelectMode>("SelectMode")
        .Handler("OnCloseButtonPressed", &SelectMode::OnCloseButtonPressed)
        .Handler("OnClassicModeButtonPressed", &SelectMode::OnClassicModeButtonPressed)
        .Handler("OnTimeModeButtonPressed", &SelectMode::OnTimeModeButtonPressed)
        .Handler("OnBlastModeButtonPressed", &SelectMode::OnBlastModeButtonPressed)
        .Handler("OnAdvanceModeButtonPressed", &SelectMode::OnAdvanceModeButtonPressed);
    r.Register<ReviewAppScreen>("ReviewAppScreen")
        .Handler("OnCloseButtonPressed", &ReviewAppScreen::OnCloseButtonPressed)
        .Handler("OnSubmitButtonPressed", &ReviewAppScreen::OnSubmitButtonPressed);
    r.Register<SelectRatingStars>("SelectRatingStars");
    r.Register<TipView>("TipView");
    // These four differ only in type and name and share one OnPressed handler. A further
    // ProfileToggleButton subclass needs just one more line here.
    RegisterToggle<SoundButton>("SoundButton");
    RegisterToggle<MusicButton>("MusicButton");
    RegisterToggle<VibrationButton>("VibrationButton");
    RegisterToggle<NotificationButton>("NotificationButton");
}

}  // namespace

// A type is unknown to the registry until its line has run, so this must be called before anything
// looks up a component by name.
void RegisterGameComponents() {
    RegisterFrameworkComponents();
    RegisterProfileComponents();
    // A reference, so that the lines below fill the registry itself and not a copy.
    auto& r = engine::ComponentRegistry::Get();
    // Types registered without a Handler give buttons nothing to call by name.
    r.Register<Block>("Block");
    r.Register<Bomb>("Bomb");
    r.Register<BlockShape>("BlockShape");
    r.Register<BlockShapePlacementChecker>("BlockShapePlacementChecker");
    r.Register<BlockShapesController>("BlockShapesController");
    r.Register<BoardGenerator>("BoardGenerator");
    r.Register<ComboBanner>("ComboBanner");
    r.Register<GamePlay>("GamePlay");
    // Registered under its bare name, without the namespace: the string is the key, not the
    // qualified C++ type.
    r.Register<Assets::Scripts::Ads::GameAdManager>("GameAdManager");
    // The three handlers are for clicks. OnBackPressed has no entry because it answers the back
    // key, not a button.
    r.Register<AdScreen>("AdScreen")
        .Handler("OnCloseButtonPressed", &AdScreen::OnCloseButtonPressed)
        .Handler("OnCreativeClicked", &AdScreen::OnCreativeClicked)
        .Handler("OnBannerClicked", &AdScreen::OnBannerClicked);
    r.Register<GamePlayUI>("GamePlayUI")
        .Handler("OnPauseButtonPressed", &GamePlayUI::OnPauseButtonPressed)
        .Handler("PauseGame", &GamePlayUI::PauseGame)
        .Handler("ResumeGame", &GamePlayUI::ResumeGame)
        .Handler("RestartGame", &GamePlayUI::RestartGame);
    r.Register<GameProgressTracker>("GameProgressTracker");
    r.Register<InGameMessage>("InGameMessage");
    r.Register<KeyboardPlay>("KeyboardPlay");
    r.Register<TraySlotFocus>("TraySlotFocus");
    r.Register<RescueGame>("RescueGame")
        .Handler("OnContinueWithGemsButtonPressed", &RescueGame::OnContinueWithGemsButtonPressed)
        .Handler("OnContinueWithWatchVideoButtonPressed",
                 &RescueGame::OnContinueWithWatchVideoButtonPressed)
        .Handler("OnCloseButtonPressed", &RescueGame::OnCloseButtonPressed);
    r.Register<GameOver>("GameOver")
        .Handler("OnReplayButtonPressed", &GameOver::OnReplayButtonPressed)
        .Handler("OnHomeButtonPressed", &GameOver::OnHomeButtonPressed)
        .Handler("OnContinueButtonPressed", &GameOver::OnContinueButtonPressed);
    r.Register<ZoltGameOver>("ZoltGameOver")
        .Handler("OnReplayButtonPressed", &ZoltGameOver::OnReplayButtonPressed);
    r.Register<ScoreAnimator>("ScoreAnimator");
    r.Register<ScoreManager>("ScoreManager");
    r.Register<TimeModeProgresssBar>("TimeModeProgresssBar");
    // The headers of these three sit in profile/, as does that of UIFeedback below, yet the types
    // are registered here beside the call to RegisterProfileComponents.
    r.Register<AudioController>("AudioController");
    r.Register<ProfileManager>("ProfileManager");
    r.Register<ThemeManager>("ThemeManager");
    r.Register<BlockSettingsController>("BlockSettingsController");
    r.Register<BlockZoltGameManager>("BlockZoltGameManager");
    r.Register<ShapeContainer>("ShapeContainer");
    r.Register<ModeLauncher>("ModeLauncher")
        .Handler("OnModeButton", &ModeLauncher::OnModeButton)
        .Handler("GoHome", &ModeLauncher::GoHome);
    // The two toggle labels bind an OnPressed named through their own class, so they do not go
    // through RegisterToggle, which is for ProfileToggleButton types.
    r.Register<SoundToggleLabel>("SoundToggleLabel")
        .Handler("OnPressed", &SoundToggleLabel::OnPressed);
    r.Register<MusicToggleLabel>("MusicToggleLabel")
        .Handler("OnPressed", &MusicToggleLabel::OnPressed);
    r.Register<UIFeedback>("UIFeedback");
    r.Register<RightToLeftRow>("RightToLeftRow");
    // FitToSafeArea, CanvasSafeAreaHandler and BalanceSpot need no handlers because the engine
    // drives them: the first through Start and Update, the second through Awake, the third through
    // OnEnable and OnDisable.
    r.Register<FitToSafeArea>("FitToSafeArea");
    r.Register<ScreenController>("ScreenController");
    r.Register<CanvasSafeAreaHandler>("CanvasSafeAreaHandler");
    r.Register<BalanceSpot>("BalanceSpot");
    RegisterShellComponents();
    RegisterTutorialComponents();
    r.Register<PlayRecords>("PlayRecords");
    r.Register<AchievementsScreen>("AchievementsScreen")
        .Handler("OnCloseButton", &AchievementsScreen::OnCloseButton)
        .Handler("OnNextPage", &AchievementsScreen::OnNextPage)
        .Handler("OnPreviousPage", &AchievementsScreen::OnPreviousPage);
    r.Register<SelectTheme>("SelectTheme")
        .Handler("Open", &SelectTheme::Open)
        .Handler("OnCloseButton", &SelectTheme::OnCloseButton);
    r.Register<ThemeButton>("ThemeButton")
        .Handler("OnButtonPressed", &ThemeButton::OnButtonPressed);
    // The hook lets the language selection give press feedback without knowing UIFeedback. The
    // instance is looked up on each press and not captured, because none need exist yet when this
    // runs and a later scene may bring another; with no instance the press simply has no effect
    // added.
    Orvane::Localization::LangaugeSelection::buttonFeedback = [] {
        if (UIFeedback* f = UIFeedback::Instance()) f->PlayButtonPressEffect();
    };
}
