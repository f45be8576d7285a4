#pragma once
// The application manager: the one long-lived component that brings the
// application up. It lives in the loading scene "_preload", survives every
// later scene, and walks the fifteen loading stages (services, remote
// configuration, connectivity, consent, version check, content, attribution,
// the main scene, ads). A stage either completes at once or waits for an
// answer; the stage is examined only in frames after a stage change or a
// recheck. While this runs the loading screen shows a progress bar, a tip
// and the version. A game derives its own manager from ZoltGameManager<T>
// (the generic part lives here) and overrides the virtual hooks.
//
// Time-outs are on the engine clock. A fetch, though, runs on a worker in
// wall time, and a stepped clock may run ahead of it: so before giving up on
// a fetch still in flight, the manager also waits out the same limit in wall
// time since the fetch began. Whether a slow server makes the start go on
// with defaults then depends on the server alone, never on how fast frames
// were stepped. (The program's headless runs also keep their frames to real
// time until the main scene, for the connectivity checks' sake.)

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "achievements/ZoltAchievement.h"
#include "analytics/PlayerStat.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "framework/ZoltGameManagerClock.h"
#include "notifications/NotificationsManager.h"
#include "platform/ConsentInformation.h"
#include "platform/RemoteConfigService.h"
#include "services/ANRDetectorConfig.h"
#include "services/DeviceExclusionInfo.h"
#include "startup/Experiments.h"
#include "startup/LoadingStage.h"
#include "startup/RateReminder.h"

namespace StandardModule {

class ZoltGameManagerBase : public engine::Component, public ZoltGameManagerClock {
public:
    struct HeldEvent {
        PlayerStat eventObject{false};
        std::string eventName;
        void FireEvent() { eventObject.SendEvent(eventName); }
    };
    struct RemoteConfigPopup {
        bool isActive = false;
        std::string title, text;
    };
    using AnrDetectorConfig = StandardModules::DeviceInfo::ANRDetectorConfig;
    using Defaults = std::map<std::string, platform::DefaultValue>;

    static constexpr const char* PreloadScene = "_preload";
    /// The shipped content catalogue, the default of "RemoteAssetBundles".
    static constexpr const char* kAssetBundlesResource = "data/AssetBundles.json";
    /// The device-exclusion settings of the content (optional).
    static constexpr const char* kDeviceExclusionResource = "data/DeviceExclusionInfo.json";
    /// Offline, remote configuration gives up after this long on a new version.
    static constexpr double kNewVersionRemoteConfigTimeoutMs = 5000;
    /// With a network interface but no verified internet, connectivity is awaited this long.
    static constexpr double kConnectionWaitMs = 5000;

    // Scene values.
    bool allowOfflineMode = true;
    std::string nextLevelName;
    /// Localisation tags of the loading tips (a tag without a text shows as it is).
    std::vector<std::string> tips;
    engine::Handle<engine::Text> TipText, VersionText, LoadingText;
    engine::Handle<engine::Node> ProgressBarBackground, ProgressBarPercent;
    float AnrWarningThreshold = 1;
    int SetAdvanceDays = 0;
    int acceptablePing = 1000;
    int remoteConfigTimeoutMs = 250;
    /// Whether ad revenue is forwarded to the install-attribution service.
    bool sendAdRevenueEventToKochava = true;

    // Start-up state.
    LoadingStage _currentStage = LoadingStage::GameManagerInit;
    std::array<bool, kLoadingStageCount> stageComplete{};
    bool LoadingStageUpdated = true;
    RemoteConfigStatus _rcInit = RemoteConfigStatus::NotInit;
    std::optional<Defaults> defaults;
    /// Engine milliseconds when remote configuration began.
    double remoteConfigStart = 0;
    bool canActivateFetchedConfig = true;
    bool IsOfflineMode = false;
    double pingStartTime = -1;
    bool connectionPopupShowing = false;
    bool AdsReinitialized = false;
    std::string CurrentVersion;
    bool NeedToUpdateGame = false;
    bool askedToUpdate = false;
    bool isReadyToLoadNextLevel = false;
    bool isInitCalled = false;
    bool mapLoaded = false;
    bool HasKochavaInit = false;
    bool attResponded = false;
    bool adManagerAwake = false;
    bool heldEventsFired = false;
    bool isRemoteCofigVariablesSet = false;
    std::shared_ptr<engine::AsyncOperation> async;
    std::vector<std::shared_ptr<engine::TaskBase>> pendingJobs;
    std::vector<std::function<void()>> onJobsFinished;
    std::deque<HeldEvent> heldEvents;
    std::unique_ptr<RateReminder> rateReminder;
    std::string rConfigInfo;
    /// The notification component on this object, taken when the manager wakes.
    engine::Handle<StandardModules::Notifications::NotificationsManager> notificationsManager;
    /// The permission prompt waits for the game to ask (never on the desktop, which has none).
    bool delayNotificationPrompt = false;
    std::optional<engine::Color> androidNotificationIconColor;
    /// The reminders' title tags by kind (see NotificationsManager::Settings); none: the
    /// product name.
    std::map<std::string, std::string> reminderTitleTags;

