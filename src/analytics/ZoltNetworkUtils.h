#pragma once
// Messages for the maker's backend: free-text alerts to its alerts channel.
// Until the backend posts are built, an alert is recorded instead of sent:
// appended as one JSON line (address and the body that will be posted) to
// "alerts.jsonl" in the data folder, logged, and kept for this run.

#include <string>
#include <vector>

namespace StandardModule {

class ZoltNetworkUtils {
public:
    /// The backend's base address the alert paths are relative to.
    static inline std::string backendUrl;

    /// Records an alert with the application's name, version and language.
    static void YeetMessageToAlertsChannel(const std::string& text);
    /// The body an alert posts: {"data": {"game", "os", "message", "version", "language"}}.
    static std::string AlertPayload(const std::string& text);
    /// Alerts recorded in this process, oldest first.
    static const std::vector<std::string>& RecordedAlerts();
    static void ClearRecordedAlerts();
};

}  // namespace StandardModule
