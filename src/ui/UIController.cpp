/*
 * Keeps track of which panels are up and decides what the back key, the popups and the game do
 * about it. Names enter screenStack through the pushed event of UIExtentions, or from Start for
 * the home panel, and leave it through Pop; the last name is the panel on top. Both changes
 * recompute whether the game is covered. Popups go through a second list, orderedPopupStack, whose
 * front is shown when no game is running and which moves on when that popup is popped. The
 * remaining methods start games, lead back home, apply the review rules and show tips.
 */
#include "ui/UIController.h"

#include "ui/AdScreen.h"

#include <algorithm>
#include <memory>

#include "achievements/AchievementManager.h"
#include "core/BlockShapesController.h"
#include "core/GameOver.h"
#include "core/GamePlayUI.h"
#include "core/RescueGame.h"
#include "core/UIExtentions.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/NavCommand.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/InputManager.h"
#include "platform/LocalGameService.h"
#include "platform/NativeDialog.h"
#include "profile/DailyRewardManager.h"
#include "profile/GemFlight.h"
#include "profile/ProfileManager.h"
#include "profile/SessionManager.h"
#include "profile/ShellInput.h"
#include "supply/BlockSettingsController.h"
#include "ui/CommonDialogueInfo.h"
#include "ui/MessagePanelDialog.h"
#include "ui/TipView.h"

using StandardModules::Social_Platform_Plugin::Scripts::AchievementManager;

namespace {

constexpr const char* kTutorialShown = "tutorialShown";
// Must stay the same string as ReviewAppScreen::kAppRatedKey: ReviewRule looks for the mark under
// this key.
constexpr const char* kAppRated = "AppRated";
constexpr const char* kTimeModeTip2 = "ShowTimeModeTip2";
// Tips come up while a game runs: they sit in the band below the tray, clear of the board,
// the tray and the timer, whatever they speak of.
constexpr engine::Vector2 kGameTipPosition{0, 6};
constexpr engine::Vector2 kBottomCentre{0.5f, 0};
constexpr int kGemFlightCount = 5;

// Tests the panel's own active flag; an empty handle counts as not shown, so Hide can be called
// for panels the scene lacks.
bool Shown(const engine::Handle<engine::Node>& panel) {
    return panel && panel->ActiveSelf();
}

void Hide(const engine::Handle<engine::Node>& panel) {
    if (Shown(panel)) UIExtentions::Deactivate(panel.Get());
}

}  // namespace

void UIController::Reflect(engine::FieldVisitor& v) {
    v.Field("homeScreen", homeScreen);
    v.Field("gameScreen", gameScreen);
    v.Field("gameScreen_Tutorial", gameScreen_Tutorial);
    v.Field("settingScreen", settingScreen);
    v.Field("consentScreen", consentScreen);
    v.Field("reviewScreen", reviewScreen);
    v.Field("selectModeScreen", selectModeScreen);
    v.Field("pauseGameScreen", pauseGameScreen);
    v.Field("rescueGameScreen", rescueGameScreen);
    v.Field("selectThemeScreen", selectThemeScreen);
    v.Field("achievementsScreen", achievementsScreen);
    v.Field("commonMessageScreen", commonMessageScreen);
    v.Field("dailyRewardScreen", dailyRewardScreen);
    v.Field("gameOverScreen", gameOverScreen);
    v.Field("lanagueSelectionScreen", lanagueSelectionScreen);
    v.Field("tipView", tipView);
    v.Field("gemBalanceIcon", gemBalanceIcon);
}

