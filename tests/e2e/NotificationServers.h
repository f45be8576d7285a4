#pragma once
// The desktop services reminders use, on a private session bus of the test's
// own: python-dbusmock's notification server (its notification_daemon
// template) and a mock systemd user manager that accepts transient units.
// Both record every call, which the test reads back as JSON through
// bus_calls.py. The servers are stopped by their process ids.

#include <sys/types.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "PrivateBus.h"

namespace e2e {

class NotificationServers {
public:
    /// Starts the servers on `bus`; with `scheduler` false only the notification server.
    explicit NotificationServers(const PrivateBus& bus, bool scheduler = true);
    ~NotificationServers();
    NotificationServers(const NotificationServers&) = delete;
    NotificationServers& operator=(const NotificationServers&) = delete;

    /// Empty when both run; otherwise why not (the test fails with it).
    const std::string& Problem() const { return problem_; }
    /// "DBUS_SESSION_BUS_ADDRESS=..." for the program under test.
    std::string Environment() const { return "DBUS_SESSION_BUS_ADDRESS=" + address_; }

    /// Every call the notification server received: [{"method", "args"}, ...].
    nlohmann::json NotificationCalls() const;
    /// Every call the user manager received.
    nlohmann::json SchedulerCalls() const;
    /// The calls of `json` to `method`.
    static std::vector<nlohmann::json> Of(const nlohmann::json& calls, const std::string& method);

private:
    pid_t Start(const std::vector<std::string>& args, const std::string& name);
    bool Helper(const std::vector<std::string>& args, std::string* output = nullptr) const;

    std::filesystem::path dir_;
    std::string address_;
    std::vector<pid_t> pids_;
    std::string problem_;
};

}  // namespace e2e
