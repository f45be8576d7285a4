#pragma once
// Messages for the maker's backend: free-text alerts to its alerts channel
// ("/api/alert", posted at once, never repeated) and event names for its
// monitoring database ("/api/trackEvent", through the analytics queue, so an
// event waits for a backend that is down). Both go nowhere while network use
// is off or consent refused. Every alert is also kept for this run and
// appended as one JSON line (address and body) to "alerts.jsonl" in the data
// folder, so a run without network still leaves a trace of it.

#include <functional>
#include <string>
#include <vector>

namespace StandardModule {

class ZoltNetworkUtils {
public:
    static constexpr const char* kAlertPath = "/api/alert";
    static constexpr const char* kTrackEventPath = "/api/trackEvent";

    /// The backend's base address the paths are relative to.
    static inline std::string backendUrl;

    /// Posts an alert with the application's name, version and language; the answer is
    /// logged as "alert succeeded? True|False" on the main thread.
    static void YeetMessageToAlertsChannel(const std::string& text);
    /// Queues an event name for the monitoring database.
    static void YeetEventToMonitoringDb(const std::string& eventName);
    /// Posts `json` to `address` on a worker; `done` runs on the main thread with false only
    /// when no answer came (an HTTP error status is an answer).
    static void SendPost(const std::string& address, const std::string& json,
                         std::function<void(bool)> done);

    /// {"data": {"game", "os", "message", "version", "language"}}.
    static std::string AlertPayload(const std::string& text);
    /// {"data": {"game", "os", "event", "version", "language"}}.
    static std::string TrackEventPayload(const std::string& eventName);

    /// Alerts and monitoring events asked for in this process, oldest first.
    static std::vector<std::string> RecordedAlerts();
    static std::vector<std::string> RecordedEvents();
    static void ClearRecordedAlerts();
};

}  // namespace StandardModule
