#pragma once
// The desktop form of the analytics service and of the monitoring database:
// one HTTP collector each, fed from one event queue in the data folder and
// sent by the collector sender (platform/CollectorSender.h) at the end of
// every frame. Sends wait while the consent the TCF keys record is missing
// and stop for good once it is refused; --offline sends nothing. The program
// starts it; without it the sinks record nothing and events are only logged.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "analytics/EventSinks.h"
#include "platform/CollectorSender.h"
#include "platform/EventQueue.h"

namespace StandardModule {

class AnalyticsService final : public AnalyticsServiceSink {
public:
    static constexpr const char* kAnalyticsSink = "analytics";
    static constexpr const char* kMonitoringSink = "monitoring";
    static constexpr const char* kInstallationPrefKey = "analyticsInstallationId";

    struct Options {
        std::filesystem::path queueFile;
        std::string analyticsUrl;
        std::string monitoringUrl;
        std::size_t maxEventsPerSink = 5000;
        std::size_t batchSize = 20;
        platform::CollectorOptions sender;
    };

    /// Opens the queue and starts sending (when network use is on). Replaces a running one.
    static std::shared_ptr<AnalyticsService> Start(Options options);
    /// Stops sending; what is queued stays for the next run.
    static void Stop();
    static std::shared_ptr<AnalyticsService> Current();

    /// Queues a JSON object for a sink; false when no service runs or it was not stored.
    static bool Enqueue(const std::string& sink, const std::string& body);

    void LogEvent(const std::string& name, const StatParams& params) override;
    /// Main thread, end of every frame.
    void Tick(double now);
    /// Before quitting: sends what can be sent for at most `seconds` of wall time.
    void Flush(double now, double seconds);
    std::size_t Queued(const std::string& sink) const { return queue_.Size(sink); }

    /// The random identifier of this installation (made and stored on first use).
    static std::string InstallationId();

    explicit AnalyticsService(Options options);

private:
    Options options_;
    platform::EventQueue queue_;
    platform::CollectorSender sender_;
};

}  // namespace StandardModule
