/*
 * Drives the start-up as a state machine polled by frames. Update calls StageStep while
 * LoadingStageUpdated is set; a step then picks the next stage with SetLoadingStage, asks for
 * another look with RecheckStage, or leaves the flag down until a callback or coroutine moves the
 * stage on. Awake and Start first bring up the services, analytics hooks and settings that the
 * steps read. The main scene loads in the background with its activation held back, and
 * StepEnterMainScene lets it go once the load and the pending jobs are done. The steps and
 * callbacks share plain members without a lock, so stage changes belong on the main thread.
 */
#include "startup/ZoltGameManagerBase.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "achievements/AchievementManager.h"
#include "ads/GameLinking.h"
#include "ads/ZoltGameAdManagerBase.h"
#include "analytics/StartupTracking.h"
#include "assetbundles/AssetManagerBase.h"
#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Screen.h"
#include "framework/DDOL.h"
#include "framework/MainThreadDispatcher.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizedTextBase.h"
#include "persistence/FrameworkPrefKeys.h"
#include "persistence/InvariantDate.h"
#include "persistence/ZoltPrefs.h"
#include "platform/ANRDetector.h"
#include "platform/DeviceInfo.h"
#include "platform/NativeDialog.h"
#include "platform/NetworkStatus.h"
#include "services/DeviceInfo.h"
#include "services/FrameRateController.h"
#include "services/NetworkInfo.h"
#include "services/NetworkSettings.h"
#include "startup/StoreLinks.h"

