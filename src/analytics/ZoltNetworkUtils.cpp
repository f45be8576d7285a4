/*
 * Sends two kinds of backend messages along separate paths. Alerts are recorded, appended to a
 * local file and then posted directly if address, network and consent allow it; monitoring event
 * names are recorded and handed to the analytics queue. Both share one JSON builder. Posts run on
 * a worker and report back on the main thread, and a mutex guards the in-memory records.
 */
#include "analytics/ZoltNetworkUtils.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>

#include "analytics/AnalyticsService.h"
#include "analytics/CMPDataAccess.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/core/Task.h"
#include "framework/MainThreadDispatcher.h"
#include "platform/DeviceInfo.h"
#include "platform/HttpClient.h"
#include "platform/NetworkAccess.h"

namespace StandardModule {
namespace {

constexpr const char* kProductName = "Tessivo";

// The mutex guards both lists; take it before touching either.
struct Recorded {
    std::mutex mutex;
    std::vector<std::string> alerts, events;
};

// A local static is built on first use, so recording works even during the static initialisation
// of other objects.
Recorded& Records() {
    static Recorded r;
    return r;
}

// ordered_json keeps insertion order, so the member named by the caller, message or event, lands
// third. Invalid UTF-8 is replaced instead of throwing.
std::string Payload(const char* member, const std::string& text) {
    const platform::DeviceInfo& device = platform::DeviceInfo::Current();
    nlohmann::ordered_json data;
    data["game"] = kProductName;
    data["os"] = "Android";
    data[member] = text;
    data["version"] = device.ApplicationVersion();
    data["language"] = device.SystemLanguage();
    return nlohmann::ordered_json{{"data", data}}.dump(-1, ' ', false,
                                                       nlohmann::json::error_handler_t::replace);
}

// The data folder is asked of the running application, so without one nothing is written. The
// payload is stored as an escaped string inside the outer object, which keeps each alert on one
// line.
void KeepAlertLocally(const std::string& url, const std::string& payload) {
    if (!engine::Application::HasCurrent()) return;
    std::string error;
    if (!engine::SafeFile::Append(engine::Application::persistentDataPath() / "alerts.jsonl",
                                  nlohmann::json{{"url", url}, {"body", payload}}.dump() + "\n",
                                  &error))
        engine::Log::Error("[ZoltNetworkUtils] could not record the alert in alerts.jsonl: " +
                           error);
}

}  // namespace

std::string ZoltNetworkUtils::AlertPayload(const std::string& text) {
    return Payload("message", text);
}

std::string ZoltNetworkUtils::TrackEventPayload(const std::string& eventName) {
    return Payload("event", eventName);
}

void ZoltNetworkUtils::YeetMessageToAlertsChannel(const std::string& text) {
    const std::string payload = AlertPayload(text);
    const std::string url = backendUrl + kAlertPath;
    {
        std::lock_guard lock(Records().mutex);
        Records().alerts.push_back(text);
    }
    KeepAlertLocally(url, payload);
    if (backendUrl.empty() || !platform::NetworkAccess::Allowed() ||
        CMPDataAccess::AnalyticsPermission() != platform::SendPermission::Allow) {
        engine::Log::Warning(
            "[ZoltNetworkUtils] alert not posted (no backend, network or "
            "consent for it): " +
            text);
        return;
    }
    SendPost(url, payload, [](bool succeeded) {
        engine::Log::Info(std::string("alert succeeded? ") + (succeeded ? "True" : "False"));
    });
}

void ZoltNetworkUtils::YeetEventToMonitoringDb(const std::string& eventName) {
    {
        std::lock_guard lock(Records().mutex);
        Records().events.push_back(eventName);
    }
    // The payload is built now, so a queued event keeps the version and language current at this
    // moment.
    if (!AnalyticsService::Enqueue(AnalyticsService::kMonitoringSink, TrackEventPayload(eventName)))
        engine::Log::Debug("[ZoltNetworkUtils] monitoring event " + eventName +
                           " not queued (no analytics queue in this run, or consent refused)");
}

void ZoltNetworkUtils::SendPost(const std::string& address, const std::string& json,
                                std::function<void(bool)> done) {
    // Captured by value because the worker may run after the caller's strings are gone.
    auto task = engine::Task<bool>::Run([address, json] {
        platform::HttpRequest request;
        request.method = "POST";
        request.url = address;
        request.body = json;
        request.headers = {"Content-Type: application/json"};
        request.bodyLimit = 4096;
        const platform::HttpResponse response = platform::HttpClient::Send(request);
        if (!response.ok) {
            engine::Log::Warning("Failed to send POST request to " + address + " with payload " +
                                 json);
            engine::Log::Warning(response.error);
        }
        return response.ok;
    });
    MainThreadDispatcher::ThenOnMain(
        task, [address, json, done](const std::shared_ptr<engine::TaskBase>& finished) {
            // The task handed over above is a Task<bool>, so this cast matches its real type.
            const auto& post = static_cast<const engine::Task<bool>&>(*finished);
            bool ok = false;
            // A standard exception while reading the result is logged and leaves ok false, so done
            // is still called.
            try {
                ok = post.Result().value_or(false);
            } catch (const std::exception& e) {
                engine::Log::Error(e.what());
                engine::Log::Error("Failed to POST to " + address + " with payload " + json);
            }
            if (done) done(ok);
        });
}

// The copy is made while the lock is held, so callers can read it while other threads add alerts.
std::vector<std::string> ZoltNetworkUtils::RecordedAlerts() {
    std::lock_guard lock(Records().mutex);
    return Records().alerts;
}

std::vector<std::string> ZoltNetworkUtils::RecordedEvents() {
    std::lock_guard lock(Records().mutex);
    return Records().events;
}

// Monitoring events are cleared along with the alerts, under the same lock.
void ZoltNetworkUtils::ClearRecordedAlerts() {
    std::lock_guard lock(Records().mutex);
    Records().alerts.clear();
    Records().events.clear();
}

}  // namespace StandardModule
