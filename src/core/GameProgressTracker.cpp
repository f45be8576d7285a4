/*
 * Turns the running game into JSON in PlayerPrefs and back. A placement schedules a delayed
 * SaveProgress, while quitting, pausing, losing focus or leaving calls it at once; it replaces the
 * record with a fresh Snapshot, or deletes it if the game has ended. currentProgressData doubles
 * as the switch: the start event fills it, the game-over event or leaving empties it, and while it
 * is empty nothing is written. Reading goes the other way through RestoreGame, and a text that
 * cannot be used is moved to a second key.
 */
#include "core/GameProgressTracker.h"

#include "core/BlockShapesController.h"
#include "core/BoardGenerator.h"
#include "core/GameEvents.h"
#include "core/GamePlay.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "profile/ProfileManager.h"

namespace {
constexpr const char* kName = "GameProgressTracker";
}

GamePlay* GameProgressTracker::Board() const {
    return board_.Find(*this, kName, "GamePlay");
}

void GameProgressTracker::OnEnable() {
    started_ = GameEvents::OnGameStartedEvent.Subscribe(
        [this](GameMode m) { GamePlayUI_OnGameStartedEvent(m); });
    placed_ = GameEvents::OnShapePlacedEvent.Subscribe([this] { GamePlayUI_OnShapePlacedEvent(); });
    over_ = GameEvents::OnGameOverEvent.Subscribe(
        [this](GameMode m) { GamePlayUI_OnGameOverEvent(m); });
}

// The handlers capture this component, so the subscriptions must not outlive its enabled time.
void GameProgressTracker::OnDisable() {
    started_.Reset();
    placed_.Reset();
    over_.Reset();
}

bool GameProgressTracker::HasGameProgress(GameMode mode) const {
    return engine::PlayerPrefs::HasKey(KeyOf(mode));
}

std::optional<ProgressData> GameProgressTracker::GetGameProgress(GameMode mode) const {
    if (!HasGameProgress(mode)) return std::nullopt;
    const std::string text = engine::PlayerPrefs::GetString(KeyOf(mode));
    std::string error;
    auto data = ProgressData::FromJson(text, &error);
    // Although const, this read changes the store: the unreadable text moves to the refused key,
    // so a second call finds no record and returns empty without logging again.
    if (!data) SetAside(mode, text, error);
    return data;
}

std::optional<ProgressCodec::Restored> GameProgressTracker::RestoreGame(
    GameSession& session, std::optional<ProgressData>& record) const {
    record = GetGameProgress(session.currentGameMode);
    if (!record) return std::nullopt;
    const GamePlay* board = Board();
    const BlockShapesController* tray = board ? board->blockShapeController.Get() : nullptr;
    // The tray on screen decides how many pieces a record may hold; without a board or tray the
    // format's own maximum stands in.
    const int slots =
        tray ? static_cast<int>(tray->allShapeContainers.size()) : ProgressData::kMaxTraySlots;
    std::string error;
    auto restored = ProgressCodec::Restore(*record, session, slots, &error);
    if (!restored) {
        SetAside(session.currentGameMode,
                 engine::PlayerPrefs::GetString(KeyOf(session.currentGameMode)), error);
        // The record parsed but did not fit the session, so the caller must not be left with its
        // values next to an empty result.
        record.reset();
    }
    return restored;
}

void GameProgressTracker::SetAside(GameMode mode, const std::string& text,
                                   const std::string& why) const {
    engine::Log::Errorf(
        "[GameProgressTracker] the saved game of {} ({}) is refused: {}; starting a new game, "
        "the stored text is kept under {}",
        ToString(mode), KeyOf(mode), why, RefusedKeyOf(mode));
    // The copy is written before the record is deleted, and one flush covers both. There is one
    // such key per mode, so a later refusal overwrites the earlier text.
    engine::PlayerPrefs::SetString(RefusedKeyOf(mode), text);
    DeleteProgress(mode);
    engine::PlayerPrefs::Save();
}

void GameProgressTracker::DeleteProgress(GameMode mode) const {
    engine::PlayerPrefs::DeleteKey(KeyOf(mode));
}

void GameProgressTracker::ClearProgressData() {
    // Without a session the mode is unknown and no key is deleted, but keeping still stops below.
    if (const GameSession* session = Session()) DeleteProgress(session->currentGameMode);
    currentProgressData.reset();
    // A save still pending belongs to the game that ended.
    CancelInvoke("SaveProgress");
}

void GameProgressTracker::GamePlayUI_OnGameStartedEvent(GameMode) {
    // The empty record only switches saving on; its contents come with the first snapshot. A
    // stored record of the mode is left untouched, which a continued game relies on.
    currentProgressData = ProgressData{};
}

