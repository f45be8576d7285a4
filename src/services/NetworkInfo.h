#pragma once
// The connectivity verdict (pings, a web check and the captive-portal-aware
// reachability verifier) and, with networked time on, a UTC clock anchored
// to time fetched from network sources, so daily logic is not fooled by the
// device clock. One instance for the whole run. Fetches run on worker
// threads and hand back only a time; everything here is recorded and read
// on the main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "framework/Singleton.h"
#include "platform/DateTime.h"
#include "platform/Pinger.h"
#include "platform/ReachabilityVerifier.h"
#include "services/NetworkSettings.h"

namespace StandardModules::DeviceInfo {

enum class TimeUpdateStatus { Fail = -1, Pending = 0, Success = 1 };

class NetworkInfo : public StandardModule::Singleton<NetworkInfo> {
public:
    using DateTime = platform::DateTime;
    enum class NetworkType { None = 0, Wifi = 1, Data = 2, Other = 3 };

    static constexpr int NO_ERR = 0;
    static constexpr int CANT_REACH_WEB = 8;
    static constexpr int BAD_PING = 16;
    static constexpr int NO_TIMEFETCH = 32;
    static constexpr int NETWORK_UNREACHABLE = 64;

    /// The scene whose manager may ask for a new network time.
    static constexpr const char* PreloadScene = "_preload";
    /// Seconds of good connectivity after which the time is fetched again.
    static constexpr float RefetchIntervalSeconds = 180;
    /// A device clock that moved more than this since the last fetch is not trusted.
    static constexpr std::int64_t MaxClockVarianceSeconds = 5 * 60;
    /// Two time sources that answer must agree this closely for either to be taken.
    static constexpr std::int64_t MaxSourceDisagreementSeconds = 60;

    // Scene values.
    bool autoStart = false;
    bool printDebugLogs = false;
    bool networkedTime = true;
    /// Addresses, ports, time-outs (webRequestUrl and ips among them).
    NetworkSettings settings;
    /// The application manager's ping limit of the verdict, in milliseconds.
    int acceptablePing = 1000;

    // Ping state per address of settings.ips.
    std::vector<std::shared_ptr<engine::Task<int>>> activePings;
    std::vector<double> startTime;         // engine real time, milliseconds
    std::vector<std::int64_t> lastResult;  // -1: failed or timed out; 0: none yet

    bool urlReachable = false;
    bool _webSucceeded = false;
    bool _timeSucceeded = false;
    long lastStatus = 0;

    DateTime _ntUtc = platform::DateTimeMinValue;
    DateTime _dtAnchor = platform::DateTimeMinValue;
    platform::Ticks lastDiff{0};
    double _secondsSinceFirstTimeFetch = 0;
    bool _shouldRefetchTime = false;
    float _timeSinceLastFetch = 0;
    TimeUpdateStatus _timeStatus = TimeUpdateStatus::Pending;
    int _errorCode = NO_ERR;

    void Reflect(engine::FieldVisitor& v) override;

    /// Replaces the pinger or the verifier (tests, other platforms); null
    /// keeps the system's. Takes effect at the next StartRoutine.
    void UseBackends(std::shared_ptr<platform::Pinger> pinger,
                     std::shared_ptr<platform::ReachabilityVerifier> verifier);

    /// Starts the ping and web-check routines and, with networked time, the time routine.
    void StartRoutine();
    /// Stops the ping and web-check routines (the time routine goes on).
    void StopRoutine();

    /// The verdict; recomputes _errorCode.
    bool InternetReachable();
    /// _errorCode's binary digits read as a decimal number (72 -> 1001000).
    int GetErrorCode() const;
    /// Mean of the positive last ping results in milliseconds; -1 when none.
    double GetPing() const;
    static bool IPv4Success();
    static bool IPv6Success();

    /// The networked UTC time (the device's without networked time).
    DateTime GetUtcTime();
    /// The networked time while the last fetch succeeded and the device clock kept to it;
    /// empty otherwise.
    std::optional<DateTime> TrustedUtcTime();
    static double TimeSinceStartup();
    TimeUpdateStatus TimeStatus() const { return _timeStatus; }
    static NetworkType GetNetworkType();

    /// Asks for a new network time; acts only in the loading scene and while
    /// no fetch is pending.
    void RequestTimeRefetch();
    /// Whether the time routine is running (it ends when the remote switch turns it off).
    bool TimeRoutineRunning() const { return timeRoutine_.IsRunning(); }

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    engine::Routine PingRoutine();
    engine::Routine WebCheckRoutine();
    engine::Routine NetworkedTimeRoutine();
    engine::Routine FetchPass();
    /// `t` as the network time, answered when the device clock read `receivedAt`.
    void RecordFetchedTime(DateTime t, DateTime receivedAt);
    void EnsureBackends();
    void DebugLog(const std::string& message) const;
    static bool LastResultOk(std::size_t index);

    std::shared_ptr<platform::Pinger> pinger_;
    std::shared_ptr<platform::ReachabilityVerifier> verifier_;
    engine::RoutineHandle pingRoutine_, webRoutine_, timeRoutine_;
    bool timeFetchedOnce_ = false;
};

}  // namespace StandardModules::DeviceInfo
