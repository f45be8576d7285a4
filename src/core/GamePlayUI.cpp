/*
 * Runs a game from its start to its end and ties the parts of the screen to one shared session.
 * StartGamePlay hands the screen to the parts, starts the session, takes over a saved board if
 * there is one, and then builds cells, tray and timer from that state. An end is requested through
 * TryRescueGame, whose coroutine shows a banner and then opens the rescue panel or calls
 * OnGameOver. A successful rescue repairs the board and continues the same session, while a
 * restart resets everything before it starts again.
 */
#include "core/GamePlayUI.h"

#include "analytics/PlayerStat.h"
#include "analytics/StatConsts.h"
#include "core/BlockShapesController.h"
#include "core/BoardGenerator.h"
#include "core/EndOfGameServices.h"
#include "core/GameOver.h"
#include "core/GamePlay.h"
#include "core/GameProgressTracker.h"
#include "core/InGameMessage.h"
#include "core/ModeStat.h"
#include "core/RescueGame.h"
#include "core/ScoreManager.h"
#include "core/ShapeSupply.h"
#include "core/TimeModeProgresssBar.h"
#include "core/UIExtentions.h"
#include "core/ZoltGameOver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefCounter.h"
#include "framework/InputManager.h"
#include "profile/ProfileManager.h"
#include "profile/UIFeedback.h"

// The session's fields get flat keys beside the screen's own, so the visitor sees no separate
// session level.
void GamePlayUI::Reflect(engine::FieldVisitor& v) {
    v.Field("gamePlay", gamePlay);
    v.Field("scoreManager", scoreManager);
    v.Field("timeModeProgresssBar", timeModeProgresssBar);
    v.Field("inGameMessage", inGameMessage);
    v.Field("inGameMessageBG", inGameMessageBG);
    v.Field("rescueGameScreen", rescueGameScreen);
    v.Field("gameOverScreen", gameOverScreen);
    v.Field("pauseGameScreen", pauseGameScreen);
    v.Field("currentGameMode", session_.currentGameMode);
    v.Field("totalLinesCompleted", session_.totalLinesCompleted);
    v.Field("rescueDone", session_.rescueDone);
    v.Field("currentGameOverReason", session_.currentGameOverReason);
    v.Field("tryingToRescueGame", session_.tryingToRescueGame);
    v.Field("hasPreviosSessionProgress", session_.hasPreviosSessionProgress);
}

// May be null. The callers here test for that, so a game also runs without a tracker, only without
// its saves.
GameProgressTracker* GamePlayUI::Tracker() {
    return tracker_.Find(*this, "GamePlayUI", "GameProgressTracker");
}

// The supply is asked again on each call, so the built-in defaults (blockScore 20, for example)
// serve only until loaded settings are there. The defaults are static because a reference to them
// is returned.
const GamePlaySettings& GamePlayUI::Settings() const {
    static const GamePlaySettings defaults;
    const ShapeSupply* supply = ShapeSupply::Instance();
    const GamePlaySettings* loaded = supply ? supply->LoadedSettings() : nullptr;
    return loaded ? *loaded : defaults;
}

GameRules GamePlayUI::Rules() const {
    GameRules rules;
    // The braces fill the score rule by position, so these four values must stay in the order of
    // its fields.
    rules.score = {blockScore(), blockBreakScore(), singleLineBreakScore(),
                   multiLineScoreMultiplier()};
    rules.subsequentLineBreakBonus = subsequentLineBreakBonus();
    rules.subsequentLineMultiplier = subsequentLineMultiplier();
    rules.rewardOnGameOver = rewardOnGameOver();
    rules.giveFixedReward = giveFixedReward();
    rules.fixedRewardAmount = fixedRewardAmount();
    rules.rewardPerLine = rewardPerLine();
    return rules;
}

// Returns a copy. A mode without a case of its own gets the 9x9 settings.
GameModeSettings GamePlayUI::ModeSettingsOf(GameMode mode) const {
    const GamePlaySettings& s = Settings();
    switch (mode) {
        case GameMode::Mode_6X6:
            return s.mode_6X6;
        case GameMode::Mode_8X8:
            return s.mode_8X8;
        case GameMode::Mode_12X12:
            return s.mode_12X12;
        default:
            return s.mode_9X9;
    }
}

