#include "services/NetworkInfo.h"

#include <chrono>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StackTrace.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "framework/MainThreadDispatcher.h"
#include "framework/ZoltGameManagerClock.h"
#include "platform/DeviceClock.h"
#include "platform/HttpClient.h"
#include "platform/NetworkAccess.h"
#include "platform/NetworkStatus.h"
#include "services/NetworkTimeBounds.h"
#include "services/RemoteValues.h"
#include "services/ZoltTime.h"

namespace StandardModules::DeviceInfo {
namespace {

using platform::VerifierStatus;
using StandardModule::Utils::ZoltTime;

constexpr const char* Prefix = "[NetworkInfo]";

platform::DateTime DeviceUtcNow() {
    return platform::DeviceClock::Current()->UtcNow();
}

double EngineMilliseconds() {
    return engine::Time::realtimeSinceStartup() * 1000.0;
}

/// "PingCooldown" is registered as a float and read as whole seconds.
int PingCooldownSeconds() {
    // The cast drops the fraction, so 2.9 gives 2 and 0.5 gives 0, which makes a ping overdue as
    // soon as a measurable time has passed.
    return static_cast<int>(RemoteValues::Current()->GetDouble("PingCooldown"));
}

std::string StatusName(long status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "NoContent";
        case 301:
            return "MovedPermanently";
        case 302:
            return "Found";
        case 403:
            return "Forbidden";
        case 404:
            return "NotFound";
        case 405:
            return "MethodNotAllowed";
        case 500:
            return "InternalServerError";
        case 503:
            return "ServiceUnavailable";
        default:
            return std::to_string(status);
    }
}

/// What a time source hands back to the main thread.
struct SourceOutcome {
    bool done = false;
    bool canceled = false;
    std::optional<platform::DateTime> time;
    /// The device clock when the answer reached the main thread.
    platform::DateTime receivedAt{};
    std::string failure;
};

/// One source's answer, kept to compare with the next.
struct SourceAnswer {
    const char* name = "";
    platform::DateTime time{};
    platform::DateTime receivedAt{};
    /// How far the answer is from the device clock; answers received at different moments
    /// compare by this.
    platform::Ticks Offset() const { return time - receivedAt; }
};

bool Agree(const SourceAnswer& a, const SourceAnswer& b) {
    return std::chrono::abs(a.Offset() - b.Offset()) <=
           std::chrono::seconds{NetworkInfo::MaxSourceDisagreementSeconds};
}

std::string Describe(const std::vector<SourceAnswer>& answers) {
    std::string out;
    for (const SourceAnswer& a : answers)
        out += (out.empty() ? "" : ", ") + std::string(a.name) + " " +
               StandardModule::Utils::NetworkTimeBounds::Format(a.time);
    return out;
}

}  // namespace

void NetworkInfo::Reflect(engine::FieldVisitor& v) {
    v.Field("autoStart", autoStart);
    v.Field("printDebugLogs", printDebugLogs);
    v.Field("networkedTime", networkedTime);
    v.Field("webRequestUrl", settings.webRequestUrl);
    v.Field("ips", settings.ips);
}

void NetworkInfo::UseBackends(std::shared_ptr<platform::Pinger> pinger,
                              std::shared_ptr<platform::ReachabilityVerifier> verifier) {
    pinger_ = std::move(pinger);
    verifier_ = std::move(verifier);
}

// Fills just the empty slots, so backends given to UseBackends survive. Settings are read when a
// backend is created; an existing one is not rebuilt when they change.
void NetworkInfo::EnsureBackends() {
    if (!pinger_) pinger_ = std::make_shared<platform::SystemPinger>(settings.ping);
    if (!verifier_) {
        verifier_ = std::make_shared<platform::HttpReachabilityVerifier>(platform::VerifierOptions{
            settings.noContentUrl, settings.userAgent, settings.noContentTimeoutMs});
    }
}

void NetworkInfo::DebugLog(const std::string& message) const {
    if (printDebugLogs) engine::Log::Debug(Prefix + message);
}

