#pragma once
// One analytics event: create, fill, then SendEvent with the event name.
// Strings left unset are null (written as empty strings in payloads).

#include <functional>
#include <optional>
#include <string>

namespace StandardModule {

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
    /// Every payload sent, for the sinks (analytics service, attribution, monitoring).
    static inline std::function<void(const std::string& name, const std::string& payload)> OnSent;

    explicit PlayerStat(bool useDefaultValues = true);

    void SendEvent(const std::string& name) { Send(name); }
    void SendAdEvent(const std::string& name) { Send(name); }
    void SendFirebaseEvent(const std::string& name) { Send(name); }
    /// The record as JSON: every field in order, null strings as empty strings.
    std::string ToJson() const;

private:
    void Send(const std::string& name);
    void EnsureConfigInfo();
};

}  // namespace StandardModule