namespace StandardModule {
namespace {

using StandardModules::DeviceInfo::NetworkInfo;

// Returns a reference to the static pointer, so Awake and OnDestroy can assign through it. The
// pointer owns nothing: it is null before the first Awake and after the running manager's
// OnDestroy.
ZoltGameManagerBase*& Running() {
    static ZoltGameManagerBase* manager = nullptr;
    return manager;
}

}  // namespace

ZoltGameManagerBase* ZoltGameManagerBase::Current() {
    return Running();
}

// The quoted names are what a visitor sees of each field, so a member may be renamed in code as
// long as its string stays. The fields down to remoteConfigTimeoutMs are scene values; the rest
// are run-time state.
void ZoltGameManagerBase::Reflect(engine::FieldVisitor& v) {
    v.Field("allowOfflineMode", allowOfflineMode);
    v.Field("nextLevelName", nextLevelName);
    v.Field("tips", tips);
    v.Field("TipText", TipText);
    v.Field("VersionText", VersionText);
    v.Field("LoadingText", LoadingText);
    v.Field("ProgressBarBackground", ProgressBarBackground);
    v.Field("ProgressBarPercent", ProgressBarPercent);
    v.Field("AnrWarningThreshold", AnrWarningThreshold);
    v.Field("SetAdvanceDays", SetAdvanceDays);
    v.Field("acceptablePing", acceptablePing);
    v.Field("remoteConfigTimeoutMs", remoteConfigTimeoutMs);
    // The state, for dumps.
    v.Field("_currentStage", _currentStage);
    v.Field("_rcInit", _rcInit);
    v.Field("IsOfflineMode", IsOfflineMode);
    v.Field("NeedToUpdateGame", NeedToUpdateGame);
    v.Field("CurrentVersion", CurrentVersion);
    v.Field("rConfigInfo", rConfigInfo);
    v.Field("forceUpdateVersion", forceUpdateVersion);
    v.Field("screenSleepTime", screenSleepTime);
    v.Field("TimeBetweenInterstitials", TimeBetweenInterstitials);
    v.Field("gameRatingLink", gameRatingLink);
    v.Field("ConsentFormRequired", ConsentFormRequired);
}

double ZoltGameManagerBase::EngineMs() {
    // The engine clock counts seconds, while the limits here are in milliseconds: 1.25 s gives
    // 1250.
    return engine::Time::realtimeSinceStartup() * 1000.0;
}

// ---- the stage setter and the per-frame driver ----

void ZoltGameManagerBase::SetLoadingStage(LoadingStage stage) {
    // Setting the current stage again does not raise LoadingStageUpdated, so it cannot serve as a
    // recheck; RecheckStage is there for that.
    if (stage == _currentStage) return;
    // Stages only move on to ones not yet left. A late callback that asks for a finished stage is
    // logged and ignored, so the work of that stage is not run twice.
    if (stageComplete[static_cast<std::size_t>(stage)]) {
        engine::Log::Error(
            "Tried to reset LoadingStage to an already-complete value: " + ToString(stage) + "!");
        return;
    }
    // The stage being left is marked complete, not the one being entered. Going from RemoteConfig
    // to ConnectionCheck marks RemoteConfig, and from then on RemoteConfig is refused.
    stageComplete[static_cast<std::size_t>(_currentStage)] = true;
    _currentStage = stage;
    // Only raises the flag; the new stage's step runs from a later StageStep call, never inside
    // this one. Callers may therefore still set values after this call that the next step reads.
    LoadingStageUpdated = true;
}

void ZoltGameManagerBase::Update() {
    platform::ANRDetector::Heartbeat();
    if (engine::Time::unscaledDeltaTime > AnrWarningThreshold)
        engine::Log::Warning(
            fmt::format("ANR Warning: The last frame took more than {0} seconds to play ({1})",
                        AnrWarningThreshold, engine::Time::unscaledDeltaTime));
    // One step a frame at most, so a run of stages that complete at once still takes a frame for
    // each.
    if (LoadingStageUpdated) StageStep();
    GameLinking::HandleTouch();
    StartupTracking::Tick();
    UpdateProgressBar();
    if (IsOfflineMode && allowOfflineMode && !AdsReinitialized && HasNetworkInterface()) {
        // The advertising SDK is not part of this build: there is nothing to restart.
        AdsReinitialized = true;
    }
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // Logged once: the flag stops both the test and the message after the first scene that is not
    // the loading scene.
    if (!seenNonPreload_ && scene && scene->Name() != PreloadScene) {
        seenNonPreload_ = true;
        engine::Log::Info("Confirmed - seen non-preload scene " + scene->Name());
    }
}

void ZoltGameManagerBase::UpdateProgressBar() {
    // While the bundles load, the asset manager draws the bar.
    if (const AssetManagerBase* assets = AssetManagerBase::instance();
        assets && assets->initializing)
        return;
    engine::Node* background = ProgressBarBackground.Get();
    engine::Node* percent = ProgressBarPercent.Get();
    if (!background || !percent) return;
    if (engine::Text* loading = LoadingText.Get())
        loading->text = Localized("txtLoading", "Loading ...");
    const engine::Vector2 full = background->transform.Size();
    // Only the width shows progress; the height is copied from the background so that the two bars
    // match.
    percent->transform.SetSize({ProgressBarWidth(), full.y});
}

float ZoltGameManagerBase::ProgressBarWidth() const {
    const engine::Node* background = ProgressBarBackground.Get();
    // Without a scene load there is nothing to measure, so the early stages show an empty bar.
    if (!background || !async) return 0;
    // The stage's numeric value over 13 is the share filled. With a background 390 wide, a stage
    // of value 6 gives 390 * 6 / 13 = 180.
    return background->transform.Size().x * static_cast<float>(_currentStage) / 13.0f;
}

// ---- the stage step ----

void ZoltGameManagerBase::StageStep() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // Until the loading scene is active the first stage must not run. Returning before the flag is
    // cleared makes the next frame try again.
    if ((!scene || scene->Name() != PreloadScene) && _currentStage == LoadingStage::GameManagerInit)
        return;
    // Cleared before the step runs, because the step itself may raise it again through
    // SetLoadingStage or RecheckStage. Clearing it afterwards would lose that request and stall
    // the start-up.
    LoadingStageUpdated = false;
    engine::Log::Warning("Current stage: " + ToString(_currentStage));
    switch (_currentStage) {
        case LoadingStage::GameManagerInit:
            engine::Log::Info("[ZoltGameManager] no social-network SDK on this platform");
            InitGame();
            SetLoadingStage(LoadingStage::FirebaseDeps);
            break;
        case LoadingStage::FirebaseDeps:
            CheckServiceDependencies();
            break;
        case LoadingStage::RemoteConfig:
            StepRemoteConfig();
            break;
        case LoadingStage::ConnectionCheck:
            StepConnectionCheck();
            break;
        case LoadingStage::TrackingPrompt:
            engine::Log::Info("Skipping tracking prompt stage because it's only required on IOS");
            SetLoadingStage(LoadingStage::Ump);
            break;
        case LoadingStage::Ump:
            break;  // the consent routine moves on
        case LoadingStage::AssetBundleInit:
            // The asset manager's notification moves on; without a manager nothing waits.
            if (bundlesReady_) SetLoadingStage(LoadingStage::LoadMainScene);
            break;
        case LoadingStage::VersionCheck:
            StepVersionCheck();
            break;
        case LoadingStage::AuthCheck:
            SetLoadingStage(LoadingStage::SignInPrompt);
            break;
        case LoadingStage::LoadMainScene:
            StepLoadMainScene();
            break;
        case LoadingStage::KochavaInit:
            StepKochavaInit();
            break;
        case LoadingStage::SignInPrompt:
            SignInStage();
            break;
        case LoadingStage::EnterMainScene:
            StepEnterMainScene();
            break;
        case LoadingStage::PostEnterMainScene:
            SetLoadingStage(LoadingStage::AdManagerInit);
            break;
        case LoadingStage::AdManagerInit:
            StepAdManagerInit();
            break;
    }
}