void NetworkInfo::Awake() {
    // The application clock reads the network time through whichever instance is alive.
    StandardModule::ZoltGameManagerClock::SetNetworkClock([]() -> std::optional<DateTime> {
        NetworkInfo* self = ExistingInstance();
        if (!self) return std::nullopt;
        return self->GetUtcTime();
    });
    StandardModule::ZoltGameManagerClock::SetTrustedNetworkClock([]() -> std::optional<DateTime> {
        NetworkInfo* self = ExistingInstance();
        return self ? self->TrustedUtcTime() : std::nullopt;
    });
    if (autoStart) StartRoutine();
}

void NetworkInfo::StartRoutine() {
    if (!platform::NetworkAccess::Allowed()) {
        // No network time can come: the device clock is the only clock of this run.
        networkedTime = false;
        engine::Log::Info(std::string(Prefix) +
                          "Network use is off: no pings, web checks or time fetches; the device "
                          "clock is the clock.");
        return;
    }
    EnsureBackends();
    MainThreadDispatcher::Instance();  // the time sources hand back through it
    if (!pingRoutine_.IsRunning()) pingRoutine_ = StartCoroutine(PingRoutine());
    if (!webRoutine_.IsRunning()) webRoutine_ = StartCoroutine(WebCheckRoutine());
    if (networkedTime && !timeRoutine_.IsRunning())
        timeRoutine_ = StartCoroutine(NetworkedTimeRoutine());
}

void NetworkInfo::StopRoutine() {
    if (pingRoutine_.IsRunning()) {
        StopCoroutine(pingRoutine_);
        DebugLog("Stopping ping routine.");
    }
    for (auto& ping : activePings) ping.reset();  // abandoned; their workers end on their own
    if (webRoutine_.IsRunning()) StopCoroutine(webRoutine_);
    pingRoutine_ = {};
    webRoutine_ = {};
}

// Predicates awaited below capture only plain pointers (the awaited objects
// are kept alive by the routine's locals): GCC 12 destroys a co_await
// temporary twice when a suspended routine is stopped, which is harmless
// only for a predicate that owns nothing.

engine::Routine NetworkInfo::PingRoutine() {
    // The copy keeps the addresses and the per-address vectors the same length even if
    // settings.ips changes while the routine runs.
    const std::vector<std::string> ips = settings.ips;
    if (ips.empty()) co_return;
    co_await engine::NextFrame{};
    activePings.assign(ips.size(), nullptr);
    startTime.assign(ips.size(), 0);
    lastResult.assign(ips.size(), 0);
    const auto finishedOrOverdue = [this] {
        // Read anew at each check, so a changed PingCooldown also applies to pings under way. With
        // 2 seconds, a ping started at 5000 ms is overdue past 7000 ms.
        const double limit = PingCooldownSeconds() * 1000.0;
        for (std::size_t i = 0; i < activePings.size(); ++i) {
            if (!activePings[i] || activePings[i]->IsCompleted()) return true;
            if (EngineMilliseconds() - startTime[i] > limit) return true;
        }
        return false;
    };
    for (;;) {
        bool anyFinished = false;
        const int cooldown = PingCooldownSeconds();
        for (std::size_t i = 0; i < ips.size(); ++i) {
            auto& ping = activePings[i];
            if (!ping) {
                ping = pinger_->Start(ips[i]);
                startTime[i] = EngineMilliseconds();
            } else if (ping->IsCompleted()) {
                const int ms = ping->Result().value_or(-1);
                // Zero means no result yet in lastResult, so a completed ping of 0 ms is stored as
                // -1, the same as one without a value.
                lastResult[i] = ms == 0 ? -1 : ms;
                DebugLog("Got ping response from " + ips[i] + " - " +
                         std::to_string(lastResult[i]) + "ms");
                ping.reset();
                anyFinished = true;
            } else if (EngineMilliseconds() - startTime[i] > cooldown * 1000.0) {
                // The slot is emptied without waiting for the ping. Unless another ping finished
                // in this pass, the address is pinged again without the cooldown pause.
                lastResult[i] = -1;
                ping.reset();
                DebugLog("Ping to " + ips[i] + " timed out (> " + std::to_string(cooldown * 1000) +
                         "ms).");
            }
        }
        if (anyFinished)
            co_await engine::WaitForSeconds{static_cast<float>(cooldown)};
        else
            // Also wakes for a ping past its limit or one abandoned as such, which
            // would otherwise hold the loop forever.
            co_await engine::WaitUntil{finishedOrOverdue};
    }
}

