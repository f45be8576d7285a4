#pragma once
// The player's switches (sound, music, vibration, notifications) and the
// best score of each play mode, all kept in the preference store.

#include "core/GameTypes.h"
#include "engine/core/Event.h"
#include "framework/Singleton.h"

class ProfileManager : public StandardModule::Singleton<ProfileManager> {
public:
    bool isSoundEnabled = true;
    bool isMusicEnabled = false;
    bool isVibrationEnabled = true;
    bool isNotificationEnabled = true;
    bool hasInitialised = false;

    static inline engine::Event<bool> OnSoundStatusChangedEvent;
    static inline engine::Event<bool> OnMusicStatusChangedEvent;
    static inline engine::Event<bool> OnVibrationStatusChangedEvent;
    static inline engine::Event<bool> OnNotificationStatusChangedEvent;

    /// The switches of the running profile; on (music off) when there is none yet.
    static bool IsSoundEnabled();
    static bool IsMusicEnabled();
    static bool IsVibrationEnabled();
    static bool IsNotificationEnabled();

    void Initialise();
    void ToggleSoundStatus();
    void ToggleMusicStatus();
    void TogglVibrationStatus();
    void ToggleNotificationStatus();

    /// 0 when the mode has no stored best score.
    static int GetBestScore(GameMode mode);
    /// Stores unconditionally; comparing with the current score is the caller's job.
    static void SetBestScore(int score, GameMode mode);
    static std::string BestScoreKey(GameMode mode) { return "bestScore_" + ToString(mode); }

protected:
    void Start() override { Initialise(); }

private:
    void LoadStatus();
};
