#pragma once
// One analytics event: create, fill, then SendEvent with the event name.
// Strings left unset are null (written as empty strings in payloads). A send
// fans out to the installed sinks (EventSinks.h) and, sampled per event name,
// to the monitoring database. What the application manager knows (whether
// remote configuration succeeded, the sampling map) reaches the record
// through the hooks below, since this layer sits under the manager.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "analytics/StatParams.h"
#include "engine/core/Event.h"

namespace StandardModule {

/// Whether and how often each event name goes to the monitoring database.
struct MonitoringRule {
    bool logEventsToMonitoring = true;
    /// Probability per event name; a name not in the map has 1.
    std::map<std::string, float> eventSendProbability;
};

class PlayerStat {
public:
    using OptString = std::optional<std::string>;

    OptString counter, type, type_2, game_mode, game_mode_2, end_state, boss_info;
    int currentLevel = 0;
    float price = 0;
    int moves = 0;
    int score = 0;
    int currentBalance = 0;
    int grantBalance = 0;
    OptString ad_type, ad_error, ad_unit_id, ad_action, ad_ready, language, app_version,
        levels_version, kingdom, rconfig3, eventName;

    static constexpr const char* NoIDTag = "000000";
    /// Runs on every record created with defaults.
    static inline std::function<void(PlayerStat&)> OnPlayerStatInit = [](PlayerStat&) {};
    /// Runs just before every send.
    static inline std::function<void(PlayerStat&)> OnSendPlayerStat;
    /// Configuration summary of the application manager; empty while there is none.
    static inline std::function<std::optional<std::string>()> RemoteConfigInfo;
    /// Whether the manager is in offline mode (an empty summary then reads "Offline").
    static inline std::function<bool()> OfflineMode;
    /// Whether the manager's remote configuration succeeded; none: no manager.
    static inline std::function<bool()> RemoteConfigSucceeded;
    /// The manager's monitoring values; none: the defaults of MonitoringRule.
    static inline std::function<MonitoringRule()> Monitoring;
    /// The frame rate achieved, for `ad_type`; none: left null.
    static inline std::function<std::optional<float>()> CurrentFrameRate;
    /// The sampling draw, uniform in [0, 1] (tests replace it).
    static std::function<double()> DrawSample;
    /// Every payload sent (step 2 of a send), for tests and tools.
    static inline std::function<void(const std::string& name, const std::string& payload)> OnSent;
    /// Raised with every record sent (its eventName set), for whoever counts events.
    static inline engine::Event<const PlayerStat&> OnPlayerStatSentEvent;

    explicit PlayerStat(bool useDefaultValues = true);
    virtual ~PlayerStat() = default;
    PlayerStat(const PlayerStat&) = default;
    PlayerStat& operator=(const PlayerStat&) = default;
    PlayerStat(PlayerStat&&) = default;
    PlayerStat& operator=(PlayerStat&&) = default;

    void SendEvent(const std::string& name) { Send(name, false, false); }
    void SendAdEvent(const std::string& name) { Send(name, true, false); }
    void SendFirebaseEvent(const std::string& name) { Send(name, false, true); }
    /// The record as JSON: every field in order, null strings as empty strings.
    std::string ToJson() const;
    /// The analytics service's 25 parameters, the device id split in two.
    StatParams getFBParams(const std::string& deviceId) const;
    /// The engine analytics' values: four numbers, then the strings that are set.
    StatParams getDictionary() const;
    /// As getDictionary without "type_2" and "boss_info", every value as text.
    std::map<std::string, std::string> GetStringDictionary() const;
    virtual void SendAppsflyerEvent(const std::string& name);

private:
    void Send(const std::string& name, bool adEvent, bool analyticsOnly);
    void EnsureConfigInfo();
    void SendToAnalyticsService(const std::string& name);
    void SendToMonitoring(const std::string& name) const;
};

/// The analytics service's names for the application's event names.
class FirebaseEventName {
public:
    /// Whether the analytics service is up; until it is, names go unchanged.
    static inline bool analyticsInitialised = false;
    static std::string GetFirebaseEventFromKochavaEvent(const std::string& name);
    /// The standard event the launch report is sent under.
    static constexpr const char* Login = "login";
};

}  // namespace StandardModule
