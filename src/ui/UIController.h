#pragma once
// Owner of the shell's panels: the screen stack that decides what the back
// key does, the ordered list that shows interrupting popups one at a time,
// starting a game, returning home, the quit confirmation and the review
// prompt rules. Panels live in the scene from the start; the controller only
// shows and hides them, and knows them by the node names of its references
// ("HomeScreen", "PauseGame", "Settings", ...). Panels closed by their own controls (the language
// list, the daily reward) leave the stack in the next frame.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Collaborator.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/Singleton.h"
#include "model/GameTypes.h"

class TipView;
struct SessionInfo;
struct AppSettings;
class GamePlayUI;

class UIController : public StandardModule::Singleton<UIController> {
public:
    std::vector<std::string> screenStack;
    std::vector<std::string> orderedPopupStack;
    GameMode cachedSelectedMode = GameMode::Mode_6X6;

    engine::Handle<engine::Node> homeScreen;
    engine::Handle<engine::Node> gameScreen;
    engine::Handle<engine::Node> gameScreen_Tutorial;
    engine::Handle<engine::Node> settingScreen;
    engine::Handle<engine::Node> consentScreen;
    engine::Handle<engine::Node> reviewScreen;
    engine::Handle<engine::Node> selectModeScreen;
    engine::Handle<engine::Node> pauseGameScreen;
    engine::Handle<engine::Node> rescueGameScreen;
    engine::Handle<engine::Node> selectThemeScreen;
    engine::Handle<engine::Node> commonMessageScreen;
    engine::Handle<engine::Node> dailyRewardScreen;
    engine::Handle<engine::Node> gameOverScreen;
    engine::Handle<engine::Node> lanagueSelectionScreen;
    engine::Handle<engine::Node> achievementsScreen;
    /// The speech-bubble panel holding a TipView; shown over any screen, never stacked.
    engine::Handle<engine::Node> tipView;
    /// Where gem flights start (deducted gems) or land (added gems).
    engine::Handle<engine::Node> gemBalanceIcon;

    void Reflect(engine::FieldVisitor& v) override;

    void Push(const std::string& screenName);
    void Pop(const std::string& screenName);
    /// The top of the screen stack; empty when nothing is shown.
    std::string Peek() const;
    bool IsGamePlay() const;
    void ProcessBackButton(const std::string& currentScreen);

    void ShowConsentDialogue();
    /// The home screen's achievements button: the game service's list, which on the desktop
    /// is the achievements screen.
    void ShowAchievements();
    void ShowDailyRewardsPopup();
    void ShowReviewPopup();
    void ShowDailogFromStack();

    /// Tells the player, once a run, that the store waits for room on a full disk.
    void TellIfStorageFull();
    void QuitGamePopup();
    /// Ends the program half a second later, as a phone puts the app away.
    void QuitGame();
    void ShowMessage(const std::string& title, const std::string& message);

    void LoadGamePlay(GameMode mode);
    void OpenHomeScreenFromGameOver();
    void OpenHomeScreenFromPauseGame();
    /// Home at once: the game is reset, every in-game panel hidden.
    void ShowHomeScreenNow();

    void CheckForReviewAppPopupOnLauch(int currentSessionCount);
    /// True when the review prompt was queued.
    bool CheckForReviewAppPopupOnGameOver(int currentGameOver);

    /// Gems fly from `position` to the balance after `delay` seconds.
    void PlayAddGemsAnimationAtPosition(const engine::Node* position, float delay);
    /// Gems fly from the balance to `position` after `delay` seconds.
    void PlayDeductGemsAnimation(const engine::Node* position, float delay);

    /// Shows the tip bubble at `tipPosition` from `anchor` of the canvas; with a duration it
    /// hides itself after that many seconds.
    void ShowTipAtPosition(engine::Vector2 tipPosition, engine::Vector2 anchor,
                           const std::string& tipText, std::optional<float> duration = {});
    /// As ShowTipAtPosition, with the text looked up by its localization tag.
    void ShowTipWithTextIdAtPosition(engine::Vector2 tipPosition, engine::Vector2 anchor,
                                     const std::string& textId, std::optional<float> duration = {});
    /// Once per installation: how the countdown works, in two bubbles.
    void ShowTimeModeTip();
    void ShowTimeModeTip2();
    void ShowBombPlaceTip();
    /// Once per player: in a mode that turns pieces, a tap turns one.
    void ShowRotateTip();
    /// Hides the tip and drops a tip still waiting to follow.
    void HideTip();

    /// Button handler: shows the panel of that binding name, pushed.
    void ShowScreen(std::string screenName);
    /// Button handler: hides the panel of that binding name.
    void HideScreen(std::string screenName);
    /// The panel bound to a shell name; null for unknown names or unset references.
    engine::Node* PanelOf(std::string_view screenName) const;

    static constexpr float kQuitDelay = 0.5f;
    static constexpr float kHomeDelay = 0.1f;
    static constexpr const char* kTimeTipKey = "timeTip";
    static constexpr const char* kRotateTipKey = "rotateTip";

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void Queue(const engine::Handle<engine::Node>& panel, const char* name);
    bool ReviewRule(bool enabled, const std::vector<int>& counts, int current);
    void HideGameAndShowHome(engine::Node* alsoHide);
    /// The back key on the rescue offer: the game is over, as its close button says.
    void DeclineRescue();
    /// A game or the lesson is being played (not ending, not over).
    bool GameRunning() const;
    /// Holds the game's time while a panel is shown above a game being played.
    void CoverGameIfRunning();
    /// Drops names whose panels were hidden without Deactivate.
    void ForgetHiddenPanels();
    /// The tips a mode explains the first time it is played.
    void ShowTipsOfMode();
    /// The tip panel, shown; null (logged, naming `what`) when the scene has none.
    TipView* OpenTipView(const std::string& what);
    engine::Event<SessionInfo>::Subscription session_;
    engine::Event<GameMode>::Subscription gameStarted_;
    engine::Event<bool&>::Subscription dailyRewardDue_;
    engine::Event<const std::string&>::Subscription pushed_;
    engine::Event<const std::string&>::Subscription hidden_;
    engine::Event<>::Subscription firstBomb_;
    engine::Event<const engine::Node*>::Subscription rewardPaid_;
    engine::Event<const engine::Node*>::Subscription rescuePaid_;
    /// The game screen; it wakes with the first game.
    Collaborator<GamePlayUI> game_;
};