void ZoltGameManagerBase::CheckServiceDependencies() {
    // The desktop services need nothing installed beside the program: the check is
    // whether the remote-configuration service is there, answered in a later frame
    // as a service's callback would be.
    auto check = std::make_shared<engine::Task<bool>>();
    // The task is complete before it is handed over; only the continuation is deferred to the
    // dispatcher.
    check->SetResult(platform::RemoteConfigService::Current() != nullptr);
    MainThreadDispatcher::ThenOnMain(check, [this](const std::shared_ptr<engine::TaskBase>& t) {
        const bool usable = static_cast<engine::Task<bool>&>(*t).Result().value_or(false);
        // A missing service is logged but does not stop the start-up: the RemoteConfig stage
        // follows in both cases.
        if (!usable)
            engine::Log::Error(
                "Could not resolve all Firebase dependencies: no remote-configuration service");
        SetLoadingStage(LoadingStage::RemoteConfig);
        // Both clocks start together here, in time for the first StepRemoteConfig, since
        // SetLoadingStage has only raised the flag. RemoteConfigTimedOut measures from these two
        // values.
        remoteConfigStart = EngineMs();
        remoteConfigWallStart_ = WallNow();
    });
}

// The first pass installs the defaults and starts the fetch; later passes only watch the time
// limit. `defaults` being filled is what tells the two apart, so it must not be set elsewhere
// before this stage.
void ZoltGameManagerBase::StepRemoteConfig() {
    const double versionRan =
        ZoltPrefs::GetFloat(FrameworkPrefKeys::VersionRan, FrameworkPrefKeys::VersionRanDefault);
    // Compared as floats because the stored version comes from GetFloat. As doubles, 2.4 and 2.4f
    // (about 2.4000000954) would differ, and each start would look like a new version.
    const bool newVersion = static_cast<float>(VersionNumber()) != static_cast<float>(versionRan);
    if (!defaults) {
        defaults = SetUpFirebaseRemoteConfigDefaultValues();
        StartCoroutine(FetchFirebaseConfig(newVersion));
        StartupTracking::FirebaseStart();
    } else {
        // A new version gets 5000 ms, while a version that has run before gets
        // remoteConfigTimeoutMs, 250 by default.
        const double limit = newVersion ? kNewVersionRemoteConfigTimeoutMs
                                        : static_cast<double>(remoteConfigTimeoutMs);
        if (RemoteConfigTimedOut(limit)) {
            // A new version that gets no answer counts as failed, which CheckForConnectionIssues
            // later reports as 100. A version that has run before goes on through
            // RemoteConfigSuccess instead.
            if (newVersion) {
                _rcInit = RemoteConfigStatus::Failed;
                SetLoadingStage(LoadingStage::ConnectionCheck);
            } else {
                engine::Log::Warning(
                    "Moving on without remote config because it's taking too long, config will "
                    "be activated on next start if it finishes fetching!");
                // Set before RemoteConfigSuccess, to mark that a fetch finishing from now on came
                // too late for this run.
                canActivateFetchedConfig = false;
                RemoteConfigSuccess(false);
            }
        }
    }
    // Keeps the stage polled each frame while the fetch is out. If a branch above has already
    // changed the stage the flag is up anyway, so this adds nothing.
    RecheckStage();
}

bool ZoltGameManagerBase::RemoteConfigTimedOut(double limitMs) {
    // The limit counts only while the internet is not verified. With a reachable internet this
    // stays false however long the fetch takes.
    if (EngineMs() - remoteConfigStart <= limitMs || InternetReachable()) return false;
    if (fetchInFlight_ && !fetchInFlight_->IsCompleted()) {
        // A stepped clock runs ahead of the worker: give the fetch the same limit in wall
        // time before deciding that it took too long.
        const auto wallLimit = std::chrono::duration<double, std::milli>(limitMs);
        // What is left of the limit in wall time. With a limit of 250 ms, an engine clock at 300
        // ms and 40 ms of wall time gone, the fetch still gets 210 ms.
        const auto waited = WallNow() - remoteConfigWallStart_;
        const auto left = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            wallLimit - std::chrono::duration<double, std::milli>(waited));
        // A fetch that completes within this wait is not timed out, and its own routine goes on as
        // usual. With nothing left to wait for, the answer falls through to true.
        if (left.count() > 0 && fetchInFlight_->WaitFor(left)) return false;
    }
    return true;
}

