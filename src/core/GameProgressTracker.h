#pragma once
// Keeps the running game in the preference store, one record per mode,
// written shortly after every placement, so a closed app continues where it
// stopped. The record is deleted when the game ends or is restarted.

#include <optional>
#include <string>

#include "core/Collaborator.h"
#include "model/ProgressData.h"
#include "engine/core/Event.h"
#include "framework/UniqueComponent.h"
#include "model/GameTypes.h"

class GamePlay;
class GamePlayUI;

class GameProgressTracker : public UniqueComponent<GameProgressTracker> {
public:
    std::optional<ProgressData> currentProgressData;

    static std::string KeyOf(GameMode mode) { return "gameProgress_" + ToString(mode); }
    bool HasGameProgress(GameMode mode) const;
    /// The parsed record; empty when absent, or when unreadable or out of range for the running
    /// board (logged, and the text kept aside under RefusedKeyOf(mode)).
    std::optional<ProgressData> GetGameProgress(GameMode mode) const;
    static std::string RefusedKeyOf(GameMode mode) { return KeyOf(mode) + "_refused"; }
    void DeleteProgress(GameMode mode) const;
    /// Deletes the running mode's record and stops keeping one until the next start or a rescue.
    void ClearProgressData();
    /// Keeps a record again (after a successful rescue).
    void KeepProgress() { currentProgressData = ProgressData{}; }
    /// Writes the snapshot and, when it beats the stored best score, that score too, in one flush.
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
    void OnEnable() override;
    void OnDisable() override;
    /// The process may end any moment after these: a placement whose save is still pending is
    /// saved now.
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void Start() override {
        Ui();
        Board();
    }

private:
    GamePlayUI* Ui() const;
    GamePlay* Board() const;
    mutable Collaborator<GamePlayUI> ui_;
    mutable Collaborator<GamePlay> board_;
    ProgressData Snapshot() const;
    bool ModeSavesProgress() const;
    void SavePendingProgress();
    void SetAside(GameMode mode, const std::string& text, const std::string& why) const;
    engine::Event<GameMode>::Subscription started_, over_;
    engine::Event<>::Subscription placed_;
};