void GamePlayUI::Awake() {
    UniqueComponent::Awake();
    FollowTimeLine(GameTime());
}

void GamePlayUI::HandOut() {
    if (GamePlay* board = gamePlay.Get()) board->SetScreen(*this);
    if (ScoreManager* score = scoreManager.Get()) score->SetScreen(*this);
    if (TimeModeProgresssBar* bar = timeModeProgresssBar.Get()) bar->SetScreen(*this);
    if (GameProgressTracker* tracker = Tracker()) tracker->SetScreen(*this);
    // The components are looked up separately on both panels, so either panel may carry any of
    // them or none.
    for (engine::Node* panel : {rescueGameScreen.Get(), gameOverScreen.Get()}) {
        if (!panel) continue;
        if (auto* rescue = panel->GetComponent<RescueGame>()) rescue->SetScreen(*this);
        if (auto* over = panel->GetComponent<GameOver>()) over->SetScreen(*this);
        if (auto* over = panel->GetComponent<ZoltGameOver>()) over->SetScreen(*this);
    }
}

// Returns false without touching the board's model, so the empty board set by StartGamePlay stays
// in use. After true, progressData must hold a value, because StartGamePlay dereferences it.
bool GamePlayUI::RestoreSavedGame() {
    GameProgressTracker* tracker = Tracker();
    GamePlay* board = gamePlay.Get();
    if (!tracker || !board) return false;
    std::optional<ProgressCodec::Restored> restored = tracker->RestoreGame(session_, progressData);
    if (!restored) return false;
    board->SetModel(std::move(restored->board));
    return true;
}

// Needs the board, its generator and its tray controller to be assigned; the tracker, supply and
// timer bar may be missing. The session starts first because the board's side lengths are read
// from it.
void GamePlayUI::StartGamePlay(GameMode gameMode) {
    HandOut();
    session_.Start(gameMode, ModeSettingsOf(gameMode), Rules(),
                   ProfileManager::GetBestScore(gameMode));
    GamePlay* board = gamePlay.Get();
    if (!board->GetNode()->ActiveSelf()) board->GetNode()->SetActive(true);
    // The empty board goes in before the restore, which replaces it only when a saved game could
    // be read.
    board->SetModel(BoardModel(session_.BoardSide(), session_.BoxSide()));
    // A stored value that is not a readable record is set aside: the game starts afresh.
    const bool continued = RestoreSavedGame();
    if (ShapeSupply* supply = ShapeSupply::Instance()) supply->Init(false);
    // Null means a new game. Otherwise it points into progressData and is valid only until
    // ResetGame empties that.
    const ProgressData* saved = continued ? &*progressData : nullptr;
    // Without a board no game starts, and nothing ends one: a saved game stays stored.
    if (!board->boardGenerator->GenerateBoard(saved)) return;
    board->blockShapeController->PrepareShapeContainer(saved);
    if (TimeModeProgresssBar* bar = timeModeProgresssBar.Get()) {
        // The bar may still be visible from an earlier timed game, so an untimed one hides it. The
        // time is set before the timer starts.
        if (session_.IsTimed()) {
            bar->GetNode()->SetActive(true);
            bar->SetTimer(session_.remainingTime);
            bar->StartTimer();
        } else if (bar->GetNode()->ActiveSelf()) {
            bar->GetNode()->SetActive(false);
        }
    }
    // Raised last, so subscribers find the board, tray and timer ready. When the board could not
    // be generated, it is not raised at all.
    OnGameStartedEvent.Raise(gameMode);
    SendViewEvent(gameMode);
}

void GamePlayUI::SendViewEvent(GameMode mode) const {
    ModeStat(StandardModule::StatConsts::COUNTER_GAME_START,
             session_.hasPreviosSessionProgress ? "continued_game" : "new_game", mode)
        .SendEvent(StandardModule::StatConsts::EVENT_VIEW);
}