void ZoltGameManagerBase::StepConnectionCheck() {
    const double now = EngineMs();
    // The start value is -1, so only the first pass records the time. Later passes measure against
    // that same moment.
    if (pingStartTime <= 0) pingStartTime = now;
    const bool reachable = InternetReachable();
    NetworkInfo* info = NetworkInfo::ExistingInstance();
    if (!reachable) {
        // A network interface without verified internet is polled for 5000 ms: first seen at 1200
        // ms, it is given up after 6200 ms. Without an interface there is nothing to wait for, so
        // the offline path is taken at once.
        if (HasNetworkInterface() && now - pingStartTime <= kConnectionWaitMs) {
            RecheckStage();
            return;
        }
        engine::Log::Warning(fmt::format(
            "Starting in offline mode (if possible) because a network latency of > {0}ms is "
            "detected.",
            acceptablePing));
        if (info) info->StopRoutine();
    }
    // This applies to a good connection too: when the game may run offline and cloud saves are not
    // the source of truth, the network routine has done its work once this stage is passed.
    if (!CloudSaveSourceOfTruth && allowOfflineMode && info) info->StopRoutine();
    if (CheckForConnectionIssues()) {
        IsOfflineMode = allowOfflineMode;
        // Neither a new stage nor a recheck follows, so the start-up rests here behind the dialog
        // that CheckForConnectionIssues has shown.
        if (!allowOfflineMode) return;
    }
    SetLoadingStage(LoadingStage::TrackingPrompt);
}

bool ZoltGameManagerBase::InternetReachable() const {
    NetworkInfo* info = NetworkInfo::ExistingInstance();
    return info && info->InternetReachable();
}

bool ZoltGameManagerBase::HasNetworkInterface() const {
    return platform::NetworkStatus::Current()->Reachability() !=
           platform::NetworkReachability::NotReachable;
}

// Tells whether the start must be treated as offline, and shows the error dialog itself when the
// game does not allow that. Reachable internet is not enough: remote configuration must have
// succeeded as well.
bool ZoltGameManagerBase::CheckForConnectionIssues() {
    if (!IsOfflineMode && _rcInit == RemoteConfigStatus::Success && InternetReachable())
        return false;
    // The hundreds and tens tell the state of remote configuration, and the network's own code is
    // added. A failed configuration with network code 3 shows 103, a pending one 13.
    int code = _rcInit == RemoteConfigStatus::Failed    ? 100
               : _rcInit == RemoteConfigStatus::Pending ? 10
                                                        : 0;
    if (NetworkInfo* info = NetworkInfo::ExistingInstance()) code += info->GetErrorCode();
    if (!allowOfflineMode) DisplayWifiErrorMessage(code);
    return true;
}

void ZoltGameManagerBase::DisplayWifiErrorMessage(int code) {
    // One dialog at a time: the flag goes down only when the player presses the button.
    if (connectionPopupShowing) return;
    connectionPopupShowing = true;
    const std::string title = Localized("txtConnectionError", "Connection Error");
    const std::string message = fmt::format(
        fmt::runtime(Localized("txtConnectionErrorCode", "Please try again! \nError Code: {0}")),
        code);
    platform::NativeDialog::ShowOneButton(title, message, {Localized("txtOK", "OK"), [this] {
                                                               connectionPopupShowing = false;
                                                               QuitGame();
                                                           }});
}

void ZoltGameManagerBase::StepVersionCheck() {
    // Offline the test is skipped, so a forced update cannot lock out a player who has no way to
    // fetch it.
    if (!IsOfflineMode) {
        NeedToUpdateGame = CheckIfNewVersionAvailable(CurrentVersion, forceUpdateVersion);
        if (NeedToUpdateGame) {
            CheckForForceUpdateLatestGameVersion();
            // The stage is left as it is, which holds the start-up here. NeedToUpdateGame also
            // keeps CheckToLoadNextLevel from loading the main scene.
            return;
        }
    }
    if (AssetManagerBase* assets = AssetManagerBase::instance()) {
        bundlesLoaded_ = assets->onAssetBundlesLoaded.Subscribe([this] {
            bundlesReady_ = true;
            SetLoadingStage(LoadingStage::LoadMainScene);
            // In the usual order isReadyToLoadNextLevel is still false at this point, so this call
            // does nothing and StepLoadMainScene starts the load a step later. It matters when the
            // bundles are the last condition to be met.
            CheckToLoadNextLevel();
        });
    } else {
        engine::Log::Info("[ZoltGameManager] no asset manager: the shipped content is ready");
        bundlesReady_ = true;
    }
    SetLoadingStage(LoadingStage::AssetBundleInit);
}

void ZoltGameManagerBase::StepLoadMainScene() {
    // The hook runs first, so jobs it registers with WaitFor are in pendingJobs before the scene
    // load begins.
    JobSetup();
    // Events wait for a successful remote configuration; without one they stay in the queue.
    if (_rcInit == RemoteConfigStatus::Success && !heldEventsFired) FireHeldEvents();
    if (IsOfflineMode) InitOffline();
    InitLevels(true);
    // Must be set before the call below, which refuses to load without it.
    isReadyToLoadNextLevel = true;
    CheckToLoadNextLevel();
    if (IsOfflineMode) {
        if (NetworkInfo* info = NetworkInfo::ExistingInstance()) info->StopRoutine();
    }
    SetLoadingStage(LoadingStage::KochavaInit);
}