void UIController::Awake() {
    engine::Application::targetFrameRate = 60;
    // The desktop has no system alert: platform dialogs use the message panel.
    platform::NativeDialog::Install(std::make_unique<MessagePanelDialog>());
    // The desktop's game service has no list of its own: it shows the shell's screen.
    platform::LocalGameService::SetPresenter([] {
        UIController* ui = ExistingInstance();
        if (ui && ui->achievementsScreen)
            UIExtentions::Activate(ui->achievementsScreen.Get(), true);
    });
    dailyRewardDue_ = DailyRewardManager::OnPopupDueEvent.Subscribe([this](bool& queued) {
        // The flag is shared by the event's subscribers: whoever queues the popup sets it, and a
        // set flag makes this one stand back, so one event does not queue the reward twice.
        if (queued || ExistingInstance() != this || !dailyRewardScreen) return;
        ShowDailyRewardsPopup();
        queued = true;
    });
    // This and the other handlers compare against ExistingInstance, so a second controller that is
    // not the current one leaves its own stack and tips alone.
    pushed_ = UIExtentions::OnPushedEvent.Subscribe([this](const std::string& name) {
        if (ExistingInstance() == this) Push(name);
    });
    hidden_ = UIExtentions::OnHiddenEvent.Subscribe([this](const std::string& name) {
        if (ExistingInstance() == this) Pop(name);
    });
    // The puzzle screen sits below the shell: it announces what the shell shows.
    firstBomb_ = BlockShapesController::OnFirstBombEvent.Subscribe([this] {
        if (ExistingInstance() == this) ShowBombPlaceTip();
    });
    rewardPaid_ = GameOver::OnRewardPaidEvent.Subscribe([this](const engine::Node* from) {
        if (ExistingInstance() == this) PlayAddGemsAnimationAtPosition(from, 0);
    });
    rescuePaid_ = RescueGame::OnGemsPaidEvent.Subscribe([this](const engine::Node* from) {
        if (ExistingInstance() == this) PlayDeductGemsAnimation(from, 0);
    });
}

// These two subscriptions last only while the controller is enabled, unlike those made in Awake:
// while it is disabled, a session update asks for no review and a game start shows no tips.
void UIController::OnEnable() {
    Singleton::OnEnable();
    session_ = SessionManager::OnSessionUpdatedEvent.Subscribe(
        [this](SessionInfo info) { CheckForReviewAppPopupOnLauch(info.currentSessionCount); });
    gameStarted_ = GamePlayUI::OnGameStartedEvent.Subscribe([this](GameMode) { ShowTipsOfMode(); });
}

void UIController::OnDisable() {
    session_.Reset();
    gameStarted_.Reset();
}

void UIController::Start() {
    TellIfStorageFull();
    engine::Node* home = homeScreen.Get();
    if (!home || std::find(screenStack.begin(), screenStack.end(), home->name) != screenStack.end())
        return;
    // Shown from the scene's start: a popup that came up first stays above it.
    if (home->ActiveSelf())
        screenStack.insert(screenStack.begin(), home->name);
    else if (screenStack.empty())  // a game started before this frame keeps the screen
        UIExtentions::Activate(home, true);
}

void UIController::Update() {
    // Runs before the key is read, so that Cancel acts on a panel that is still visible and not on
    // a name left behind by one that was hidden directly.
    ForgetHiddenPanels();
    if (!engine::NavCommandDown(engine::NavCommand::Cancel)) return;  // Escape or a pad's B
    InputManager* gate = InputManager::Instance();
    // Without an InputManager in the scene the key is let through.
    if (gate && !gate->canInput(0.25f, true)) return;
    if (!screenStack.empty()) ProcessBackButton(Peek());
}

void UIController::ForgetHiddenPanels() {
    // The names are copied out first because Pop erases from screenStack, which would invalidate
    // the loop over it. Names PanelOf does not know, such as an ad's panel, are left for their own
    // hidden event.
    std::vector<std::string> hidden;
    for (const std::string& name : screenStack) {
        const engine::Node* panel = PanelOf(name);
        if (panel && !panel->ActiveSelf()) hidden.push_back(name);
    }
    for (const std::string& name : hidden) Pop(name);
}

// Finds a panel by its node's name, the same name the stacks hold, so renaming a node in the scene
// also changes what ShowScreen and HideScreen answer to. The tip panel is not in the list, as it
// never enters the stack. A new screen has to be added here, or ForgetHiddenPanels and ShowScreen
// will not find it.
engine::Node* UIController::PanelOf(std::string_view name) const {
    for (const engine::Handle<engine::Node>* h :
         {&homeScreen, &gameScreen, &gameScreen_Tutorial, &settingScreen, &consentScreen,
          &reviewScreen, &selectModeScreen, &pauseGameScreen, &rescueGameScreen, &selectThemeScreen,
          &commonMessageScreen, &dailyRewardScreen, &gameOverScreen, &lanagueSelectionScreen,
          &achievementsScreen}) {
        if (engine::Node* n = h->Get(); n && n->name == name) return n;
    }
    return nullptr;
}