void GamePlayUI::OnShapePlaced() {
    // The bombs count before the placement is announced: one dropped in reply to it is first
    // counted at the next placement.
    if (GamePlay* board = gamePlay.Get()) board->CountDownBombs();
    OnShapePlacedEvent.Raise();
}

void GamePlayUI::TryRescueGame(GameOverReason reason) {
    const GamePlay* board = gamePlay.Get();
    // The reason passed in is only a proposal: a bomb that went off or a clock that ran out is
    // weighed as well, and the decided reason is used from here on.
    const GameOverReason decided =
        GameSession::Decide(reason, board && board->Model().AnyBombWentOff(), session_.IsTimeUp());
    // A refused request stops here, before the saved progress is cleared or a second banner
    // sequence is started.
    if (!session_.RequestEnd(decided)) return;
    engine::Log::Infof("[GamePlayUI] end of game requested: {}", ToString(decided));
    // From this moment the game is over unless it is rescued: neither a save still pending nor
    // a quit during the banner may bring it back at the next start.
    if (GameProgressTracker* tracker = Tracker()) tracker->ClearProgressData();
    StartCoroutine(TryRescueGameEnumerator(decided));
}

engine::Routine GamePlayUI::TryRescueGameEnumerator(GameOverReason reason) {
    if (engine::Node* bg = inGameMessageBG.Get()) bg->SetActive(true);
    if (InGameMessage* banner = inGameMessage.Get()) banner->ShowMessage(reason);
    co_await engine::WaitForSeconds{1.5f};
    const int gameOverId = engine::PrefCounter::Increase(kGameOverIdKey);
    EndOfGameServices& services = EndOfGameServices::Get();
    if (IsReviewSession(gameOverId)) {
        if (InputManager* gate = InputManager::Instance()) gate->DisableTouchForDelay(2.0f);
        // Runs as a coroutine of its own, so its 2 s wait does not hold up the panel that opens
        // 0.25 s from now.
        StartCoroutine(CheckForReview(gameOverId));
    } else if (services.InterstitialTiming() == 0) {
        services.ShowLoadedInterstitials(0);
    }
    co_await engine::WaitForSeconds{0.25f};
    // Opened on top of the game panel, and on the screen stack so the back key reaches it.
    if (CanRescueGame() && rescueGameScreen)
        UIExtentions::Activate(rescueGameScreen.Get(), true);
    else
        OnGameOver();
    // Hidden only after the next panel has been opened, so the backdrop covers the change.
    if (engine::Node* bg = inGameMessageBG.Get()) bg->SetActive(false);
}

engine::Routine GamePlayUI::CheckForReview(int gameOverId) {
    co_await engine::WaitForSeconds{2.0f};
    EndOfGameServices& services = EndOfGameServices::Get();
    // The interstitial is the fallback: it is considered only when the review check returns false,
    // so the two do not both appear.
    if (!services.CheckForReviewAppPopupOnGameOver(gameOverId) &&
        services.InterstitialTiming() == 0)
        services.ShowLoadedInterstitials(0);
}

// The repair comes first because it needs the reason the game ended with. On a 9x9 board
// GRID_FILLED empties rows and columns 3, 4 and 5; a timed game that ended with TIME_OVER gains 15
// seconds.
void GamePlayUI::OnRescueSuccessful() {
    if (GamePlay* board = gamePlay.Get())
        board->PerfromRescueAction(session_.currentGameOverReason);
    session_.RescueSucceeded();
    if (GameProgressTracker* tracker = Tracker()) {
        // TryRescueGame cleared the stored progress when the end was requested. Saving here, after
        // the repair, stores the board as the player continues on it.
        tracker->KeepProgress();
        tracker->SaveProgressExplicitly();
    }
    if (GamePlay* board = gamePlay.Get()) {
        if (BlockShapesController* tray = board->blockShapeController.Get())
            tray->UpdateShapeContainers();
    }
}