void ZoltGameManagerBase::InitLevels(bool first) {
    // Takes effect once, for the first call with `first` true; further calls change nothing.
    if (!first || levelsInitialized_) return;
    levelsInitialized_ = true;
    UpdateScreenSleepTime(screenSleepTime);
}

void ZoltGameManagerBase::CheckToLoadNextLevel() {
    // Several paths call this, and whichever meets the last condition starts the load.
    // isInitCalled comes from Awake, bundlesReady_ from the version check or the asset manager's
    // event.
    if (!isReadyToLoadNextLevel || NeedToUpdateGame || !isInitCalled || !bundlesReady_) return;
    engine::Log::Info("loading the game! AdNetwork Start: " +
                      std::string(adManagerAwake ? "True" : "False"));
    LoadLevel(nextLevelName);
    // Lowered after the load so that a second caller cannot start the same scene again.
    isReadyToLoadNextLevel = false;
}

std::shared_ptr<engine::AsyncOperation> ZoltGameManagerBase::LoadLevel(
    const std::string& sceneName) {
    async = engine::SceneManager::LoadSceneAsync(sceneName);
    // The scene loads but is not entered; StepEnterMainScene allows the activation once the jobs
    // are finished.
    async->allowSceneActivation = false;
    return async;
}

void ZoltGameManagerBase::StepKochavaInit() {
    // Offline the stage moves on at once, yet the routine below still runs. When it reaches
    // LoadGame the stage is no longer KochavaInit, so LoadGame only sets mapLoaded.
    if (IsOfflineMode) SetLoadingStage(LoadingStage::AuthCheck);
    StartupTracking::KochavaStart();
    // Guards against a recheck of this stage starting the routine twice.
    if (kochavaStarted_) return;
    kochavaStarted_ = true;
    attResponded = true;
    StartCoroutine(KochavaRoutine());
}

engine::Routine ZoltGameManagerBase::KochavaRoutine() {
    // No attribution SDK is part of this build: the answer is known at once.
    engine::Log::Info("Init Kochava: 0 : " + std::string(attResponded ? "True" : "False"));
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // Started as a routine of its own, so its half-second wait does not hold up LoadGame.
    StartCoroutine(NotificationsRoutine());
    HasKochavaInit = true;
    LoadGame();
}

engine::Routine ZoltGameManagerBase::NotificationsRoutine() {
    co_await engine::WaitForSeconds{0.5f};
    if (!notificationsManager) {
        engine::Log::Info("NotificationsManager is null");
        co_return;
    }
    // Initialised before the channels are registered, as both calls below use the same manager.
    notificationsManager->Initialize();
    RegisterAndroidNotificationChannel();
    RegisterMissYouNotification();
}

void ZoltGameManagerBase::TakeNotificationsManager() {
    using StandardModules::Notifications::NotificationsManager;
    NotificationsManager* manager = GetComponent<NotificationsManager>();
    notificationsManager = manager;
    if (!manager) return;
    // A callback rather than a copy: values that remote configuration applies later are seen the
    // next time the reminders are planned. Being virtual, NotificationSettings also lets a game
    // supply its own.
    manager->settings = [this] { return NotificationSettings(); };
}

void ZoltGameManagerBase::RegisterAndroidNotificationChannel() {
    using StandardModules::Notifications::GameNotificationChannel;
    // NotificationsRoutine has tested this already, but the method is a hook that a derived
    // manager may call by itself.
    if (!notificationsManager) {
        engine::Log::Info("Not register notification channel because notificationsManager is null");
        return;
    }
    notificationsManager->RegisterChannel(
        {GameNotificationChannel("id", "Car Games Tips", "Game Play Tips"),
         GameNotificationChannel("Energy", "Gas Refilled", "Gas refilled"),
         GameNotificationChannel("Event", "Free Event", "Event read to be played")});
}

void ZoltGameManagerBase::RegisterMissYouNotification() {
    using StandardModules::Notifications::GameNotificationChannel;
    using StandardModules::Notifications::NotificationsManager;
    if (!notificationsManager) {
        engine::Log::Info(
            "Not register miss you notification because notificationsManager is null");
        return;
    }
    notificationsManager->RegisterChannel({GameNotificationChannel(
        NotificationsManager::REMINDER_CHANNEL, NotificationsManager::REMINDER_CHANNEL,
        NotificationsManager::REMINDER_CHANNEL)});
}

