#pragma once
// The remote-configuration service: key/value settings that a server hands
// out, so values can be tuned without a new build. The application registers
// a default for every key, fetches, and activates what was fetched; reads give
// the activated value, else the default. A phone port puts its vendor's
// service behind this interface; the desktop one fetches a JSON document over
// HTTP(S). The tasks finish on other threads; everything else is main thread.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Task.h"

namespace platform {

enum class LastFetchStatus { Success, Failure, Pending, NoFetchYet };
enum class FetchFailureReason { Invalid, Throttled, Error };
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

const char* ToString(LastFetchStatus status);

struct ConfigInfo {
    /// Milliseconds since the Unix epoch (UTC) of the last successful fetch; 0 before.
    std::int64_t fetchTime = 0;
    LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    /// Milliseconds since the Unix epoch until which fetches are refused (throttled).
    std::int64_t throttledEndTime = 0;
};

/// A registered default: whole numbers, fractions, switches and texts.
using DefaultValue = std::variant<bool, long long, double, std::string>;

/// One value as the service holds it, readable as each kind. A value that is not of
/// the kind asked for reads as that kind's zero (false, 0, 0.0); the text is always there.
struct ConfigValue {
    std::string text;
    ValueSource source = ValueSource::StaticValue;

    long long LongValue() const;
    /// The whole number the text holds (a fraction is cut); empty when it holds none.
    std::optional<long long> TryLongValue() const;
    double DoubleValue() const;
    bool BooleanValue() const;
    const std::string& StringValue() const { return text; }

    /// The text a default is held as ("true"/"false", digits, shortest round-trip decimal).
    static std::string TextOf(const DefaultValue& value);
};

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;

    /// Replaces the defaults.
    virtual std::shared_ptr<engine::Task<void>> SetDefaultsAsync(
        std::map<std::string, DefaultValue> defaults) = 0;
    /// Fetches from the server unless the last fetch is younger than `cacheExpiration`.
    /// The task completes when the fetch has ended, however it ended: Info() then tells
    /// the outcome. It faults only when the fetch could not be made at all.
    virtual std::shared_ptr<engine::Task<void>> FetchAsync(
        std::chrono::seconds cacheExpiration) = 0;
    /// Makes the last fetched values the active ones; true when that changed them.
    virtual std::shared_ptr<engine::Task<bool>> ActivateAsync() = 0;

    virtual ConfigInfo Info() const = 0;
    /// The active value of `key`, else its default, else an empty static value.
    virtual ConfigValue GetValue(const std::string& key) const = 0;

    /// The installed service; null until the application installs one.
    static std::shared_ptr<RemoteConfigService> Current();
    static void Install(std::shared_ptr<RemoteConfigService> service);
};

}  // namespace platform
