// The application manager's remote configuration: the defaults of every key,
// the fetch routine, and the once-per-run copy of the active values into the
// manager's fields, with the experiment table and the event sampling map.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "analytics/StartupTracking.h"
#include "analytics/ZoltNetworkUtils.h"
#include "engine/core/Log.h"
#include "engine/core/StackTrace.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/MainThreadDispatcher.h"
#include "persistence/FrameworkPrefKeys.h"
#include "persistence/ZoltPrefs.h"
#include "services/DeviceInfo.h"
#include "services/RemoteValues.h"
#include "startup/StoreLinks.h"
#include "startup/ZoltGameManagerBase.h"

namespace StandardModule {

/// One remotely configured field: its key, where it lives and how it is read.
struct ZoltGameManagerBase::RemoteField {
    // The kind decides both the type the field pointer is cast to and the getter used on the
    // remote value. FloatReadAsInt is a float field whose remote value is read as a whole number.
    enum class Kind { Int, Double, Float, FloatReadAsInt, Bool, String };
    const char* key;
    Kind kind;
    // Points into the manager without owning anything, so a row must not outlive the manager it
    // was built from.
    void* field;

    // Reports what the field holds at the moment of the call. It is a true default only until Read
    // has overwritten the field.
    platform::DefaultValue Default() const {
        switch (kind) {
            case Kind::Int:
                return static_cast<long long>(*static_cast<int*>(field));
            case Kind::Double:
                return *static_cast<double*>(field);
            case Kind::Float:
            case Kind::FloatReadAsInt:
                // Both float kinds hand out the same double; they differ only in Read.
                return static_cast<double>(*static_cast<float*>(field));
            case Kind::Bool:
                return *static_cast<bool*>(field);
            case Kind::String:
                return *static_cast<std::string*>(field);
        }
        // Each listed kind returns above, so this line only serves a value outside the
        // enumeration.
        return false;
    }
    // Overwrites the field with whatever the value object answers. There is no test here for a key
    // without a value, so the field's earlier content is not kept in that case.
    void Read(const platform::ConfigValue& value) const {
        switch (kind) {
            // The remote number is narrowed to int and has to fit its range. With a 32-bit int,
            // 2147483648 would arrive as -2147483648.
            case Kind::Int:
                *static_cast<int*>(field) = static_cast<int>(value.LongValue());
                break;
            case Kind::Double:
                *static_cast<double*>(field) = value.DoubleValue();
                break;
            case Kind::Float:
                *static_cast<float*>(field) = static_cast<float>(value.DoubleValue());
                break;
            // Goes through the whole-number getter first, so a remote 5 is stored as 5.0.
            case Kind::FloatReadAsInt:
                *static_cast<float*>(field) = static_cast<float>(value.LongValue());
                break;
            case Kind::Bool:
                *static_cast<bool*>(field) = value.BooleanValue();
                break;
            case Kind::String:
                *static_cast<std::string*>(field) = value.StringValue();
                break;
        }
    }
};

// The single table behind both directions: the defaults are taken from these fields and the remote
// values are written back into them, so a new row covers both. It is rebuilt on each call with the
// addresses of this manager's members.
std::vector<ZoltGameManagerBase::RemoteField> ZoltGameManagerBase::RemoteFields() {
    using K = RemoteField::Kind;
    // The kind in a row must match the declared type of its field, because the pointer loses the
    // type and the compiler cannot check the cast. The key need not match the field name:
    // "gameLink" fills gameRatingLink.
    return {
        {"prod_url", K::String, &prodUrl},
        {"stage_url", K::String, &stageUrl},
        {"forceUpdateVersion", K::Double, &forceUpdateVersion},
        {"stagingVersion", K::String, &stagingVersion},
        {"gameLink", K::String, &gameRatingLink},
        {"showRateDialog", K::Int, &ShowRateDialog},
        {"hideRewarded", K::Int, &hideRewarded},
        {"timeBetweenInterstitials", K::Int, &TimeBetweenInterstitials},
        {"showAtt", K::Int, &showAtt},
        {"adNetwork", K::Int, &adNetwork},
        {"screenSleepTime", K::Int, &screenSleepTime},
        {"showLunchNotifs", K::Bool, &showLunchNotifs},
        {"showNightNotifs", K::Bool, &showNightNotifs},
        {"showEveningNotifs", K::Bool, &showEveningNotifs},
        {"CheckRatingVersion", K::Bool, &CheckRatingVersion},
        {"experimentMapping", K::String, &experimentMapping},
        {"RemotePopup", K::String, &RemotePopup},
        {"MaxAdRefetchDelay", K::Int, &MaxAdRefetchDelay},
        {"LogEventsToMonitoring", K::Bool, &LogEventsToMonitoring},
        {"EventSendProbabilityJson", K::String, &EventSendProbabilityJson},
        {"CloudSaveSourceOfTruth", K::Bool, &CloudSaveSourceOfTruth},
        {"ForceConnCheckSuccess", K::Bool, &ForceConnCheckSuccess},
        {"UseZoltAds", K::Bool, &UseZoltAds},
        {"PingCooldown", K::FloatReadAsInt, &PingCooldown},
        {"UMPDebugModeDeviceIdentifiers", K::String, &UMPDebugModeDeviceIdentifiers},
        {"AdditionalExcludedDevices", K::String, &AdditionalExcludedDevices},
        {"RemoteAssetBundles", K::String, &RemoteAssetBundles},
        {"NetInfoDisableWebcheck", K::Bool, &NetInfoDisableWebcheck},
        {"ANRDetectorConfig", K::String, &ANRDetectorConfig},
        {"XDaysAdStart", K::Int, &XDaysAdStart},
        {"XGamesAdStart", K::Int, &XGamesAdStart},
        {"DelayAdsForNonOrganics", K::Bool, &DelayAdsForNonOrganics},
        {"ConsentFormRequired", K::Bool, &ConsentFormRequired},
        {"showAdsLevel", K::Int, &showAdsLevel},
        {"bannerRefreshRate", K::Int, &bannerRefreshRate},
        {"levelRewardMean", K::Int, &levelRewardMean},
        {"timeBetweenRewarded", K::Int, &timeBetweenRewarded},
        {"minRewardedVidCoins", K::Int, &minRewardedVidCoins},
        {"defaultRight", K::Int, &defaultRight},
        {"showNoAds", K::String, &showNoAds},
        {"AlwaysAllowAds", K::Bool, &AlwaysAllowAds},
        {"DelayAdSdkInit", K::Int, &DelayAdSdkInit},
        {"cameraTest", K::Int, &cameraTest},
        {"RatingTestEnabled", K::Int, &RatingTestEnabled},
        {"QualitySettings", K::Int, &QualitySettings},
        {"DifficultyTest", K::Int, &DifficultyTest},
        {"OnlineDisabled", K::Int, &OnlineDisabled},
        {"OnlineRoomSize", K::Int, &OnlineRoomSize},
        {"OnlineLobbyZoneLocked", K::Int, &OnlineLobbyZoneLocked},
        {"OnlinePropsEnabled", K::Int, &OnlinePropsEnabled},
        {"DisabledPlayerStaticInfoIDs", K::String, &DisabledPlayerStaticInfoIDs},
        {"AdditionalTrophiesForWinStreak", K::Bool, &AdditionalTrophiesForWinStreak},
        {"leaderboardBotNames", K::String, &leaderboardBotNames},
        {"leaderboardBotMaxTrophyToMimic", K::Int, &leaderboardBotMaxTrophyToMimic},
        {"leaderboardBotTrophyMultiplier", K::Float, &leaderboardBotTrophyMultiplier},
        {"leaderboardBotMaxTrophyLoadoutToUse", K::Int, &leaderboardBotMaxTrophyLoadoutToUse},
        {"OnlyFaceUserCassettes", K::Bool, &OnlyFaceUserCassettes},
        {"UseStorageForSaves", K::Bool, &UseStorageForSaves},
        {"ShowRecommendedDecks", K::Bool, &ShowRecommendedDecks},
        {"UsePinchTapes", K::Bool, &UsePinchTapes},
        {"chestRareDiscoveryChance", K::Float, &chestRareDiscoveryChance},
        {"LowCurrencyAmount", K::Int, &LowCurrencyAmount},
        {"FireChurn", K::Int, &FireChurn},
        {"churnTest", K::Int, &churnTest},
        {"UseUpgradeRoad", K::Bool, &UseUpgradeRoad},
        {"AllowDailySpin", K::Bool, &AllowDailySpin},
    };
}

// Takes a snapshot of the fields as the defaults. It has to run before SetConfigVariables, which
// overwrites the same fields with remote values.
ZoltGameManagerBase::Defaults ZoltGameManagerBase::SetUpFirebaseRemoteConfigDefaultValues() {
    // Filled in before the table is read, so that the default for "gameLink" is the link built for
    // this store and not an empty text.
    if (gameRatingLink.empty()) gameRatingLink = GetGameRatingLink();
    Defaults out;
    for (const RemoteField& f : RemoteFields()) out[f.key] = f.Default();
    return out;
}

// Without a service the answer is a default-constructed value, so callers need no null check of
// their own.
platform::ConfigValue ZoltGameManagerBase::Remote(const std::string& key) const {
    const auto service = platform::RemoteConfigService::Current();
    return service ? service->GetValue(key) : platform::ConfigValue{};
}

// Copies the active remote values into the fields, then checks and unpacks those that need more
// than a copy. The steps after the loop work on the new values, so they cannot be moved above it.
void ZoltGameManagerBase::SetConfigVariables() {
    // Saved first because the loop overwrites gameRatingLink, and the check below may have to put
    // the old link back.
    const std::string defaultLink = gameRatingLink;
    for (const RemoteField& f : RemoteFields()) f.Read(Remote(f.key));
    if (!StoreLinks::IsWebLink(gameRatingLink)) {
        engine::Log::Warning("[ZoltGameManager] ignoring remote \"gameLink\" \"" + gameRatingLink +
                             "\": only http and https links are opened");
        gameRatingLink = defaultLink;
    }
    // An empty text leaves remotePopup as it was, and so does text that is not an object. In an
    // object, absent members count as inactive or empty: {"title":"Hi"} gives an inactive popup
    // with a title and no text.
    if (!RemotePopup.empty()) {
        const nlohmann::json popup = nlohmann::json::parse(RemotePopup, nullptr, false);
        if (popup.is_object()) {
            remotePopup.isActive = popup.value("isActive", false);
            remotePopup.title = popup.value("title", "");
            remotePopup.text = popup.value("text", "");
        } else {
            engine::Log::Warning("[ZoltGameManager] RemotePopup is not a JSON object: " +
                                 RemotePopup);
        }
    }
    // RequestConsentInfo reads this preference ahead of the member. Storing the list lets a later
    // run use it before its own fetch is done.
    engine::PlayerPrefs::SetString(FrameworkPrefKeys::UMPDebugModeDeviceIdentifiers,
                                   UMPDebugModeDeviceIdentifiers);
    engine::Log::Info("Got UMPDebugModeDeviceIdentifiers: " + UMPDebugModeDeviceIdentifiers +
                      " from Firebase");
    // Only unpacks the settings into anrDetectorConfig; RemoteConfigSuccess hands them to the
    // detector.
    ParseAnrDetectorConfig();
    AppendExcludedDevices();
    // The device services read their two values through the remote-values door.
    auto values = std::make_shared<StandardModules::DeviceInfo::DefaultRemoteValues>();
    values->Set("PingCooldown", static_cast<double>(PingCooldown));
    values->Set("NetInfoDisableWebcheck", NetInfoDisableWebcheck);
    // Made current only after both values are in, so a reader does not meet a half-filled object.
    StandardModules::DeviceInfo::RemoteValues::SetCurrent(values);
}

void ZoltGameManagerBase::ParseAnrDetectorConfig() {
    // Reset first, so that each early return below leaves the defaults and not the settings of an
    // earlier call.
    anrDetectorConfig = {};
    if (ANRDetectorConfig.empty()) return;
    const nlohmann::json config = nlohmann::json::parse(ANRDetectorConfig, nullptr, false);
    if (!config.is_object()) {
        engine::Log::Warning("[ZoltGameManager] ANRDetectorConfig is not a JSON object: " +
                             ANRDetectorConfig);
        return;
    }
    // Reading a member throws if it is present with the wrong type, for example a text for
    // anrThresholdMs. The count may already be assigned by then, so the handler resets the whole
    // structure rather than keep a mix.
    try {
        // These fallbacks apply to members absent from a valid object: {"anrThresholdMs":5000}
        // gives 2, 5000 and true. With no object at all, the structure's own defaults stay in
        // force.
        anrDetectorConfig.anrCountUntilAdBlock = config.value("anrCountUntilAdBlock", 2);
        anrDetectorConfig.anrThresholdMs = config.value("anrThresholdMs", 3500);
        anrDetectorConfig.closeAppBeforeGoogleANR = config.value("closeAppBeforeGoogleANR", true);
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Warning(std::string("[ZoltGameManager] ANRDetectorConfig: ") + e.what());
        anrDetectorConfig = {};
    }
}

void ZoltGameManagerBase::AppendExcludedDevices() {
    // Both the settings object and the list are optional; if either is missing, nothing is added.
    if (deviceExclusionSettings && !AdditionalExcludedDevices.empty())
        deviceExclusionSettings->AppendDevices(AdditionalExcludedDevices);
}

// ---- the fetch routine ----

engine::Routine ZoltGameManagerBase::AwaitTask(std::shared_ptr<engine::TaskBase> task) {
    // Marks the task as running for as long as the wait lasts. The wait ends on any completion,
    // cancelled and faulted included, so callers pass the task to VerifyTask next.
    fetchInFlight_ = task;
    // The predicate holds a plain pointer: the task is kept alive by this routine.
    co_await engine::WaitUntil{[t = task.get()] { return t->IsCompleted(); }};
    fetchInFlight_.reset();
}

// Sorts a completed task into cancelled, faulted or successful. Only success returns true; the
// other two set the status and release the stage here, so a caller has nothing left to do but end
// its routine.
bool ZoltGameManagerBase::VerifyTask(const engine::TaskBase& task, const std::string& taskName) {
    if (task.IsCanceled()) {
        engine::Log::Warning(taskName + " task was canceled. Setting status to Failed.");
    } else if (task.IsFaulted()) {
        // Stays as it is when the task failed with something not derived from std::exception,
        // which the second handler swallows.
        std::string what = "unknown error";
        try {
            std::rethrow_exception(task.Exception());
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        engine::Log::Error(taskName +
                           " task encountered some error. Setting status to Failed. Full stack "
                           "trace follows:\n" +
                           what);
    } else {
        engine::Log::Info(taskName + " completed successfully!");
        return true;
    }
    _rcInit = RemoteConfigStatus::Failed;
    // The stage moves only if the start is still waiting for the configuration. A late failure
    // must not pull a start that has gone further back to the connection check.
    if (_currentStage == LoadingStage::RemoteConfig) SetLoadingStage(LoadingStage::ConnectionCheck);
    return false;
}

// Runs in order: set the defaults, apply a configuration left waiting by an earlier fetch, fetch a
// new one, activate it. With newVersion the waiting one is passed over, and the start depends on
// the new fetch.
engine::Routine ZoltGameManagerBase::FetchFirebaseConfig(bool newVersion) {
    // Read at the start because the steps below change this preference themselves.
    const bool waiting = ZoltPrefs::GetBool(FrameworkPrefKeys::ConfigFetchedAndWaiting,
                                            FrameworkPrefKeys::ConfigFetchedAndWaitingDefault);
    engine::Log::Warning("Dynamic deep links not set up for this project.");
    const auto service = platform::RemoteConfigService::Current();
    // Covers a step that could not begin, where there is no task for VerifyTask to judge. It
    // leaves the same result: status Failed and the stage released if it was still waiting.
    const auto failToStart = [this](const char* taskName, const std::string& message) {
        engine::Log::Error(std::string("Some issue occurred with ") + taskName + ": " + message +
                           ", setting status to Failed. Full stack trace follows:\n" +
                           engine::CurrentStackTrace(0));
        _rcInit = RemoteConfigStatus::Failed;
        if (_currentStage == LoadingStage::RemoteConfig)
            SetLoadingStage(LoadingStage::ConnectionCheck);
    };
    if (!service) {
        failToStart("SetDefaultsAsync", "no remote-configuration service is installed");
        co_return;
    }
    std::shared_ptr<engine::Task<void>> setDefaults;
    // Catches only a failure to start the task. An error while it runs is kept in the task and
    // comes out in VerifyTask.
    try {
        setDefaults = service->SetDefaultsAsync(*defaults);
    } catch (const std::exception& e) {
        failToStart("SetDefaultsAsync", e.what());
        co_return;
    }
    // Waited for before any activation, because activation goes on to read every key through the
    // service.
    co_await AwaitTask(setDefaults);
    if (!VerifyTask(*setDefaults, "SetDefaultsAsync")) co_return;

    // Applies the configuration an earlier run fetched, so the start can go on without waiting for
    // the network. The fetch below then continues behind it.
    if (waiting && !newVersion) {
        // Cleared before the attempt, so an activation that fails is not tried again in the next
        // run.
        ZoltPrefs::SetBool(FrameworkPrefKeys::ConfigFetchedAndWaiting, false);
        const auto activate = service->ActivateAsync();
        co_await AwaitTask(activate);
        if (!VerifyTask(*activate, "ActivateAsync")) co_return;
        ActivateConfigComplete(*activate);
        // This run has now settled on its values. The fetch below is still activated in the
        // service, but its values are not copied into the fields, which therefore do not change
        // halfway through the run.
        canActivateFetchedConfig = false;
        RemoteConfigSuccess(true);
    }

    std::shared_ptr<engine::Task<void>> fetch;
    try {
        fetch = service->FetchAsync(std::chrono::seconds{0});
    } catch (const std::exception& e) {
        failToStart("FetchAsync", e.what());
        co_return;
    }
    co_await AwaitTask(fetch);
    if (!VerifyTask(*fetch, "FetchAsync")) co_return;
    // Records the outcome of the fetch but cannot end this routine, which is why the status is
    // examined once more below.
    FetchConfigComplete();
    // A task that completed without error does not prove that data arrived; that is told by the
    // service's own status. Anything but Success, Pending included, ends here as Failed.
    if (service->Info().lastFetchStatus != platform::LastFetchStatus::Success) {
        _rcInit = RemoteConfigStatus::Failed;
        engine::Log::Error("Failed fetching remote config.");
        // Nothing more will come in this run: waiting for the time-out would only delay.
        if (_currentStage == LoadingStage::RemoteConfig)
            SetLoadingStage(LoadingStage::ConnectionCheck);
        co_return;
    }
    // Runs even if the fields are already settled. FetchConfigComplete has set the waiting flag
    // and nothing here clears it, so the next run of the same version takes the early branch and
    // picks up these values.
    const auto activate = service->ActivateAsync();
    co_await AwaitTask(activate);
    if (!VerifyTask(*activate, "ActivateAsync")) co_return;
    if (canActivateFetchedConfig) ActivateConfigComplete(*activate);
    // After an early activation this is the second call in the run. The stage has usually moved on
    // by then, and only the version is stored again.
    RemoteConfigSuccess(true);
}

void ZoltGameManagerBase::ActivateConfigComplete(const engine::Task<bool>& task) {
    engine::Log::Info("Activating config...");
    // A false or absent result is no failure: the values are active already, for instance from the
    // end of the last run, and are still copied into the fields.
    if (!task.Result().value_or(false)) engine::Log::Warning("Remote Config was already activated");
    // Passing true lets the copy go ahead in offline mode as well.
    CheckAndSetConfigVariables(true);
    _rcInit = RemoteConfigStatus::Success;
}

// Translates the service's fetch status into _rcInit and the waiting flag. On success _rcInit is
// left alone, because it becomes Success only with activation.
void ZoltGameManagerBase::FetchConfigComplete() {
    const auto service = platform::RemoteConfigService::Current();
    const platform::ConfigInfo info = service ? service->Info() : platform::ConfigInfo{};
    switch (info.lastFetchStatus) {
        case platform::LastFetchStatus::Success:
            engine::Log::Info(fmt::format(
                "Remote config data fetched and ready to activate (last fetch time {0}).",
                info.fetchTime));
            // Kept in the preferences, so that if this run ends before activation, the next one
            // still knows that data is waiting.
            ZoltPrefs::SetBool(FrameworkPrefKeys::ConfigFetchedAndWaiting, true);
            break;
        case platform::LastFetchStatus::Failure:
            _rcInit = RemoteConfigStatus::Failed;
            // The fields are still filled after a failed fetch, from whatever the service holds at
            // that point, so experiments and sampling get set up. Offline, or if the copy was
            // already made, the call does nothing.
            CheckAndSetConfigVariables(false);
            if (info.lastFetchFailureReason == platform::FetchFailureReason::Throttled)
                engine::Log::Warning("Remote config fetch throttled until " +
                                     std::to_string(info.throttledEndTime));
            else if (info.lastFetchFailureReason == platform::FetchFailureReason::Error)
                engine::Log::Warning("Remote Config fetch failed for unknown reason");
            else
                engine::Log::Warning("Remote config fetch failed with unknown error code");
            break;
        case platform::LastFetchStatus::Pending:
            _rcInit = RemoteConfigStatus::Pending;
            engine::Log::Info("Latest Fetch call still pending.");
            break;
        default:
            engine::Log::Warning(std::string("Unknown fetch status: ") +
                                 platform::ToString(info.lastFetchStatus));
            _rcInit = RemoteConfigStatus::Failed;
            break;
    }
}

// Finishes the configuration stage. The stage change, the tracking event and the detector settings
// belong to a start that is still waiting; a result that comes after the start has moved on skips
// them.
void ZoltGameManagerBase::RemoteConfigSuccess(bool flagVersionRan) {
    if (_currentStage == LoadingStage::RemoteConfig) {
        SetLoadingStage(LoadingStage::ConnectionCheck);
        _rcInit = RemoteConfigStatus::Success;
        StartupTracking::FirebaseComplete(flagVersionRan);
        StandardModules::DeviceInfo::DeviceInfo::UpdateDetectorConfig(anrDetectorConfig);
    }
    // Stored even if the stage has already moved on. The number is narrowed to float, so 1.1 comes
    // back as about 1.10000002, which matters to an exact comparison.
    if (flagVersionRan)
        ZoltPrefs::SetFloat(FrameworkPrefKeys::VersionRan, static_cast<float>(VersionNumber()));
}

// ---- applying the values ----

void ZoltGameManagerBase::CheckAndSetConfigVariables(bool fromActivate) {
    // Lets the values in once per run. Offline, only an explicit activation may set them: the call
    // after a failed fetch passes false and returns here without using up the one chance.
    if (isRemoteCofigVariablesSet || (IsOfflineMode && !fromActivate)) return;
    // Set before the work, so a call made from within one of the steps below returns at once.
    isRemoteCofigVariablesSet = true;
    // The order matters: this call fills experimentMapping and EventSendProbabilityJson, which the
    // later steps parse, and OnExperimentsLoaded has to find the experiment table complete.
    SetConfigVariables();
    ConfigureExperiments();
    OnExperimentsLoaded();
    ParseEventSendProbability();
}

// Links remote keys to experiment letters and fills the letters' values. An entry that ties
// cameraTest to B, with a remote value of 2, puts 2 into B's slot and lets
// GetExperimentValue("cameraTest") answer 2 when online.
void ZoltGameManagerBase::ConfigureExperiments() {
    std::string problem;
    const std::vector<ExperimentMapping> mapping =
        Experiments::ParseMapping(experimentMapping, problem);
    // A problem in the mapping is only reported; the entries that could be read are still applied.
    if (!problem.empty()) engine::Log::Warning("[ZoltGameManager] " + problem);
    for (const ExperimentMapping& m : mapping) {
        // An entry without a remote key has nothing to read and is passed over silently.
        if (m.stringname.empty()) continue;
        const std::string letter = Experiments::Upper(m.experiment);
        int* slot = Experiments::Find(experimentValues, letter);
        // The optional result keeps a text that is no whole number apart from a real 0, which is a
        // valid value.
        const std::optional<long long> value = Remote(m.stringname).TryLongValue();
        // Either gap skips this entry alone and leaves its slot untouched. If both are missing,
        // the message names the missing experiment.
        if (!slot || !value) {
            engine::Log::Warning("Active experiment " + m.experiment +
                                 " has no value set for remote config key " + m.stringname + "! " +
                                 (slot ? "the value is no whole number" : "no such experiment") +
                                 " " + engine::CurrentStackTrace(0));
            continue;
        }
        // Stored through Experiments::Upper because GetExperimentValue converts the name it is
        // given in the same way before the lookup.
        experimentKeys[Experiments::Upper(m.stringname)] = letter;
        *slot = static_cast<int>(*value);
        engine::Log::Info(
            fmt::format("Set experimentKeys {0} to {1} and experimentValues {2} to {3}",
                        Experiments::Upper(m.stringname), letter, letter, *slot));
    }
    // Cached on the main thread, where the dispatcher runs it in the next frame at the latest.
    MainThreadDispatcher::Enqueue([this, keys = experimentKeys,
                                   values = experimentValues]() mutable {
        // Works on copies taken when the step was queued, so later changes to the manager's tables
        // do not reach it.
        for (const auto& [name, letter] : keys) {
            const int* v = Experiments::Find(values, letter);
            if (!v) continue;
            // The last value is kept under the remote key's name, not the letter, so an experiment
            // that moves to another letter keeps its history.
            const std::string key = FrameworkPrefKeys::ExperimentLastValue(name);
            const int last = ZoltPrefs::GetInt(key, FrameworkPrefKeys::ExperimentLastValueDefault);
            // A last value of -1 counts as none, so a first sighting is stored without a notice. A
            // change from 1 to 2 calls OnExperimentUpdate, 2 to 2 does not. The hook runs before
            // the new value is stored and only if this manager is still the current one.
            if (last != -1 && *v != last && Current() == this) OnExperimentUpdate(name, *v);
            ZoltPrefs::SetInt(key, *v);
            engine::Log::Info(fmt::format("Cached experiment {0} with value {1}", name, *v));
        }
    });
    // Built from the whole table, including slots that no mapping entry has set.
    rConfigInfo = Experiments::Summary(experimentValues);
}

// Looks the name up in two steps, from name to letter and from letter to value. The caller's
// default is not used: an unknown name or letter gives 0.
int ZoltGameManagerBase::GetExperimentValue(const std::string& name, int /*defaultValue*/) const {
    const std::string upper = Experiments::Upper(name);
    // Offline, this run's tables are bypassed and the remembered last value is returned, or 0 if
    // there is none.
    if (IsOfflineMode)
        return engine::PlayerPrefs::GetInt(FrameworkPrefKeys::ExperimentLastValue(upper), 0);
    const auto it = experimentKeys.find(upper);
    // This also happens to a valid name asked for before ConfigureExperiments has run, so online
    // callers should wait for OnExperimentsLoaded.
    if (it == experimentKeys.end()) {
        std::string keys;
        for (const auto& [key, letter] : experimentKeys) keys += (keys.empty() ? "" : ", ") + key;
        engine::Log::Error("No experimentKey found for " + name + ". Available keys: " + keys);
        return 0;
    }
    const int* value = Experiments::Find(experimentValues, Experiments::Upper(it->second));
    return value ? *value : 0;
}

// Replaces the sampling map as a whole or not at all. Entries are gathered in a local map first,
// so {"a":0.5,"b":"x"} is rejected because of b, and the map in use stays unchanged.
void ZoltGameManagerBase::ParseEventSendProbability() {
    const nlohmann::json json = nlohmann::json::parse(EventSendProbabilityJson, nullptr, false);
    std::map<std::string, float> parsed;
    std::string error;
    // An empty text is no valid JSON either and is reported as an error, unlike RemotePopup and
    // ANRDetectorConfig, where empty just means nothing is configured.
    if (json.is_discarded()) {
        error = "the text is not JSON";
    } else if (!json.is_object()) {
        error = std::string("a JSON ") + json.type_name() + " is no object of name -> number";
    } else {
        for (const auto& [name, value] : json.items()) {
            // The first bad entry ends the loop, so the report names that entry.
            if (!value.is_number()) {
                error = "the value of \"" + name + "\" is not a number";
                break;
            }
            parsed[name] = value.get<float>();
        }
    }
    if (!error.empty()) {
        ZoltNetworkUtils::YeetMessageToAlertsChannel("Error parsing EventSendProbabilityJson " +
                                                     EventSendProbabilityJson + ": " + error);
        return;
    }
    EventSendProbability = std::move(parsed);
    std::string entries;
    for (const auto& [name, p] : EventSendProbability)
        entries += (entries.empty() ? "" : ",") + name + "=" + fmt::format("{}", p);
    engine::Log::Info("EventSendProbability Dict: " + entries);
}

}  // namespace StandardModule
