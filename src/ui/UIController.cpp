#include "ui/UIController.h"

#include <algorithm>

#include "core/GamePlayUI.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/InputManager.h"
#include "profile/DailyRewardManager.h"
#include "profile/ProfileManager.h"
#include "profile/SessionManager.h"
#include "supply/BlockSettingsController.h"
#include "ui/CommonDialogueInfo.h"
#include "ui/UIExtentions.h"

namespace {

constexpr const char* kTutorialShown = "tutorialShown";
constexpr const char* kAppRated = "AppRated";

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
    v.Field("commonMessageScreen", commonMessageScreen);
    v.Field("dailyRewardScreen", dailyRewardScreen);
    v.Field("gameOverScreen", gameOverScreen);
    v.Field("lanagueSelectionScreen", lanagueSelectionScreen);
}

void UIController::Awake() {
    engine::Application::targetFrameRate = 60;
    dailyRewardDue_ = DailyRewardManager::OnPopupDueEvent.Subscribe([this](bool& queued) {
        if (queued || ExistingInstance() != this || !dailyRewardScreen) return;
        ShowDailyRewardsPopup();
        queued = true;
    });
}

void UIController::OnEnable() {
    Singleton::OnEnable();
    session_ = SessionManager::OnSessionUpdatedEvent.Subscribe(
        [this](SessionInfo info) { CheckForReviewAppPopupOnLauch(info.currentSessionCount); });
}

void UIController::OnDisable() {
    session_.Reset();
}

void UIController::Start() {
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
    ForgetHiddenPanels();
    if (!engine::Input::GetKeyDown(engine::Key::Back)) return;
    InputManager* gate = InputManager::Instance();
    if (gate && !gate->canInput(0.25f, true)) return;
    if (!screenStack.empty()) ProcessBackButton(Peek());
}

void UIController::ForgetHiddenPanels() {
    std::vector<std::string> hidden;
    for (const std::string& name : screenStack) {
        const engine::Node* panel = PanelOf(name);
        if (panel && !panel->ActiveSelf()) hidden.push_back(name);
    }
    for (const std::string& name : hidden) Pop(name);
}

engine::Node* UIController::PanelOf(std::string_view name) const {
    for (const engine::Handle<engine::Node>* h :
         {&homeScreen, &gameScreen, &gameScreen_Tutorial, &settingScreen, &consentScreen,
          &reviewScreen, &selectModeScreen, &pauseGameScreen, &rescueGameScreen, &selectThemeScreen,
          &commonMessageScreen, &dailyRewardScreen, &gameOverScreen, &lanagueSelectionScreen}) {
        if (engine::Node* n = h->Get(); n && n->name == name) return n;
    }
    return nullptr;
}

void UIController::Push(const std::string& name) {
    if (std::find(screenStack.begin(), screenStack.end(), name) == screenStack.end())
        screenStack.push_back(name);
}

void UIController::Pop(const std::string& name) {
    auto it = std::find(screenStack.begin(), screenStack.end(), name);
    if (it == screenStack.end()) return;
    screenStack.erase(it);
    auto queued = std::find(orderedPopupStack.begin(), orderedPopupStack.end(), name);
    if (queued == orderedPopupStack.end()) return;
    orderedPopupStack.erase(queued);
    if (!orderedPopupStack.empty()) ShowDailogFromStack();
}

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
    if (is(homeScreen)) {
        QuitGamePopup();
    } else if (is(rescueGameScreen)) {
        UIExtentions::Deactivate(rescueGameScreen.Get());
    } else {
        for (const engine::Handle<engine::Node>* closes :
             {&selectModeScreen, &settingScreen, &lanagueSelectionScreen, &pauseGameScreen,
              &reviewScreen, &commonMessageScreen}) {
            if (is(*closes)) UIExtentions::Deactivate(closes->Get());
        }
    }
}

void UIController::Queue(const engine::Handle<engine::Node>& panel, const char* name) {
    orderedPopupStack.push_back(panel ? panel->name : name);
    ShowDailogFromStack();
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

void UIController::ShowDailogFromStack() {
    if (orderedPopupStack.empty()) return;
    const std::string& first = orderedPopupStack.front();
    for (const engine::Handle<engine::Node>* popup :
         {&consentScreen, &dailyRewardScreen, &reviewScreen}) {
        engine::Node* panel = popup->Get();
        if (panel && panel->name == first && !panel->ActiveSelf())
            UIExtentions::Activate(panel, true);
    }
}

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

void UIController::LoadGamePlay(GameMode mode) {
    if (!engine::PlayerPrefs::HasKey(kTutorialShown)) {
        BlockSettingsController* supply = BlockSettingsController::Instance();
        const bool lesson = supply && supply->IsActiveAndEnabled() && supply->gamePlaySettings &&
                            supply->gamePlaySettings->tutorialModeSettings.modeEnabled;
        if (lesson && gameScreen_Tutorial) {
            Hide(homeScreen);
            UIExtentions::Activate(gameScreen_Tutorial.Get(), true);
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

void UIController::HideGameAndShowHome(engine::Node* alsoHide) {
    if (alsoHide && alsoHide->ActiveSelf()) UIExtentions::Deactivate(alsoHide);
    Hide(gameScreen);
    UIExtentions::Activate(homeScreen.Get(), true);
}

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

void UIController::OpenHomeScreenFromPauseGame() {
    if (GamePlayUI* game = game_.Peek()) game->ResetGame();
    Invoke("OpenHomeScreen", kHomeDelay, [this] { HideGameAndShowHome(pauseGameScreen.Get()); });
}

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
