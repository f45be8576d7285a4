#include "profile/ProfileManager.h"

#include "engine/prefs/PlayerPrefs.h"

namespace {
// Sound, vibration and notifications are stored inverted (0 or absent = on); music is 1 = on.
constexpr const char* kSound = "isSoundEnabled";
constexpr const char* kMusic = "isMusicEnabled";
constexpr const char* kVibration = "isVibrationEnabled";
constexpr const char* kNotification = "isNotificationEnabled";
}  // namespace

bool ProfileManager::IsSoundEnabled() {
    auto* p = ExistingInstance();
    return p ? p->isSoundEnabled : engine::PlayerPrefs::GetInt(kSound, 0) == 0;
}

bool ProfileManager::IsMusicEnabled() {
    auto* p = ExistingInstance();
    return p ? p->isMusicEnabled : engine::PlayerPrefs::GetInt(kMusic, 0) == 1;
}

bool ProfileManager::IsVibrationEnabled() {
    auto* p = ExistingInstance();
    return p ? p->isVibrationEnabled : engine::PlayerPrefs::GetInt(kVibration, 0) == 0;
}

bool ProfileManager::IsNotificationEnabled() {
    auto* p = ExistingInstance();
    return p ? p->isNotificationEnabled : engine::PlayerPrefs::GetInt(kNotification, 0) == 0;
}

void ProfileManager::Initialise() {
    if (hasInitialised) return;
    hasInitialised = true;
    LoadStatus();
}

void ProfileManager::LoadStatus() {
    isMusicEnabled = engine::PlayerPrefs::GetInt(kMusic, 0) == 1;
    isVibrationEnabled = engine::PlayerPrefs::GetInt(kVibration, 0) == 0;
    isNotificationEnabled = engine::PlayerPrefs::GetInt(kNotification, 0) == 0;
    isSoundEnabled = engine::PlayerPrefs::GetInt(kSound, 0) == 0;
    if (!isSoundEnabled) OnSoundStatusChangedEvent.Raise(false);
    if (!isMusicEnabled) OnMusicStatusChangedEvent.Raise(false);
    if (!isVibrationEnabled) OnVibrationStatusChangedEvent.Raise(false);
    if (!isNotificationEnabled) OnNotificationStatusChangedEvent.Raise(false);
}

void ProfileManager::ToggleSoundStatus() {
    isSoundEnabled = !isSoundEnabled;
    engine::PlayerPrefs::SetInt(kSound, isSoundEnabled ? 0 : 1);
    OnSoundStatusChangedEvent.Raise(isSoundEnabled);
}

void ProfileManager::ToggleMusicStatus() {
    isMusicEnabled = !isMusicEnabled;
    engine::PlayerPrefs::SetInt(kMusic, isMusicEnabled ? 1 : 0);
    OnMusicStatusChangedEvent.Raise(isMusicEnabled);
}

void ProfileManager::TogglVibrationStatus() {
    isVibrationEnabled = !isVibrationEnabled;
    engine::PlayerPrefs::SetInt(kVibration, isVibrationEnabled ? 0 : 1);
    OnVibrationStatusChangedEvent.Raise(isVibrationEnabled);
}

void ProfileManager::ToggleNotificationStatus() {
    isNotificationEnabled = !isNotificationEnabled;
    engine::PlayerPrefs::SetInt(kNotification, isNotificationEnabled ? 0 : 1);
    OnNotificationStatusChangedEvent.Raise(isNotificationEnabled);
}

int ProfileManager::GetBestScore(GameMode mode) {
    return engine::PlayerPrefs::GetInt(BestScoreKey(mode), 0);
}

void ProfileManager::SetBestScore(int score, GameMode mode) {
    engine::PlayerPrefs::SetInt(BestScoreKey(mode), score);
}
