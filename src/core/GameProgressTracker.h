#pragma once
// Keeps the running game in the preference store, one record per mode,
// written shortly after every placement, so a closed app continues where it
// stopped. The record is deleted when the game ends or is restarted.

#include <optional>
#include <string>

#include "core/GameTypes.h"
#include "core/ProgressData.h"
#include "engine/core/Event.h"
#include "framework/UniqueComponent.h"

class GameProgressTracker : public UniqueComponent<GameProgressTracker> {
public:
    std::optional<ProgressData> currentProgressData;

    static std::string KeyOf(GameMode mode) { return "gameProgress_" + ToString(mode); }
    bool HasGameProgress(GameMode mode) const;
    /// The parsed record; empty when absent, or when unreadable (logged and discarded).
    std::optional<ProgressData> GetGameProgress(GameMode mode) const;
    void DeleteProgress(GameMode mode) const;
    /// Deletes the running mode's record and stops keeping one until the next start or a rescue.
    void ClearProgressData();
    /// Keeps a record again (after a successful rescue).
    void KeepProgress() { currentProgressData = ProgressData{}; }
    void SaveProgress();
    void SaveProgressExplicitly();

    void GamePlayUI_OnGameStartedEvent(GameMode mode);
    void GamePlayUI_OnShapePlacedEvent();
    void GamePlayUI_OnGameOverEvent(GameMode mode);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ProgressData Snapshot() const;
    engine::Event<GameMode>::Subscription started_, over_;
    engine::Event<>::Subscription placed_;
};