engine::Routine NetworkInfo::WebCheckRoutine() {
    for (;;) {
        platform::HttpRequest request;
        request.method = "HEAD";
        request.url = settings.webRequestUrl;
        request.userAgent = settings.userAgent;
        request.timeoutMs = settings.webCheckTimeoutMs;
        auto check = engine::Task<platform::HttpResponse>::Run(
            [request] { return platform::HttpClient::Send(request); });
        co_await engine::WaitUntil{[task = check.get()] { return task->IsCompleted(); }};
        const platform::HttpResponse response = check->Result().value_or(platform::HttpResponse{});
        lastStatus = response.ok ? response.status : 0;
        // 405 counts as reached: the server answered and merely refuses the HEAD method.
        urlReachable = response.ok && (response.status == 200 || response.status == 405);
        const std::string name = response.ok ? StatusName(response.status) : "ConnectionError";
        engine::Log::Info(std::string(Prefix) + "Got result: " + name + " for connection to " +
                          request.url);
        co_await engine::WaitForSeconds{3};
    }
}

engine::Routine NetworkInfo::NetworkedTimeRoutine() {
    // Read once, when the routine starts. Turning networkedTime off also makes GetUtcTime answer
    // with the device clock and Update return early.
    if (RemoteValues::Current()->GetBool("NetInfoDisableWebcheck")) {
        networkedTime = false;
        co_return;
    }
    for (;;) {
        co_await FetchPass();
        // A successful pass clears the flag. When a pass requested through the flag fails, the
        // flag is still set and the next pass begins without a new request.
        co_await engine::WaitUntil{[this] { return _shouldRefetchTime; }};
    }
}

engine::Routine NetworkInfo::FetchPass() {
    const NetworkSettings s = settings;
    const std::uint64_t seed = engine::Random::NextSeed();
    const std::pair<const char*, std::function<platform::DateTime()>> sources[] = {
        {"NTP", [s] { return ZoltTime::GetTimeFromNtpServer(s.ntpServers, s); }},
        {"NIST", [s, seed] { return ZoltTime::GetTimeFromNistServer(s.nistServers, seed, s); }},
        {"HTTP", [s] { return ZoltTime::GetTimeFromHttp(s.httpTimeUrl, s); }},
    };
    // One answer is taken when no other source answers; a second answer must agree with
    // one before it, so a single source cannot move the clock past the others.
    std::vector<SourceAnswer> answers;
    for (const auto& [name, fetch] : sources) {
        auto outcome = std::make_shared<SourceOutcome>();
        try {
            auto task = engine::Task<platform::DateTime>::Run(fetch);
            MainThreadDispatcher::ThenOnMain(
                task, [outcome](const std::shared_ptr<engine::TaskBase>& done) {
                    auto& typed = static_cast<engine::Task<platform::DateTime>&>(*done);
                    outcome->time = typed.Result();
                    outcome->receivedAt = DeviceUtcNow();
                    outcome->canceled = done->IsCanceled();
                    try {
                        if (done->IsFaulted()) std::rethrow_exception(done->Exception());
                    } catch (const std::exception& e) {
                        outcome->failure = e.what();
                    }
                    outcome->done = true;
                });
        } catch (const std::exception& e) {
            engine::Log::Error(std::string(Prefix) + "Some issue occurred with " + name + ": " +
                               e.what() + ", proceeding to next task. Full stack trace follows:\n" +
                               engine::CurrentStackTrace(0));
            continue;
        }
        co_await engine::WaitUntil{[o = outcome.get()] { return o->done; }};
        co_await engine::NextFrame{};
        if (!outcome->time) {
            DebugLog(std::string(name) +
                     (outcome->canceled ? " time fetch was cancelled" : " time fetch failed: ") +
                     outcome->failure + ", proceeding to next task.");
            continue;
        }
        const SourceAnswer answer{name, *outcome->time, outcome->receivedAt};
        for (const SourceAnswer& earlier : answers) {
            if (!Agree(earlier, answer)) continue;
            RecordFetchedTime(answer.time, answer.receivedAt);
            DebugLog(std::string("Network time from ") + name + ", agreeing with " + earlier.name +
                     ".");
            co_return;
        }
        answers.push_back(answer);
    }
    if (answers.size() == 1) {
        RecordFetchedTime(answers[0].time, answers[0].receivedAt);
        DebugLog(std::string("Network time from ") + answers[0].name + ".");
    } else if (answers.size() > 1) {
        engine::Log::Warning(std::string(Prefix) + "No two time sources agree within " +
                             std::to_string(MaxSourceDisagreementSeconds) + " s (" +
                             Describe(answers) + "): no network time is taken.");
    }
}

