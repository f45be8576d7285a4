/*
 * Keeps four on/off switches in memory, mirrors them to the preference store, and serves the
 * configuration record. Initialise loads the record, then the review session lists, then the
 * switches; afterwards each toggle flips its field, writes it and raises its event, in that order.
 * The static getters answer from the running instance once it has initialised and from the store
 * before that. Best scores bypass the instance and go straight to the store.
 */
#include "profile/ProfileManager.h"

#include "engine/assets/RecordLoader.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "profile/HapticFeedbackGenerator.h"

namespace {
// Sound, vibration and notifications are stored inverted (0 or absent = on); music is 1 = on.
constexpr const char* kSound = "isSoundEnabled";
constexpr const char* kMusic = "isMusicEnabled";
constexpr const char* kVibration = "isVibrationEnabled";
constexpr const char* kNotification = "isNotificationEnabled";
}  // namespace

bool ProfileManager::IsSoundEnabled() {
    auto* p = ExistingInstance();
    // Until Initialise has run the field only holds its default, true, so a stored 1 (sound off)
    // would wrongly read as on; the store is asked instead.
    return p && p->hasInitialised ? p->isSoundEnabled : engine::PlayerPrefs::GetInt(kSound, 0) == 0;
}

bool ProfileManager::IsMusicEnabled() {
    auto* p = ExistingInstance();
    return p && p->hasInitialised ? p->isMusicEnabled : engine::PlayerPrefs::GetInt(kMusic, 0) == 1;
}

bool ProfileManager::IsVibrationEnabled() {
    auto* p = ExistingInstance();
    return p && p->hasInitialised ? p->isVibrationEnabled
                                  : engine::PlayerPrefs::GetInt(kVibration, 0) == 0;
}

bool ProfileManager::IsNotificationEnabled() {
    auto* p = ExistingInstance();
    return p && p->hasInitialised ? p->isNotificationEnabled
                                  : engine::PlayerPrefs::GetInt(kNotification, 0) == 0;
}

void ProfileManager::OnEnable() {
    Singleton::OnEnable();
    // Only the registered instance starts the haptic generator; OnDisable makes the same check, so
    // a duplicate that goes away cannot release it under the real one.
    if (ExistingInstance() == this) HapticFeedbackGenerator::InitHapticFeedbackGenerator();
}

void ProfileManager::OnDisable() {
    if (ExistingInstance() == this) HapticFeedbackGenerator::ReleaseHapticFeedbackGenerator();
}

void ProfileManager::Initialise() {
    if (hasInitialised) return;
    LoadAppSettings();
    if (appSettings->showReviewPopupOnLaunch && !appSettings->reviewPopupAppLaunchCount.empty())
        appLaunchReviewSessions =
            ParseSessionList(appSettings->reviewPopupAppLaunchCount, "reviewPopupAppLaunchCount");
    if (appSettings->showReviewPopupOnGameOver && !appSettings->reviewPopupGameOverCount.empty())
        gameOverReviewSessions =
            ParseSessionList(appSettings->reviewPopupGameOverCount, "reviewPopupGameOverCount");
    // Set before LoadStatus raises its events, so a listener that calls GetAppSettings or a static
    // getter gets this instance's values and does not start Initialise again.
    hasInitialised = true;
    LoadStatus();
}

const AppSettings& ProfileManager::GetAppSettings() {
    if (!hasInitialised) Initialise();
    return *appSettings;
}

void ProfileManager::LoadAppSettings() {
    if (appSettings) return;
    appSettings = engine::LoadRecord<AppSettings>(AppSettings::kResourcePath);
    if (appSettings) return;
    // The build ships the record; without it every amount and rule has its built-in value.
    engine::Log::Errorf("[ProfileManager] {} is missing: using the built-in configuration",
                        AppSettings::kResourcePath);
    // From here on appSettings holds a value, which Initialise, GetAppSettings and LoadStatus
    // dereference without a check.
    appSettings.emplace();
}

void ProfileManager::LoadStatus() {
    // The four fields are read before the first event goes out, so a listener to one switch can
    // read the others. On an empty store sound, vibration and notifications come out on and music
    // off, so only the music event is raised.
    isMusicEnabled = engine::PlayerPrefs::GetInt(kMusic, 0) == 1;
    isVibrationEnabled = engine::PlayerPrefs::GetInt(kVibration, 0) == 0;
    isNotificationEnabled = engine::PlayerPrefs::GetInt(kNotification, 0) == 0;
    isSoundEnabled = engine::PlayerPrefs::GetInt(kSound, 0) == 0;
    if (!isSoundEnabled) OnSoundStatusChangedEvent.Raise(false);
    if (!isMusicEnabled) OnMusicStatusChangedEvent.Raise(false);
    if (!isVibrationEnabled) OnVibrationStatusChangedEvent.Raise(false);
    // A build without haptics turns the switch off, without an event.
    if (!appSettings->enableVibrations) isVibrationEnabled = false;
    if (!isNotificationEnabled) OnNotificationStatusChangedEvent.Raise(false);
}

void ProfileManager::ToggleSoundStatus() {
    isSoundEnabled = !isSoundEnabled;
    // Switching sound off stores 1, which the next LoadStatus reads as 1 == 0, that is, off.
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