StandardModules::Notifications::NotificationsManager::Settings
ZoltGameManagerBase::NotificationSettings() const {
    StandardModules::Notifications::NotificationsManager::Settings values;
    values.tips = tips;
    values.showLunchNotifs = showLunchNotifs;
    values.showEveningNotifs = showEveningNotifs;
    values.showNightNotifs = showNightNotifs;
    values.delayNotificationPrompt = delayNotificationPrompt;
    values.productName = StandardModules::DeviceInfo::DeviceInfo::productName;
    values.androidNotificationIconColor = androidNotificationIconColor;
    values.titleTags = reminderTitleTags;
    return values;
}

void ZoltGameManagerBase::LoadGame() {
    if (mapLoaded) return;
    // Only the KochavaInit stage is moved on from here. An offline start has left it already, and
    // asking for AuthCheck again would be refused with an error.
    if (_currentStage == LoadingStage::KochavaInit) {
        SetLoadingStage(LoadingStage::AuthCheck);
        StartupTracking::KochavaComplete();
    }
    mapLoaded = true;
}

void ZoltGameManagerBase::SignInStage() {
    // The desktop's service is signed in at once; a phone's answers later, and the start-up
    // does not wait for it.
    StandardModules::Social_Platform_Plugin::Scripts::AchievementManager::SignIn();
    SetLoadingStage(LoadingStage::EnterMainScene);
}

void ZoltGameManagerBase::StepEnterMainScene() {
    if (!async) {
        engine::Log::Error(
            "Somehow, we have attempted to enter the main scene while async - the variable "
            "representing the scene load progress - is null. Problem most likely lies in "
            "CheckToLoadNextLevel.");
        return;
    }
    // While activation is held back, a progress of 0.9 counts as loaded: 0.85 looks again next
    // frame, 0.9 goes on to the jobs.
    if (async->progress() < 0.9f) {
        RecheckStage();
        return;
    }
    // Finished jobs stay in the list and are skipped here, and an empty pointer counts as
    // finished. With no jobs at all nothing is waited for.
    const bool waiting = std::any_of(pendingJobs.begin(), pendingJobs.end(),
                                     [](const auto& job) { return job && !job->IsCompleted(); });
    if (waiting) {
        async->allowSceneActivation = false;
        RecheckStage();
        return;
    }
    // Runs before the scene is let go. A callback must not add to onJobsFinished, since that could
    // invalidate this loop, and a job it passes to WaitFor is no longer waited for.
    for (const auto& finished : onJobsFinished)
        if (finished) finished();
    async->allowSceneActivation = true;
    SetLoadingStage(LoadingStage::PostEnterMainScene);
    StartupTracking::EndStartup(IsOfflineMode);
    SetSessionInfo();
}

void ZoltGameManagerBase::StepAdManagerInit() {
    // Ads wait for a settled remote configuration, whether it succeeded or failed; adManagerAwake
    // keeps a recheck from waking them twice.
    if ((_rcInit == RemoteConfigStatus::Success || _rcInit == RemoteConfigStatus::Failed) &&
        !adManagerAwake) {
        adManagerAwake = true;
        if (IsDeviceExcludedFromAds())
            engine::Log::Info("[ZoltGameManager] this device is excluded from ads");
        if (ZoltGameAdManagerBase* ads = ZoltGameAdManagerBase::Current())
            ads->WakeUp({});
        else
            engine::Log::Info("[ZoltGameManager] no ad manager in this program; ads stay off");
    }
}

bool ZoltGameManagerBase::IsDeviceExcludedFromAds() const {
    return StandardModules::DeviceInfo::DeviceInfo::IsCurrentDeviceExcluded(
        deviceExclusionSettings ? &*deviceExclusionSettings : nullptr, anrDetectorConfig,
        CurrentVersion);
}

// ---- interfaces ----

void ZoltGameManagerBase::WaitFor(std::shared_ptr<engine::TaskBase> job) {
    pendingJobs.push_back(std::move(job));
    engine::Log::Warning("Added waiting job");
    // A load already under way is held again. Jobs must come before StepEnterMainScene releases
    // the scene, as the list is not looked at after that.
    if (async) async->allowSceneActivation = false;
}

// Only queues the event; the record is sent when FireHeldEvents runs.
void ZoltGameManagerBase::HoldEvent(PlayerStat record, std::string name) {
    heldEvents.push_back({std::move(record), std::move(name)});
}

void ZoltGameManagerBase::FireHeldEvents() {
    while (!heldEvents.empty()) {
        // Taken out of the queue before it is sent, in the order held. If sending holds a further
        // event, the queue can grow without harm and the loop sends that one too.
        HeldEvent event = std::move(heldEvents.front());
        heldEvents.pop_front();
        event.FireEvent();
    }
    heldEventsFired = true;
}

void ZoltGameManagerBase::UpdateScreenSleepTime(int timeout) {
    // Any other value leaves the current setting alone: 30 is logged and ignored, while the
    // default of -1 keeps the screen on.
    if (timeout != engine::SleepTimeout::NeverSleep &&
        timeout != engine::SleepTimeout::SystemSetting) {
        engine::Log::Info("Not applying screen sleep time " + std::to_string(timeout) +
                          ": only -1 (never sleep) and -2 (system setting) are applied");
        return;
    }
    engine::Screen::sleepTimeout = timeout;
}