// A name already on the stack keeps its place and is not moved to the top. The cover is recomputed
// either way, since the game's own state may have changed meanwhile.
void UIController::Push(const std::string& name) {
    if (std::find(screenStack.begin(), screenStack.end(), name) == screenStack.end())
        screenStack.push_back(name);
    CoverGameIfRunning();
}

// Expects rescueGameScreen to be set; ProcessBackButton calls this only after matching that
// panel's name. The game is told it is over before the offer is hidden.
void UIController::DeclineRescue() {
    // Gems already paid bring the rescue within moments: the back key must not end that game.
    const RescueGame* offer = rescueGameScreen->GetComponent<RescueGame>();
    if (offer && offer->attemptedRescueWithGems) return;
    if (GamePlayUI* game = game_.Peek()) game->OnGameOver();
    UIExtentions::Deactivate(rescueGameScreen.Get());
}

// The tutorial counts as a running game by its panel alone, whereas the normal game must also not
// be ending. This lets popups appear once a game is on its way out, though its panel may still be
// active.
bool UIController::GameRunning() const {
    if (gameScreen_Tutorial && gameScreen_Tutorial->ActiveSelf()) return true;
    const GamePlayUI* game = GamePlayUI::Instance();
    return gameScreen && gameScreen->ActiveSelf() && game && !game->IsGameEnding();
}

// With the stack at game, pause the top is not the game, so a running game is covered; once pause
// is popped the top is the game again and the cover is lifted.
void UIController::CoverGameIfRunning() {
    GamePlayUI* game = game_.Peek();
    if (!game || !gameScreen) return;
    // Only a game that is still played stands still under a panel: the end of a game goes on
    // under its own panels.
    game->SetCovered(GameRunning() && Peek() != gameScreen->name);
}

void UIController::Pop(const std::string& name) {
    auto it = std::find(screenStack.begin(), screenStack.end(), name);
    // A name that is not on the stack also leaves the popup queue untouched, so a popup still
    // waiting for its turn is not dropped by a stray hidden event.
    if (it == screenStack.end()) return;
    screenStack.erase(it);
    CoverGameIfRunning();
    // A queued popup keeps its entry while it is shown and loses it here. With the daily reward
    // and then the review queued, closing the reward removes it and brings up the review, unless a
    // game is running.
    auto queued = std::find(orderedPopupStack.begin(), orderedPopupStack.end(), name);
    if (queued == orderedPopupStack.end()) return;
    orderedPopupStack.erase(queued);
    if (!orderedPopupStack.empty()) ShowDailogFromStack();
}

// An empty stack gives an empty string, so callers need no separate check before comparing names.
std::string UIController::Peek() const {
    return screenStack.empty() ? std::string() : screenStack.back();
}

bool UIController::IsGamePlay() const {
    return gameScreen && Peek() == gameScreen->name;
}

void UIController::ProcessBackButton(const std::string& top) {
    auto is = [&top](const engine::Handle<engine::Node>& panel) {
        return panel && panel->name == top;
    };
    // The ad is asked first and decides for itself what the key does. After that home offers to
    // quit, the rescue offer is declined, and the panels in the list below simply close. Any other
    // panel on top, such as the consent or game-over one, ignores the key.
    if (AdScreen* ad = AdScreen::Current();
        ad && ad->IsShowing() && ad->panel && ad->panel->name == top) {
        ad->OnBackPressed();
    } else if (is(homeScreen)) {
        QuitGamePopup();
    } else if (is(rescueGameScreen)) {
        DeclineRescue();
    } else {
        for (const engine::Handle<engine::Node>* closes :
             {&selectModeScreen, &settingScreen, &lanagueSelectionScreen, &pauseGameScreen,
              &reviewScreen, &commonMessageScreen, &achievementsScreen}) {
            if (is(*closes)) UIExtentions::Deactivate(closes->Get());
        }
    }
}

// Entries are names because Pop receives names. The queue is tried at once: a lone popup comes up
// immediately, while one behind another finds the front already active and waits for its Pop.
void UIController::Queue(const engine::Handle<engine::Node>& panel, const char* name) {
    orderedPopupStack.push_back(panel ? panel->name : name);
    ShowDailogFromStack();
}

void UIController::ShowAchievements() {
    if (!ShellInput::PassPress()) return;
    AchievementManager::OnAchievementButtonPressed();
}