    // Remotely configured values (the framework's keys), at their defaults until applied.
    std::string prodUrl, stageUrl, stagingVersion, gameRatingLink, updateGameLink;
    double forceUpdateVersion = 0;
    int ShowRateDialog = 0, hideRewarded = 0, TimeBetweenInterstitials = 14, showAtt = 1,
        adNetwork = 0, screenSleepTime = -1, MaxAdRefetchDelay = 4, XDaysAdStart = 1,
        XGamesAdStart = 3;
    bool showLunchNotifs = false, showNightNotifs = false, showEveningNotifs = false,
         CheckRatingVersion = false, LogEventsToMonitoring = true, CloudSaveSourceOfTruth = false,
         ForceConnCheckSuccess = false, UseZoltAds = false, NetInfoDisableWebcheck = false,
         DelayAdsForNonOrganics = false, ConsentFormRequired = false;
    float PingCooldown = 2;
    std::string experimentMapping, RemotePopup,
        EventSendProbabilityJson = "{\"example_event\": 0.1, \"default_is_1\": 1}",
        UMPDebugModeDeviceIdentifiers = "[\"9C3A7F1D2B5E4A608C1F0D3E2A4B6C7D\"]",
        AdditionalExcludedDevices, RemoteAssetBundles,
        ANRDetectorConfig = AnrDetectorConfig::DEFAULT_JSON;
    RemoteConfigPopup remotePopup;
    /// The game's achievements; the achievement manager checks them while this manager runs.
    std::vector<StandardModules::Social_Platform_Plugin::Scripts::ZoltAchievement> Achievements;
    /// The watchdog's settings: the defaults until remote configuration is applied.
    AnrDetectorConfig anrDetectorConfig;
    /// Read from the content at start; none when the content has no such record.
    std::optional<DeviceExclusionInfo> deviceExclusionSettings;
    std::map<std::string, float> EventSendProbability;
    // Registered and read for the maker's other games; nothing here uses them.
    int showAdsLevel = 10, bannerRefreshRate = 30, levelRewardMean = 4, timeBetweenRewarded = 0,
        minRewardedVidCoins = 10, defaultRight = 1, DelayAdSdkInit = 1, cameraTest = 1,
        RatingTestEnabled = 0, QualitySettings = 3, DifficultyTest = -1, OnlineDisabled = 0,
        OnlineRoomSize = 16, OnlineLobbyZoneLocked = -1, OnlinePropsEnabled = 1,
        leaderboardBotMaxTrophyToMimic = 4000, leaderboardBotMaxTrophyLoadoutToUse = 4000,
        LowCurrencyAmount = 27500, FireChurn = 0, churnTest = 0;
    std::string showNoAds = "false", DisabledPlayerStaticInfoIDs = "[]",
                leaderboardBotNames = "[\"Quill\",\"Marlow\",\"Tansy\"]";
    bool AlwaysAllowAds = false, AdditionalTrophiesForWinStreak = true,
         OnlyFaceUserCassettes = false, UseStorageForSaves = false, ShowRecommendedDecks = false,
         UsePinchTapes = true, UseUpgradeRoad = false, AllowDailySpin = false;
    float leaderboardBotTrophyMultiplier = 0.92f, chestRareDiscoveryChance = 0.2f;

    /// The wall clock the fetch's time-out is also measured on (tests replace it).
    static inline std::function<std::chrono::steady_clock::time_point()> WallNow = [] {
        return std::chrono::steady_clock::now();
    };

    // Experiments of this run (static, as every record reads them).
    static inline Experiments::Values experimentValues = Experiments::InitialValues();
    static inline std::map<std::string, std::string> experimentKeys;

    void Reflect(engine::FieldVisitor& v) override;

    // Interfaces.
    LoadingStage GetLoadingStage() const { return _currentStage; }
    /// The stage setter: refuses the current stage silently and a completed one with an error.
    void SetLoadingStage(LoadingStage stage);
    void RecheckStage() { LoadingStageUpdated = true; }
    void WaitFor(std::shared_ptr<engine::TaskBase> job);
    void HoldEvent(PlayerStat record, std::string name);
    void FireHeldEvents();
    std::shared_ptr<engine::AsyncOperation> LoadLevel(const std::string& sceneName);
    void UpdateScreenSleepTime(int timeout);
    std::shared_ptr<engine::AsyncOperation> GetAsync() const { return async; }
    RemoteConfigStatus remoteConfigInitialized() const { return _rcInit; }
    int GetExperimentValue(const std::string& name, int defaultValue) const;
    /// Which of the maker's own ads run: 0 unless "UseZoltAds", else the experiment's value.
    int GetZoltAdsABC() const { return UseZoltAds ? GetExperimentValue("useZoltAdsAB", -1) : 0; }
    /// Whether this device gets no ads (the exclusion settings, or too many freezes in this
    /// version). Asked before any advertising starts; logs its answer.
    bool IsDeviceExcludedFromAds() const;
    void RemoteConfigSuccess(bool flagVersionRan);
    void CheckAndSetConfigVariables(bool fromActivate);
    /// The progress bar's width now (0 until the main scene load starts).
    float ProgressBarWidth() const;