// Gives the fallback when there is no localisation manager, when localisation is not supported, or
// when the tag has no text. The fallback must not be null, since it becomes a std::string.
std::string ZoltGameManagerBase::Localized(const char* tag, const char* fallback) const {
    using Localization::LocalizationManager;
    const LocalizationManager* l = LocalizationManager::ExistingInstance();
    if (!l || !l->isLocalizationSupported) return fallback;
    return l->GetTextWithTag(tag).value_or(fallback);
}

double ZoltGameManagerBase::VersionNumber() const {
    // "2.4" gives 2.4, while "2.4.1" is no decimal number and gives 0, which StepRemoteConfig then
    // compares with the stored version.
    return StoreLinks::ParseVersion(CurrentVersion).value_or(0);
}

// ---- life cycle ----

void ZoltGameManagerBase::Awake() {
    // Comes first because the hooks set by ConnectAnalytics find the manager through Current().
    Running() = this;
    StandardModules::Social_Platform_Plugin::Scripts::AchievementManager::Bind(this, &Achievements);
    ConnectAnalytics(true);
    StandardModules::DeviceInfo::DeviceInfo::StartLightweightANRDetector(
        platform::DeviceInfo::Current().ApplicationVersion(), anrDetectorConfig);
    StartupTracking::BeginStartup();
    AnrWarningThreshold =
        ZoltPrefs::GetFloat(FrameworkPrefKeys::AnrWarningThreshold, AnrWarningThreshold);
    StartServices();
    if (!GetNode()->GetComponent<DDOL>())
        engine::Log::Error(GetNode()->name + " has no DDOL component");
    if (GetNode()->name.find("Singleton") != std::string::npos)
        engine::Log::Warning(GetNode()->name + " was created on demand, not by the loading scene");
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (scene && scene->Name().find("preload") == std::string::npos)
        engine::Log::Warning("The application manager started in " + scene->Name() +
                             ", not in the loading scene");
    CurrentVersion = platform::DeviceInfo::Current().ApplicationVersion();
    LoadDeviceExclusionSettings();
    engine::Application::targetFrameRate = 60;
    mapLoaded = false;
    advancingDays = SetAdvanceDays;
    TakeNotificationsManager();
    // Set last: CheckToLoadNextLevel takes it as the sign that everything above is ready.
    isInitCalled = true;
}

void ZoltGameManagerBase::LoadDeviceExclusionSettings() {
    // The record is optional, so its absence passes silently; only a record that is there but
    // cannot be read is worth a warning. In both cases IsDeviceExcludedFromAds passes a null
    // pointer.
    if (!engine::Resources::Exists(kDeviceExclusionResource)) return;
    const std::optional<std::string> text = engine::Resources::LoadText(kDeviceExclusionResource);
    if (!text) {
        engine::Log::Warning(std::string("[ZoltGameManager] could not read ") +
                             kDeviceExclusionResource + "; no device is excluded by its rules");
        return;
    }
    deviceExclusionSettings = DeviceExclusionInfo::FromJson(*text, kDeviceExclusionResource);
}

void ZoltGameManagerBase::StartServices() {
    using StandardModules::DeviceInfo::NetworkSettings;
    MainThreadDispatcher::Instance();
    NetworkInfo* info = NetworkInfo::Instance();
    if (info) {
        // The settings and the ping limit are in place before the routine starts, so its first
        // check already uses them.
        info->settings = NetworkSettings::Current();
        info->acceptablePing = acceptablePing;
        info->StartRoutine();
    }
}

void ZoltGameManagerBase::Start() {
    if (!notificationsManager) TakeNotificationsManager();  // added after the manager woke
    // Without the resource the field keeps its value; a resource that cannot be read makes it
    // empty.
    if (engine::Resources::Exists(kAssetBundlesResource))
        RemoteAssetBundles = engine::Resources::LoadText(kAssetBundlesResource).value_or("");
    ShowTipAndVersion();
    rateReminder = std::make_unique<RateReminder>();
    _rcInit = RemoteConfigStatus::Pending;
    engine::Application::Current().GetBackend().Audio().SetMasterVolume(
        ZoltPrefs::GetFloat(FrameworkPrefKeys::SoundVolume, FrameworkPrefKeys::SoundVolumeDefault));
    onJobsFinished.push_back([] {});  // the push-messaging set-up, none in this build
    RequestConsentInfo();
    sceneChanged_ = engine::SceneManager::activeSceneChanged().Subscribe(
        [this](engine::Scene* previous, engine::Scene* next) { OnSceneChange(previous, next); });
}