void UIController::ShowConsentDialogue() {
    Queue(consentScreen, "ConsentSetting");
}

void UIController::ShowDailyRewardsPopup() {
    Queue(dailyRewardScreen, "DailyRewardScreen");
}

void UIController::ShowReviewPopup() {
    Queue(reviewScreen, "ReviewAppScreen");
}

// Safe to call at any time, as it does nothing when the queue is empty, a game runs or the front
// popup is already up. It is tried again on each new entry, after a queued popup closes and on the
// return home.
void UIController::ShowDailogFromStack() {
    // A popup waits for the player to be back home: it never covers a game being played.
    if (orderedPopupStack.empty() || GameRunning()) return;
    const std::string& first = orderedPopupStack.front();
    for (const engine::Handle<engine::Node>* popup :
         {&consentScreen, &dailyRewardScreen, &reviewScreen}) {
        engine::Node* panel = popup->Get();
        if (panel && panel->name == first && !panel->ActiveSelf())
            UIExtentions::Activate(panel, true);
    }
}

void UIController::TellIfStorageFull() {
    // Once per run: the store stays closed until a save finds room, and saying it again at
    // every scene would only nag.
    static std::uint64_t toldInRun = 0;
    if (!engine::Application::Current().Prefs().WaitingForSpace() ||
        toldInRun == engine::Application::Generation())
        return;
    toldInRun = engine::Application::Generation();
    engine::Log::Warning("[UIController] the device's storage is full; the player is told");
    ShowMessage(CommonDialogueInfo::Localized("txtStorageFullTitle", "Storage full"),
                CommonDialogueInfo::Localized(
                    "txtStorageFullMessage",
                    "Your device's storage is full, so your progress cannot be saved right "
                    "now. Your saved game is safe. Free some space and the game saves again."));
}

// The roles are turned round on purpose of the labels: the positive button says No and only closes
// the dialog, while the negative one says Yes and quits. Swapping the texts without the listeners
// would make No quit the game.
void UIController::QuitGamePopup() {
    CommonDialogueInfo()
        .SetMessageType(CommonDialogueMessageType::Confirmation)
        .SetTitle(CommonDialogueInfo::Localized("txtQuitTitle", "Quit"))
        .SetMessage(
            CommonDialogueInfo::Localized("txtQuitConfirm", "Are you sure you want to quit?"))
        .SetPositiveButtomText(CommonDialogueInfo::Localized("txtNo", "No"))
        .SetNegativeButtonText(CommonDialogueInfo::Localized("txtYes", "Yes"))
        .SetOnPositiveButtonClickListener(
            [this] { UIExtentions::Deactivate(commonMessageScreen.Get()); })
        .SetOnNegativeButtonClickListener([this] {
            QuitGame();
            UIExtentions::Deactivate(commonMessageScreen.Get());
        })
        .Show();
}

// The quit is timed on the controller and not on the dialog, so hiding the dialog right afterwards
// does not cancel it.
void UIController::QuitGame() {
    Invoke("QuitGameAfterDelay", kQuitDelay, [] {
        engine::Log::Info("[UIController] quitting on the player's request");
        engine::Application::Current().Quit();
    });
}

void UIController::ShowMessage(const std::string& title, const std::string& message) {
    CommonDialogueInfo()
        .SetTitle(title)
        .SetMessage(message)
        .SetOnConfirmButtonClickListener(
            [this] { UIExtentions::Deactivate(commonMessageScreen.Get()); })
        .Show();
}

