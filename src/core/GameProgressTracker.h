#pragma once
// Keeps the running game in the preference store, one record per mode,
// written shortly after every placement and whenever the app may be closed
// (quit, a signal, the background, the focus lost), so a closed app continues
// where it stopped, clock included. The record is deleted the moment the game
// ends or is restarted, and a game that has ended is never written again.

#include <optional>
#include <string>

#include "core/Collaborator.h"
#include "core/GameScreen.h"
#include "engine/core/Event.h"
#include "framework/UniqueComponent.h"
#include "model/GameTypes.h"
#include "model/ProgressCodec.h"
#include "model/ProgressData.h"

class GamePlay;

class GameProgressTracker : public UniqueComponent<GameProgressTracker>, public ScreenPart {
public:
    std::optional<ProgressData> currentProgressData;

    static std::string KeyOf(GameMode mode) { return "gameProgress_" + ToString(mode); }
    bool HasGameProgress(GameMode mode) const;
    /// The parsed record; empty when absent or unreadable (logged, and the text kept aside
    /// under RefusedKeyOf(mode)).
    std::optional<ProgressData> GetGameProgress(GameMode mode) const;
    /// The saved game of `session`'s mode read into the session (already started): its board
    /// and tray, and in `record` the record as read. Empty when there is none, or when it is
    /// refused (logged, set aside like an unreadable one): a new game starts.
    std::optional<ProgressCodec::Restored> RestoreGame(GameSession& session,
                                                       std::optional<ProgressData>& record) const;
    static std::string RefusedKeyOf(GameMode mode) { return KeyOf(mode) + "_refused"; }
    void DeleteProgress(GameMode mode) const;
    /// Deletes the running mode's record and stops keeping one until the next start or a rescue.
    void ClearProgressData();
    /// Keeps a record again (after a successful rescue).
    void KeepProgress() { currentProgressData = ProgressData{}; }
    /// Writes the snapshot and, when it beats the stored best score, that score too, in one flush.
    /// A game that has ended is not written: its record is deleted instead.
    void SaveProgress();
    void SaveProgressExplicitly();
    /// The running game is being left (home, another mode): a game with a placement is saved as
    /// it stands now, clock included, and no save still pending writes the emptied board later.
    /// Nothing is kept after it until the next game start.
    void SaveOnLeaving();
    /// A new best score of the running game: stored together with a snapshot that holds the move
    /// (in modes that save), so neither reaches the disk without the other.
    void StoreBestScore(int score, GameMode mode);

    void GamePlayUI_OnGameStartedEvent(GameMode mode);
    void GamePlayUI_OnShapePlacedEvent();
    void GamePlayUI_OnGameOverEvent(GameMode mode);

protected:
    void Start() override { Board(); }
    void OnEnable() override;
    void OnDisable() override;
    /// The process may end any moment after these: a game with a placement is saved as it
    /// stands now, its clock included.
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    GamePlay* Board() const;
    ProgressData Snapshot() const;
    bool ModeSavesProgress() const;
    /// The game has ended, whether or not its end has been seen yet: it is being ended, a bomb
    /// has gone off, or its clock is at zero.
    bool GameHasEnded() const;
    /// A game with a placement (or continued from a record) that is still kept.
    bool HasAGameToKeep() const;
    void SaveNow();
    mutable Collaborator<GamePlay> board_;
    void SetAside(GameMode mode, const std::string& text, const std::string& why) const;
    engine::Event<GameMode>::Subscription started_, over_;
    engine::Event<>::Subscription placed_;
};