void NetworkInfo::RecordFetchedTime(DateTime t, DateTime receivedAt) {
    if (timeFetchedOnce_)
        _secondsSinceFirstTimeFetch += std::chrono::duration<double>(t - _ntUtc).count();
    timeFetchedOnce_ = true;
    _ntUtc = t;
    _dtAnchor = receivedAt;
    _timeSinceLastFetch = 0;
    _shouldRefetchTime = false;
    _timeStatus = TimeUpdateStatus::Success;
}

// Each failing check adds its own bit to a code reset to zero, so the additions act like a bitwise
// or: 64 and 8 give 72. EnsureBackends comes first because a caller may ask before StartRoutine
// has run.
bool NetworkInfo::InternetReachable() {
    EnsureBackends();
    _errorCode = NO_ERR;
    if (platform::NetworkStatus::Current()->Reachability() ==
        platform::NetworkReachability::NotReachable)
        _errorCode += NETWORK_UNREACHABLE;
    if (networkedTime) {
        // Before the first fetch only Success passes; afterwards a pending refetch is tolerated,
        // since a recorded time is still available.
        const bool good = timeFetchedOnce_ ? _timeStatus != TimeUpdateStatus::Fail
                                           : _timeStatus == TimeUpdateStatus::Success;
        if (good)
            _timeSucceeded = true;
        else
            _errorCode += NO_TIMEFETCH;
    }
    // With no positive result GetPing returns -1, which passes. Answers of 900 and 1200 ms average
    // 1050 and exceed the default limit of 1000.
    if (GetPing() > acceptablePing) _errorCode += BAD_PING;
    const VerifierStatus web = verifier_->Status();
    // A verification in progress counts as good only after an earlier one succeeded, which keeps a
    // re-check from failing the verdict.
    if (web == VerifierStatus::Verified ||
        (web == VerifierStatus::PendingVerification && _webSucceeded))
        _webSucceeded = true;
    else
        _errorCode += CANT_REACH_WEB;
    if (printDebugLogs && _errorCode != NO_ERR) {
        std::string names;
        if (_errorCode & NETWORK_UNREACHABLE) names += "NET_UNREACHABLE, ";
        if (_errorCode & NO_TIMEFETCH) names += "NO_TIME, ";
        if (_errorCode & BAD_PING) names += "BAD_PING, ";
        if (_errorCode & CANT_REACH_WEB) names += "WEBCONN_FAIL, ";
        engine::Log::Info(std::string(Prefix) +
                          "Connection Check failed with error code: " + names + ".");
        engine::Log::Info(std::string(Prefix) +
                          "IF THIS LOG IS PRINTING BEFORE PINGCHECK STAGE, IT IS FINE.");
    }
    return _errorCode == NO_ERR;
}

// Bit 6 maps to 1000000 and each lower bit to a tenth of the one above, so 48 (32 + 16) becomes
// 110000.
int NetworkInfo::GetErrorCode() const {
    int decimal = 0;
    for (int bit = 6, place = 1000000; bit >= 0; --bit, place /= 10) {
        if (_errorCode & (1 << bit)) decimal += place;
    }
    return decimal;
}

double NetworkInfo::GetPing() const {
    double sum = 0;
    int count = 0;
    for (std::int64_t r : lastResult) {
        if (r > 0) {
            sum += static_cast<double>(r);
            ++count;
        }
    }
    return count ? sum / count : -1;
}

// Success is assumed until a failure is recorded: a missing instance, an index past the end and a
// result of 0 all give true.
bool NetworkInfo::LastResultOk(std::size_t index) {
    const NetworkInfo* self = ExistingInstance();
    if (!self || self->lastResult.size() <= index) return true;
    return self->lastResult[index] != -1;
}