    // Consent, forced update, store links, rating, privacy.
    std::string GetStoreName() const;
    virtual std::string GetGameRatingLink();
    virtual std::string GetUpdateGameLink();
    static bool CheckIfNewVersionAvailable(const std::string& currentVersion,
                                           double minimumVersion);
    void CheckForForceUpdateLatestGameVersion();
    /// Without a parent: the store's review; with one: the game's rating panel under it.
    virtual void ShowRatePopup(engine::Node* parent);
    void OpenPrivacy(const std::string& url = {});
    void ShowDefaultPrivacyPolicy(const std::string& url = {});
    /// The consent routine's answer arrived (main thread).
    void OnConsentInfoUpdated(std::optional<platform::FormError> error);

    /// The asset manager gave up on the manifest, a bundle or the catalogue. It carries on
    /// by itself with what is cached or shipped; this only hears of it.
    virtual void AssetFetchFailed() {}

    /// The manager, if one is running.
    static ZoltGameManagerBase* Current();

protected:
    // Engine hooks.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

    // The manager's virtual operations (a game overrides what it needs).
    virtual void JobSetup() {}
    virtual void SetSessionInfo() {}
    /// Registers the framework's notification channels (tips, energy, events).
    virtual void RegisterAndroidNotificationChannel();
    /// Registers the reminder channel the "miss you" reminders are posted on.
    virtual void RegisterMissYouNotification();
    /// What the notifications manager reads when it plans reminders.
    virtual StandardModules::Notifications::NotificationsManager::Settings NotificationSettings()
        const;
    virtual void OnSceneChange(engine::Scene* /*previous*/, engine::Scene* /*next*/) {}
    virtual void InitGame() {}
    virtual Defaults SetUpFirebaseRemoteConfigDefaultValues();
    virtual void FetchConfigComplete();
    virtual void InitOffline() {}
    virtual void OnExperimentsLoaded() {}
    virtual void OnExperimentUpdate(const std::string& /*name*/, int /*value*/) {}
    virtual void SetConfigVariables();
    virtual void InitLevels(bool first);
    virtual void LoadGame();
    virtual void CheckToLoadNextLevel();
    virtual bool CheckForConnectionIssues();
    virtual void DisplayWifiErrorMessage(int code);
    virtual void QuitGame() {}
    virtual void SignInStage();
    virtual bool ShowGameRatingPanel(engine::Node* /*parent*/) { return false; }

    /// Reads the remote value of `key` (main thread; after the service has values).
    platform::ConfigValue Remote(const std::string& key) const;

private:
    struct RemoteField;
    std::vector<RemoteField> RemoteFields();
    void StageStep();
    void StepRemoteConfig();
    void StepConnectionCheck();
    void StepVersionCheck();
    void StepLoadMainScene();
    void StepKochavaInit();
    void StepEnterMainScene();
    void StepAdManagerInit();
    void UpdateProgressBar();
    void ShowTipAndVersion();
    void StartServices();
    /// Lets the analytics records read what this manager knows (they sit below it).
    static void ConnectAnalytics(bool connect);
    void CheckServiceDependencies();
    bool InternetReachable() const;
    bool HasNetworkInterface() const;
    /// Engine milliseconds since start-up.
    static double EngineMs();
    bool RemoteConfigTimedOut(double limitMs);
    engine::Routine FetchFirebaseConfig(bool newVersion);
    engine::Routine AwaitTask(std::shared_ptr<engine::TaskBase> task);
    bool VerifyTask(const engine::TaskBase& task, const std::string& taskName);
    void ActivateConfigComplete(const engine::Task<bool>& task);
    void ConfigureExperiments();
    void ParseEventSendProbability();
    void ParseAnrDetectorConfig();
    void AppendExcludedDevices();
    void LoadDeviceExclusionSettings();
    std::string Localized(const char* tag, const char* fallback) const;
    void RequestConsentInfo();
    engine::Routine ConsentRoutine(std::optional<platform::FormError> error);
    void OnConsentFormDismissed(std::optional<platform::FormError> error);
    engine::Routine KochavaRoutine();
    engine::Routine NotificationsRoutine();
    void TakeNotificationsManager();
    double VersionNumber() const;

    std::shared_ptr<engine::TaskBase> fetchInFlight_;
    std::chrono::steady_clock::time_point remoteConfigWallStart_{};
    bool kochavaStarted_ = false;
    bool bundlesReady_ = false;
    bool seenNonPreload_ = false;
    bool levelsInitialized_ = false;
    engine::Event<engine::Scene*, engine::Scene*>::Subscription sceneChanged_;
    engine::Event<>::Subscription bundlesLoaded_;
};

}  // namespace StandardModule