void GamePlayUI::OnGameOver() {
    OnGameOverEvent.Raise(session_.currentGameMode);
    const GameMode mode = session_.currentGameMode;
    const int score = session_.score;
    GameOver* panel = gameOverScreen ? gameOverScreen->GetComponent<GameOver>() : nullptr;
    if (panel) {
        panel->SetGameData(session_.currentGameOverReason, score, session_.totalLinesCompleted,
                           mode);
    } else if (score > ProfileManager::GetBestScore(mode)) {
        ProfileManager::SetBestScore(score, mode);
    }
    StandardModule::PlayerStat stat;
    stat.counter = "game_completion";
    stat.type = session_.hasPreviosSessionProgress ? "continued_game" : "new_game";
    stat.game_mode = ToString(mode);
    // Read after the block above, so a record just stored there is what gets reported: with an old
    // best of 500 and a score of 700, this is 700.
    stat.boss_info = engine::FormatN0(ProfileManager::GetBestScore(mode));
    stat.moves = session_.blocks;
    stat.score = score;
    stat.SendEvent("Level Complete");
    UIExtentions::Activate(gameOverScreen.Get(), true);
}

// The press effect comes before the time check, so a tap refused in the last seconds of a timed
// game still gets its feedback.
void GamePlayUI::OnPauseButtonPressed() {
    InputManager* gate = InputManager::Instance();
    if (gate && !gate->canInput(0.25f, true)) return;
    if (UIFeedback* feedback = UIFeedback::Instance()) feedback->PlayButtonPressEffect();
    // A pause in the last seconds would let the player think over the final move for free.
    if (session_.IsTimed() && GetRemainingTimer() < kNoPauseSeconds) return;
    UIExtentions::Activate(pauseGameScreen.Get(), true);
}

// Only announces the pause; true means paused and false, in ResumeGame, means resumed. Opening the
// pause panel is a separate step.
void GamePlayUI::PauseGame() {
    OnGamePausedEvent.Raise(session_.currentGameMode, true);
}

void GamePlayUI::ResumeGame() {
    OnGamePausedEvent.Raise(session_.currentGameMode, false);
}

void GamePlayUI::RestartGame() {
    if (GameProgressTracker* tracker = Tracker()) tracker->ClearProgressData();
    // Copied before ResetGame, which resets the session that holds it.
    const GameMode mode = session_.currentGameMode;
    ResetGame();
    StartGamePlay(mode);
}

void GamePlayUI::OnEnable() {
    // A screen being shown is in front of the player: whatever held the game before it was
    // left no longer does.
    GameTime()->Release(kInBackground | kWithoutFocus);
}

void GamePlayUI::OnDisable() {
    // Leaving the game screen closes what the end of its game opened.
    for (engine::Node* panel : {rescueGameScreen.Get(), gameOverScreen.Get()}) {
        if (panel && panel->ActiveSelf()) UIExtentions::Deactivate(panel);
    }
}

// Background and lost focus are held under separate flags, so the end of one does not lift the
// other.
void GamePlayUI::OnApplicationPause(bool paused) {
    GameTime()->SetHeld(kInBackground, paused);
}

void GamePlayUI::OnApplicationFocus(bool focused) {
    GameTime()->SetHeld(kWithoutFocus, !focused);
}

// The order matters: the tracker must save while session and board are still whole, and the
// coroutines must stop before the state they work on is reset.
void GamePlayUI::ResetGame() {
    // Before anything of the game goes: the tracker keeps it as it stands.
    if (GameProgressTracker* tracker = Tracker()) tracker->SaveOnLeaving();
    // A sequence of the game that is going away must not end the next one.
    StopAllCoroutines();
    // The game-over panel stays: its replay button resets from there.
    if (engine::Node* bg = inGameMessageBG.Get(); bg && bg->ActiveSelf()) bg->SetActive(false);
    if (engine::Node* rescue = rescueGameScreen.Get(); rescue && rescue->ActiveSelf())
        UIExtentions::Deactivate(rescue);
    progressData.reset();
    session_.Reset();
    // The clock of the game that goes must not tick into the next, timed or not.
    if (TimeModeProgresssBar* bar = timeModeProgresssBar.Get()) bar->StopTimer();
    if (GamePlay* board = gamePlay.Get()) board->ResetGame();
    if (ScoreManager* score = scoreManager.Get()) score->ResetGame();
}
