#pragma once
// The player's switches (sound, music, vibration, notifications) and the
// best score of each play mode, all kept in the preference store, and the
// application's configuration record for every other subsystem.

#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "framework/Singleton.h"
#include "model/GameTypes.h"
#include "profile/AppSettings.h"

class ProfileManager : public StandardModule::Singleton<ProfileManager> {
public:
    bool isSoundEnabled = true;
    bool isMusicEnabled = false;
    bool isVibrationEnabled = true;
    bool isNotificationEnabled = true;
    /// Set before Initialise to use another record than the shipped one.
    std::optional<AppSettings> appSettings;
    std::vector<int> appLaunchReviewSessions;
    std::vector<int> gameOverReviewSessions;
    bool hasInitialised = false;

    static inline engine::Event<bool> OnSoundStatusChangedEvent;
    static inline engine::Event<bool> OnMusicStatusChangedEvent;
    static inline engine::Event<bool> OnVibrationStatusChangedEvent;
    static inline engine::Event<bool> OnNotificationStatusChangedEvent;

    /// The switches of the running profile; the stored ones until it has loaded them.
    static bool IsSoundEnabled();
    static bool IsMusicEnabled();
    static bool IsVibrationEnabled();
    static bool IsNotificationEnabled();

    /// Loads the configuration record and the review lists, then the switches (raising the
    /// "off" events of switches that are off). Runs once.
    void Initialise();
    /// Initialises first when needed.
    const AppSettings& GetAppSettings();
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
    /// The haptic generator lives while the profile is enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    void LoadAppSettings();
    void LoadStatus();
};