void ZoltGameManagerBase::ShowTipAndVersion() {
    if (engine::Text* tip = TipText.Get(); tip && !tips.empty()) {
        // A generator of its own: the tip must not move the game's seeded random choices.
        std::mt19937_64 random(engine::Random::Seed() ^ 0x7469707355ULL);
        // Both bounds are included, so five tips give 0 to 4. The test for an empty list above is
        // needed, as size() - 1 would wrap round to a huge number.
        std::uniform_int_distribution<std::size_t> pick(0, tips.size() - 1);
        const std::string& tag = tips[pick(random)];
        // The tip follows the language like every label: its text component looks it up.
        if (auto* localized = tip->GetNode()->GetComponent<Localization::LocalizedText>())
            localized->SetTxtTag(tag);
        else
            tip->text = Localized(tag.c_str(), tag.c_str());
    }
    if (engine::Text* version = VersionText.Get()) version->text = "v" + CurrentVersion;
}

void ZoltGameManagerBase::OnApplicationPause(bool paused) {
    if (paused) {
        // Saved at once, since a mobile system may end an application in the background without
        // calling it again.
        ZoltPrefs::Save();
        if (notificationsManager) notificationsManager->OnBackground();
        return;
    }
    // Back in front: what the reminders put on the screen meanwhile has been seen.
    if (notificationsManager) {
        notificationsManager->OnForeground();
        notificationsManager->DismissAllNotifications();
    }
}

void ZoltGameManagerBase::OnApplicationFocus(bool focused) {
    StartupTracking::OnFocusChanged(focused);
}

// Sets or clears the static hooks through which the analytics code asks for the manager's state.
// They look up Current() on each call instead of capturing a manager, so none of them keeps a
// pointer to one that is gone.
void ZoltGameManagerBase::ConnectAnalytics(bool connect) {
    if (!connect) {
        PlayerStat::RemoteConfigInfo = nullptr;
        PlayerStat::OfflineMode = nullptr;
        PlayerStat::RemoteConfigSucceeded = nullptr;
        PlayerStat::Monitoring = nullptr;
        PlayerStat::CurrentFrameRate = nullptr;
        StartupTracking::ReportEnvironment = nullptr;
        return;
    }
    PlayerStat::CurrentFrameRate = []() -> std::optional<float> {
        const float rate = StandardModules::Scripts::FrameRateController::CurrentFrameRate();
        // A rate that is not a number means there is no measurement; it becomes an empty value so
        // that no NaN reaches a record.
        return std::isnan(rate) ? std::nullopt : std::optional<float>(rate);
    };
    PlayerStat::RemoteConfigInfo = []() -> std::optional<std::string> {
        const ZoltGameManagerBase* m = Current();
        return m ? std::optional<std::string>(m->rConfigInfo) : std::nullopt;
    };
    PlayerStat::OfflineMode = [] {
        const ZoltGameManagerBase* m = Current();
        return m && m->IsOfflineMode;
    };
    PlayerStat::RemoteConfigSucceeded = [] {
        const ZoltGameManagerBase* m = Current();
        return m && m->_rcInit == RemoteConfigStatus::Success;
    };
    PlayerStat::Monitoring = [] {
        const ZoltGameManagerBase* m = Current();
        return m ? MonitoringRule{m->LogEventsToMonitoring, m->EventSendProbability}
                 : MonitoringRule{};
    };
    StartupTracking::ReportEnvironment = [] {
        StartupTracking::Environment env;
        env.coldStart = StandardModules::DeviceInfo::DeviceInfo::IsColdStart();
        env.ipv4 = NetworkInfo::IPv4Success();
        env.ipv6 = NetworkInfo::IPv6Success();
        env.networkType = static_cast<int>(NetworkInfo::GetNetworkType());
        // Without a running network service the error code and time keep the defaults of
        // Environment.
        if (NetworkInfo* info = NetworkInfo::ExistingInstance()) {
            env.networkErrorCode = info->GetErrorCode();
            // Cut down to whole seconds before formatting: 12:00:07.9 becomes 12:00:07.
            env.networkUtc =
                InvariantDate::Format(std::chrono::floor<std::chrono::seconds>(info->GetUtcTime()));
        }
        return env;
    };
}

void ZoltGameManagerBase::OnDestroy() {
    // If a newer manager has woken since, Running() points to that one. The shared hooks and the
    // watchdog are then in its use and must be left alone.
    if (Running() == this) {
        Running() = nullptr;
        StandardModules::Social_Platform_Plugin::Scripts::AchievementManager::Unbind(this);
        ConnectAnalytics(false);
        // The watchdog watches the manager's frames; without it there is no heartbeat.
        platform::ANRDetector::Shutdown();
    }
    if (notificationsManager) notificationsManager->Dispose();
    engine::Log::Info("Destroying ZoltGameManager");
}

}  // namespace StandardModule