bool NetworkInfo::IPv4Success() {
    return LastResultOk(0);
}

bool NetworkInfo::IPv6Success() {
    return LastResultOk(1);
}

platform::DateTime NetworkInfo::GetUtcTime() {
    if (!networkedTime) return DeviceUtcNow();
    if (_ntUtc == platform::UnixEpoch) return platform::UnixEpoch;
    if (_timeStatus == TimeUpdateStatus::Pending) return _ntUtc + lastDiff;
    // A fetch of 12:00:00 anchored at device time 09:00:00 gives 12:01:30 when the device reads
    // 09:01:30. If the device then jumps to 09:06:00, 360 seconds exceed the limit of 300 and the
    // answer stays at 12:01:30. Real time without a fetch counts too, so RefetchIntervalSeconds
    // must stay below the limit.
    const platform::Ticks diff = DeviceUtcNow() - _dtAnchor;
    // Elapsed time cannot be negative: a clock set back is as untrustworthy as one set ahead.
    if (diff > std::chrono::seconds{MaxClockVarianceSeconds} || diff < platform::Ticks{0}) {
        DebugLog(
            "Detected unusual variance in system time. Setting TimeUpdateStatus to pending and "
            "re-fetching.");
        _timeStatus = TimeUpdateStatus::Pending;
        _shouldRefetchTime = true;
        return _ntUtc + lastDiff;
    }
    lastDiff = diff;
    return _ntUtc + diff;
}

std::optional<platform::DateTime> NetworkInfo::TrustedUtcTime() {
    if (!networkedTime || _timeStatus != TimeUpdateStatus::Success) return std::nullopt;
    const DateTime now = GetUtcTime();  // turns the status to pending when the clock jumped
    if (_timeStatus != TimeUpdateStatus::Success) return std::nullopt;
    return now;
}

double NetworkInfo::TimeSinceStartup() {
    const NetworkInfo* self = ExistingInstance();
    if (!self || !self->networkedTime || !self->timeFetchedOnce_)
        return engine::Time::realtimeSinceStartup();
    return self->_secondsSinceFirstTimeFetch +
           std::chrono::duration<double>(DeviceUtcNow() - self->_dtAnchor).count();
}

NetworkInfo::NetworkType NetworkInfo::GetNetworkType() {
    switch (platform::NetworkStatus::Current()->Reachability()) {
        case platform::NetworkReachability::ReachableViaCarrierDataNetwork:
            return NetworkType::Data;
        case platform::NetworkReachability::ReachableViaLocalAreaNetwork:
            return NetworkType::Wifi;
        default:
            return NetworkType::None;
    }
}

void NetworkInfo::RequestTimeRefetch() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene || scene->Name() != PreloadScene) return;
    if (_timeStatus == TimeUpdateStatus::Pending) return;
    _timeStatus = TimeUpdateStatus::Pending;
    _shouldRefetchTime = true;
    // Starting below zero stretches Update's next periodic interval from 180 to 240 seconds of
    // good connectivity; a successful fetch sets it back to 0.
    _timeSinceLastFetch = -60;
}

void NetworkInfo::Update() {
    if (!networkedTime) return;
    if (!InternetReachable()) {
        RequestTimeRefetch();
        const VerifierStatus web = verifier_->Status();
        // A check in progress is left alone, so running this each frame does not start one on top
        // of another.
        if (web != VerifierStatus::PendingVerification && web != VerifierStatus::Verified)
            verifier_->Verify();
        return;
    }
    _timeSinceLastFetch += engine::Time::deltaTime;
    if (_timeSinceLastFetch >= RefetchIntervalSeconds) {
        // Unlike in RequestTimeRefetch, the status stays as it is, so GetUtcTime keeps advancing
        // on the old anchor while the new time is fetched.
        _shouldRefetchTime = true;
        _timeSinceLastFetch = 0;
    }
}

void NetworkInfo::OnApplicationPause(bool paused) {
    if (!paused) RequestTimeRefetch();
}

void NetworkInfo::OnApplicationFocus(bool focused) {
    if (focused) RequestTimeRefetch();
}

}  // namespace StandardModules::DeviceInfo