// While the tutorial key is missing, an enabled lesson with a panel is shown in place of the game.
// In the other cases the chosen mode starts at once: home is hidden, the game panel shown, and the
// game reset before it is started.
void UIController::LoadGamePlay(GameMode mode) {
    if (!engine::PlayerPrefs::HasKey(kTutorialShown)) {
        BlockSettingsController* supply = BlockSettingsController::Instance();
        const bool lesson = supply && supply->IsActiveAndEnabled() && supply->gamePlaySettings &&
                            supply->gamePlaySettings->tutorialModeSettings.modeEnabled;
        if (lesson && gameScreen_Tutorial) {
            Hide(homeScreen);
            UIExtentions::Activate(gameScreen_Tutorial.Get(), true);
            // The player's choice is remembered because this path returns without starting the
            // game.
            cachedSelectedMode = mode;
            return;
        }
        if (lesson) {
            // The lesson stays due for when its panel exists; the chosen game starts now.
            engine::Log::Warning(
                "[UIController] the lesson is enabled but the scene has no "
                "lesson panel; starting the game");
            cachedSelectedMode = mode;
        } else {
            // With the lesson switched off the key is written anyway, so a player who has already
            // started a game is not sent to the lesson if it is enabled later.
            engine::PlayerPrefs::SetInt(kTutorialShown, 1);
        }
    }
    Hide(homeScreen);
    UIExtentions::Activate(gameScreen.Get(), true);
    GamePlayUI* game = game_.Find(*this, "UIController", "GamePlayUI");
    if (!game) return;
    game->ResetGame();
    game->StartGamePlay(mode);
}

// The order matters at the end: the game panel is hidden before the queue is tried, because
// ShowDailogFromStack holds popups back while GameRunning is true. alsoHide may be null or already
// hidden.
void UIController::HideGameAndShowHome(engine::Node* alsoHide) {
    HideTip();
    if (alsoHide && alsoHide->ActiveSelf()) UIExtentions::Deactivate(alsoHide);
    Hide(gameScreen);
    UIExtentions::Activate(homeScreen.Get(), true);
    ShowDailogFromStack();
}

// Goes home without the delay of the two methods below, and clears the pause, rescue and game-over
// panels alike, since the caller does not say which one is up.
void UIController::ShowHomeScreenNow() {
    if (GamePlayUI* game = game_.Peek()) game->ResetGame();
    Hide(pauseGameScreen);
    Hide(rescueGameScreen);
    HideGameAndShowHome(gameOverScreen.Get());
}

void UIController::OpenHomeScreenFromGameOver() {
    if (GamePlayUI* game = game_.Peek()) game->ResetGame();
    Invoke("OpenHomeScreen", kHomeDelay, [this] { HideGameAndShowHome(gameOverScreen.Get()); });
}

// The game is reset at once but the panel stays up for kHomeDelay, so the ResumeGame that
// PauseGame calls when hidden comes after the reset.
void UIController::OpenHomeScreenFromPauseGame() {
    if (GamePlayUI* game = game_.Peek()) game->ResetGame();
    Invoke("OpenHomeScreen", kHomeDelay, [this] { HideGameAndShowHome(pauseGameScreen.Get()); });
}

// The count must match an entry exactly: with counts 3 and 10, a current value of 3 asks and 4
// does not. True means the prompt was queued, not that it is already visible.
bool UIController::ReviewRule(bool enabled, const std::vector<int>& counts, int current) {
    ProfileManager* profile = ProfileManager::Instance();
    if (!enabled || !profile) return false;
    if (engine::PlayerPrefs::HasKey(kAppRated) &&
        profile->GetAppSettings().neverShowReviewPopupIfRated)
        return false;
    if (std::find(counts.begin(), counts.end(), current) == counts.end()) return false;
    ShowReviewPopup();
    return true;
}

void UIController::CheckForReviewAppPopupOnLauch(int currentSessionCount) {
    ProfileManager* profile = ProfileManager::Instance();
    // Checked here as well as in ReviewRule, because the profile's settings are read to build the
    // arguments.
    if (!profile) return;
    ReviewRule(profile->GetAppSettings().showReviewPopupOnLaunch, profile->appLaunchReviewSessions,
               currentSessionCount);
}

bool UIController::CheckForReviewAppPopupOnGameOver(int currentGameOver) {
    ProfileManager* profile = ProfileManager::Instance();
    if (!profile) return false;
    return ReviewRule(profile->GetAppSettings().showReviewPopupOnGameOver,
                      profile->gameOverReviewSessions, currentGameOver);
}

// Takes a node's name, not a field's. An unknown name is logged as an error here, while HideScreen
// passes over it silently.
void UIController::ShowScreen(std::string name) {
    engine::Node* panel = PanelOf(name);
    if (!panel) {
        engine::Log::Error("[UIController] no panel named \"" + name + "\" to show");
        return;
    }
    UIExtentions::Activate(panel, true);
}

void UIController::HideScreen(std::string name) {
    if (engine::Node* panel = PanelOf(name)) UIExtentions::Deactivate(panel);
}

