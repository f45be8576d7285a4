#include "analytics/ZoltNetworkUtils.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "platform/DeviceInfo.h"

namespace StandardModule {
namespace {

std::mutex& Mutex() {
    static std::mutex m;
    return m;
}

std::vector<std::string>& Recorded() {
    static std::vector<std::string> alerts;
    return alerts;
}

}  // namespace

std::string ZoltNetworkUtils::AlertPayload(const std::string& text) {
    const platform::DeviceInfo& device = platform::DeviceInfo::Current();
    nlohmann::ordered_json data;
    data["game"] = "Tessivo";
    data["os"] = "Android";
    data["message"] = text;
    data["version"] = device.ApplicationVersion();
    data["language"] = device.SystemLanguage();
    return nlohmann::ordered_json{{"data", data}}.dump(-1, ' ', false,
                                                       nlohmann::json::error_handler_t::replace);
}

void ZoltNetworkUtils::YeetMessageToAlertsChannel(const std::string& text) {
    const std::string payload = AlertPayload(text);
    {
        std::lock_guard lock(Mutex());
        Recorded().push_back(text);
    }
    engine::Log::Warning("[ZoltNetworkUtils] alert recorded for " + backendUrl +
                         "/api/alert (not posted by this build): " + text);
    if (!engine::Application::HasCurrent()) return;
    std::ofstream out(engine::Application::persistentDataPath() / "alerts.jsonl", std::ios::app);
    out << nlohmann::json{{"url", backendUrl + "/api/alert"}, {"body", payload}}.dump() << '\n';
    if (!out) engine::Log::Error("[ZoltNetworkUtils] could not record the alert in alerts.jsonl");
    engine::Log::Info("alert succeeded? False");
}

const std::vector<std::string>& ZoltNetworkUtils::RecordedAlerts() {
    return Recorded();
}

void ZoltNetworkUtils::ClearRecordedAlerts() {
    std::lock_guard lock(Mutex());
    Recorded().clear();
}

}  // namespace StandardModule