bool GameProgressTracker::ModeSavesProgress() const {
    const GameSession* session = Session();
    return session && session->SavesProgress();
}

bool GameProgressTracker::GameHasEnded() const {
    const GameSession* session = Session();
    const GamePlay* board = Board();
    // The session's flag alone is not enough: a clock at zero or an exploded bomb can be true
    // before the end sequence has begun.
    return session && (session->IsEnding() || session->IsTimeUp() ||
                       (board && board->Model().AnyBombWentOff()));
}

bool GameProgressTracker::HasAGameToKeep() const {
    const GameSession* session = Session();
    const GamePlay* board = Board();
    // A pending save stands for a placement not yet written, a stored key for an earlier save or a
    // continued game. A fresh game without a placement has neither and leaves no record.
    const bool placed =
        IsInvoking("SaveProgress") || (session && HasGameProgress(session->currentGameMode));
    return currentProgressData && placed && ModeSavesProgress() && board && !board->allRows.empty();
}

void GameProgressTracker::GamePlayUI_OnShapePlacedEvent() {
    // The second counts on the game's time once a screen is set, so it stands still while the game
    // is held; SaveNow covers that case.
    if (ModeSavesProgress()) Invoke("SaveProgress", 1.0f, [this] { SaveProgress(); });
}

void GameProgressTracker::SaveNow() {
    // The pending calls stay: they write the same game again if the process lives on.
    if (HasAGameToKeep()) SaveProgress();
}

void GameProgressTracker::OnApplicationQuit() {
    SaveNow();
}

void GameProgressTracker::OnApplicationPause(bool paused) {
    if (paused) SaveNow();
}

void GameProgressTracker::OnApplicationFocus(bool focused) {
    if (!focused) SaveNow();
}

void GameProgressTracker::StoreBestScore(int score, GameMode mode) {
    // An equal score is no new best: with 500 stored, 500 returns here and 510 goes on.
    if (ProfileManager::GetBestScore(mode) >= score) return;
    ProfileManager::SetBestScore(score, mode);
    const GameSession* session = Session();
    if (currentProgressData && session && session->currentGameMode == mode && ModeSavesProgress())
        SaveProgress();
}

void GameProgressTracker::GamePlayUI_OnGameOverEvent(GameMode) {
    ClearProgressData();
}

void GameProgressTracker::SaveOnLeaving() {
    // Must come before the two lines below: the test reads both the pending call and
    // currentProgressData.
    if (HasAGameToKeep()) SaveProgress();
    CancelInvoke("SaveProgress");
    currentProgressData.reset();
}

void GameProgressTracker::SaveProgressExplicitly() {
    if (ModeSavesProgress()) Invoke("SaveProgress", 2.0f, [this] { SaveProgress(); });
}

ProgressData GameProgressTracker::Snapshot() const {
    // The caller must have checked the board and session; a missing tray or generator only yields
    // empty pieces or default shading.
    const GamePlay* board = Board();
    const BlockShapesController* tray = board->blockShapeController.Get();
    const BoardGenerator* generator = board->boardGenerator.Get();
    // The model, not the cells: a line cleared by the last drop is saved empty even while its
    // cells still animate.
    return ProgressCodec::Save(board->Model(), *Session(),
                               tray ? tray->GetCurrentShapesInfo() : std::vector<ShapeInfo>{},
                               generator ? generator->Shading() : BoardShading{});
}

void GameProgressTracker::SaveProgress() {
    if (!currentProgressData || !Session() || !Board()) return;
    const GameMode mode = Session()->currentGameMode;
    if (GameHasEnded()) {
        // Whatever is left of it must not come back at the next start.
        engine::Log::Infof("[GameProgressTracker] the game of {} has ended: its record goes",
                           ToString(mode));
        ClearProgressData();
        // Flushed at once, or a kill could bring the deleted record back.
        engine::PlayerPrefs::Save();
        return;
    }
    currentProgressData = Snapshot();
    engine::PlayerPrefs::SetString(KeyOf(mode), currentProgressData->ToJson());
    // A snapshot may hold a move whose count-up has not stored its best score yet: the two go in
    // the same flush, so a kill never leaves a saved game above the best score.
    if (ProfileManager::GetBestScore(mode) < currentProgressData->score)
        ProfileManager::SetBestScore(currentProgressData->score, mode);
    // The saved game must survive the process being killed right after this write.
    engine::PlayerPrefs::Save();
    // What was handed to the disk, for checking a continued game against it.
    engine::Log::Debugf("[GameProgressTracker] saved {}: {}", KeyOf(mode),
                        engine::PlayerPrefs::GetString(KeyOf(mode)));
}