void UIController::PlayAddGemsAnimationAtPosition(const engine::Node* position, float delay) {
    GemFlight::Play(position, gemBalanceIcon.Get(), kGemFlightCount, delay);
}

// The same flight as for added gems with its ends swapped: from the balance icon to the given
// node.
void UIController::PlayDeductGemsAnimation(const engine::Node* position, float delay) {
    GemFlight::Play(gemBalanceIcon.Get(), position, kGemFlightCount, delay);
}

void UIController::ShowTipAtPosition(engine::Vector2 tipPosition, engine::Vector2 anchor,
                                     const std::string& tipText, std::optional<float> duration) {
    if (TipView* tip = OpenTipView(tipText))
        tip->ShowTipAtPosition(tipPosition, anchor, tipText, duration);
}

void UIController::ShowTipWithTextIdAtPosition(engine::Vector2 tipPosition, engine::Vector2 anchor,
                                               const std::string& textId,
                                               std::optional<float> duration) {
    // By its tag: a tip asked for before the language is loaded waits for it.
    if (TipView* tip = OpenTipView(textId))
        tip->ShowTipWithTagAtPosition(tipPosition, anchor, textId, duration);
}

TipView* UIController::OpenTipView(const std::string& what) {
    engine::Node* panel = tipView.Get();
    TipView* tip = panel ? panel->GetComponent<TipView>() : nullptr;
    if (!tip) {
        engine::Log::Warning("[UIController] no tip panel with a TipView; tip \"" + what +
                             "\" not shown");
        return nullptr;
    }
    // The panel is activated before the caller uses the TipView, whose OnEnable subscribes to the
    // language event a waiting tip needs. It passes false where the screens pass true, as the tip
    // stays off the screen stack.
    UIExtentions::Activate(panel, false);
    return tip;
}

void UIController::ShowTimeModeTip() {
    // A restart within the first seconds finds the second bubble already on its way.
    if (engine::PlayerPrefs::HasKey(kTimeTipKey) || IsInvoking(kTimeModeTip2)) return;
    ShowTipWithTextIdAtPosition(kGameTipPosition, kBottomCentre, "txtTimeTip1", 6.0f);
    // With the language loaded, the second bubble replaces the first after 5 of its 6 seconds.
    // Placing it cancels the first one's hide timer, so it stays its full 7 seconds, until second
    // 12.
    Invoke(kTimeModeTip2, 5.0f, [this] { ShowTimeModeTip2(); });
}

void UIController::ShowTimeModeTip2() {
    ShowTipWithTextIdAtPosition(kGameTipPosition, kBottomCentre, "txtTimeTip2", 7.0f);
    // Written only with the second bubble, so a sequence that HideTip cut short starts again in
    // the next timed game.
    engine::PlayerPrefs::SetInt(kTimeTipKey, 1);
}

// Keeps no key of its own: how often this tip appears is up to whoever raises the first-bomb
// event.
void UIController::ShowBombPlaceTip() {
    ShowTipWithTextIdAtPosition(kGameTipPosition, kBottomCentre, "txtBombTip", 4.5f);
}

void UIController::ShowRotateTip() {
    if (engine::PlayerPrefs::HasKey(kRotateTipKey)) return;
    ShowTipWithTextIdAtPosition(kGameTipPosition, kBottomCentre, "txtRotateTip", 5.0f);
    // This tip is a single bubble, so it counts as seen as soon as it is asked for.
    engine::PlayerPrefs::SetInt(kRotateTipKey, 1);
}

void UIController::HideTip() {
    // A second bubble still waiting would come up over the wrong screen; the tip then stays
    // due, since the player has not seen all of it.
    CancelInvoke(kTimeModeTip2);
    if (engine::Node* panel = tipView.Get(); panel && panel->ActiveSelf()) {
        if (TipView* tip = panel->GetComponent<TipView>()) tip->HideTip();
    }
}

// Reads the running session's settings and not the event's mode argument, so the session must
// already hold the new mode's settings when the start is announced.
void UIController::ShowTipsOfMode() {
    const GamePlayUI* game = GamePlayUI::Instance();
    if (!game) return;
    if (game->Session().currentModeSettings.addTimeLimits) ShowTimeModeTip();
    if (game->Session().currentModeSettings.allowRotation) ShowRotateTip();
}
