#pragma once
// The services one analytics event fans out to, besides the monitoring
// database: the analytics service, the install-attribution service and the
// engine's own analytics. Each is an interface; the desktop forms are the
// collector-backed analytics service (AnalyticsService.h) and recorders that
// keep what they were given in memory and log it, since nothing on the
// desktop attributes installs or collects engine analytics.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "analytics/StatParams.h"

namespace StandardModule {

class AnalyticsServiceSink {
public:
    virtual ~AnalyticsServiceSink() = default;
    virtual void LogEvent(const std::string& name, const StatParams& params) = 0;
};

class AttributionSink {
public:
    virtual ~AttributionSink() = default;
    /// Calls back with the attribution device id (at once or later; empty when unknown).
    virtual void GetDeviceId(std::function<void(const std::string&)> answer) = 0;
    virtual void SendCustomEvent(const std::string& name, const std::string& json) = 0;
};

class EngineAnalyticsSink {
public:
    virtual ~EngineAnalyticsSink() = default;
    virtual void CustomEvent(const std::string& name, const StatParams& dictionary) = 0;
};

/// One event a recorder was given.
struct RecordedEvent {
    std::string name;
    std::string json;   ///< attribution: the record as JSON
    StatParams params;  ///< analytics service and engine analytics
};

/// The desktop attribution service: a random device id per installation (stored in the
/// preferences), events kept in memory and logged.
class LocalAttribution final : public AttributionSink {
public:
    static constexpr const char* kDeviceIdPrefKey = "attributionDeviceId";
    void GetDeviceId(std::function<void(const std::string&)> answer) override;
    void SendCustomEvent(const std::string& name, const std::string& json) override;
    std::vector<RecordedEvent> Recorded() const;

private:
    mutable std::mutex mutex_;
    std::vector<RecordedEvent> recorded_;
};

/// The desktop engine analytics: events kept in memory and logged.
class LocalEngineAnalytics final : public EngineAnalyticsSink {
public:
    void CustomEvent(const std::string& name, const StatParams& dictionary) override;
    std::vector<RecordedEvent> Recorded() const;

private:
    mutable std::mutex mutex_;
    std::vector<RecordedEvent> recorded_;
};

/// The installed sinks; each may be null (that part of a send is skipped).
struct EventSinks {
    std::shared_ptr<AnalyticsServiceSink> analytics;
    std::shared_ptr<AttributionSink> attribution;
    std::shared_ptr<EngineAnalyticsSink> engine;

    static EventSinks& Current();
};

/// A parameter's value as text (numbers in the invariant culture).
std::string StatValueText(const StatValue& value);

/// A new random identifier (32 hex digits) that says nothing about the player or device.
std::string RandomIdentifier();

}  // namespace StandardModule
