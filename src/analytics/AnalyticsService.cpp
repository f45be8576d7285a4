/*
 * Queues analytics and monitoring events on disk and hands them to a background collector sender,
 * with consent deciding whether they are kept and sent. One service runs at a time, held in a
 * mutex-guarded shared pointer that Start fills and Stop empties. An event goes through the static
 * Enqueue, which looks up the running service, checks consent, pushes to the queue and wakes the
 * sender. Tick drives sending from then on, and Flush drains within a time limit before quitting.
 */
#include "analytics/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include <mutex>

#include "analytics/CMPDataAccess.h"
#include "analytics/PlayerStat.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace StandardModule {
namespace {

std::mutex& Mutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<AnalyticsService>& Running() {
    static std::shared_ptr<AnalyticsService> service;
    return service;
}

// Builds the two collector targets: analytics goes out in batches of options.batchSize, while
// monitoring sends one event per post.
std::vector<platform::CollectorSink> Sinks(const AnalyticsService::Options& options) {
    platform::CollectorSink analytics{AnalyticsService::kAnalyticsSink, options.analyticsUrl,
                                      options.batchSize, true, false};
    // The monitoring database takes one event a post, in the body the backend expects; an
    // error answer counts as delivered, as the backend's posts always have.
    platform::CollectorSink monitoring{AnalyticsService::kMonitoringSink, options.monitoringUrl, 1,
                                       false, true};
    monitoring.onUndelivered = [](const platform::QueuedEvent& event) {
        // With exceptions turned off, a malformed body parses to a discarded value, which is not
        // an object, so the name stays "?".
        const auto body = nlohmann::json::parse(event.body, nullptr, false);
        std::string name = "?";
        if (body.is_object() && body.contains("data") && body["data"].is_object())
            name = body["data"].value("event", "?");
        engine::Log::Error("Could not log event " + name + " to monitoring db.");
    };
    return {analytics, monitoring};
}

platform::CollectorOptions SenderOptions(platform::CollectorOptions options) {
    // An identifier given by the caller wins; the stored one is read, or created, only when none
    // was given.
    if (options.installationId.empty()) options.installationId = AnalyticsService::InstallationId();
    return options;
}

}  // namespace

// The sender works on queue_, so queue_ must stay declared before sender_ in the class. Consent is
// passed as a function, so the sender can ask for the current answer rather than one fixed at
// start.
AnalyticsService::AnalyticsService(Options options)
    : options_(std::move(options)),
      queue_(options_.queueFile, options_.maxEventsPerSink),
      sender_(queue_, Sinks(options_), SenderOptions(options_.sender),
              [] { return CMPDataAccess::AnalyticsPermission(); }) {}

std::shared_ptr<AnalyticsService> AnalyticsService::Start(Options options) {
    // The running service gives up its place before the new one is constructed and opens its queue
    // file.
    Stop();
    auto service = std::make_shared<AnalyticsService>(std::move(options));
    {
        std::lock_guard lock(Mutex());
        Running() = service;
    }
    FirebaseEventName::analyticsInitialised = true;
    engine::Log::Info("[Analytics] queue " + service->queue_.File().string() + " holds " +
                      std::to_string(service->Queued(kAnalyticsSink)) + " analytics and " +
                      std::to_string(service->Queued(kMonitoringSink)) + " monitoring events");
    return service;
}

void AnalyticsService::Stop() {
    std::shared_ptr<AnalyticsService> service;
    {
        std::lock_guard lock(Mutex());
        // Moved out under the lock but released at the end of the function, so a destructor run
        // from here does not hold the mutex.
        service = std::move(Running());
    }
    FirebaseEventName::analyticsInitialised = false;
}

std::shared_ptr<AnalyticsService> AnalyticsService::Current() {
    std::lock_guard lock(Mutex());
    return Running();
}

bool AnalyticsService::Enqueue(const std::string& sink, const std::string& body) {
    // This shared pointer keeps the service alive through the push even if Stop runs meanwhile.
    const std::shared_ptr<AnalyticsService> service = Current();
    if (!service) return false;
    // Once consent is refused nothing is kept for sending.
    if (CMPDataAccess::AnalyticsPermission() == platform::SendPermission::Refuse) return false;
    const std::int64_t seq = service->queue_.Push(sink, body);
    // Sequence number 0 means the queue did not store the event.
    if (seq == 0) return false;
    engine::Log::Info("[Analytics] queued " + sink + " event " + std::to_string(seq));
    service->sender_.Wake();
    return true;
}

void AnalyticsService::LogEvent(const std::string& name, const StatParams& params) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) {
        if (const auto* text = std::get_if<std::string>(&value))
            values[key] = *text;
        else if (const auto* whole = std::get_if<long long>(&value))
            values[key] = *whole;
        else
            values[key] = std::get<double>(value);
    }
    const nlohmann::ordered_json body = {{"name", name}, {"params", std::move(values)}};
    // Invalid UTF-8 in a name or value is replaced, since the default dump would throw. The event
    // goes to whichever service is running, not necessarily this object.
    Enqueue(kAnalyticsSink, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AnalyticsService::Tick(double now) {
    sender_.Tick(now);
}

void AnalyticsService::Flush(double now, double seconds) {
    const auto limit = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds));
    sender_.Drain(now, std::chrono::steady_clock::now() + limit);
}

std::string AnalyticsService::InstallationId() {
    std::string id = engine::PlayerPrefs::GetString(kInstallationPrefKey);
    if (id.empty()) {
        id = RandomIdentifier();
        engine::PlayerPrefs::SetString(kInstallationPrefKey, id);
        // Saved at once so that a later crash does not give the installation a new identifier.
        engine::PlayerPrefs::Save();
    }
    return id;
}

}  // namespace StandardModule
