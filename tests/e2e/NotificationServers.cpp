/*
 * Puts mock desktop services on a private D-Bus session bus and reads back the calls they
 * recorded. The constructor spawns each service as a Python process through Start, which waits
 * until the service's name is on the bus; the first failure is kept in problem_ and no further
 * service is started. The queries each run bus_calls.py as a short process of its own against the
 * same address, so the bus has to be up as long as calls are read. Of then picks one method's
 * arguments out of the parsed list.
 */
#include "NotificationServers.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "TessivoProgram.h"

extern char** environ;

namespace e2e {
namespace {

const char* kPython = "/usr/bin/python3";

std::filesystem::path HelperScript() {
    return std::filesystem::path(TESSIVO_E2E_DIR) / "bus_calls.py";
}

}  // namespace

NotificationServers::NotificationServers(const PrivateBus& bus, bool scheduler)
    : address_(bus.Address()) {
    if (!bus.Problem().empty()) {
        problem_ = bus.Problem();
        return;
    }
    Start({kPython, "-m", "dbusmock", "--session", "--template", "notification_daemon"},
          "org.freedesktop.Notifications");
    if (scheduler && problem_.empty()) {
        // Started from a bare name, path and interface instead of a template, so the mock has no
        // methods until the "scheduler" helper call below adds them.
        Start({kPython, "-m", "dbusmock", "--session", "org.freedesktop.systemd1",
               "/org/freedesktop/systemd1", "org.freedesktop.systemd1.Manager"},
              "org.freedesktop.systemd1");
        if (problem_.empty() && !Helper({"scheduler"}))
            problem_ = "the mock user manager did not take its methods";
    }
}

// Each wait blocks until the process has ended, so no mock outlives this object or stays behind as
// a zombie.
NotificationServers::~NotificationServers() {
    for (const pid_t pid : pids_) {
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

pid_t NotificationServers::Start(const std::vector<std::string>& args, const std::string& name) {
    std::vector<std::string> env;
    // An inherited bus address is dropped before the private one is added. With both entries
    // present, a mock could join the desktop's real session bus.
    for (char** e = environ; *e; ++e)
        if (!std::string(*e).starts_with("DBUS_SESSION_BUS_ADDRESS=")) env.emplace_back(*e);
    env.push_back(Environment());
    std::vector<char*> envp, argv;
    // The pointers are taken only once `env` is complete, since a later push_back could move the
    // strings they point into.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, kPython, nullptr, nullptr, argv.data(), envp.data()) != 0) {
        problem_ = "python3 could not be started for " + name;
        return -1;
    }
    // Recorded before the wait, so the destructor also ends a process whose name never appears on
    // the bus.
    pids_.push_back(pid);
    // Ready when its name is on the bus, polled by the helper against a deadline.
    if (!Helper({"wait", name}))
        problem_ = name + " did not appear on the private bus (is python3-dbusmock installed?)";
    return pid;
}

// The output is handed over even when the helper fails; only the exit code decides the result.
bool NotificationServers::Helper(const std::vector<std::string>& args, std::string* output) const {
    std::vector<std::string> all{HelperScript().string()};
    all.insert(all.end(), args.begin(), args.end());
    const RunResult run = RunProgram(kPython, all, dir_.empty() ? "/" : dir_, {Environment()});
    if (output) *output = run.output;
    return run.exitCode == 0;
}

// A failed helper gives an empty array. Output that is not JSON gives a discarded value instead of
// an exception, and Of takes that as no calls because it is not an array.
nlohmann::json NotificationServers::NotificationCalls() const {
    std::string out;
    if (!Helper({"calls", "org.freedesktop.Notifications", "/org/freedesktop/Notifications"}, &out))
        return nlohmann::json::array();
    return nlohmann::json::parse(out, nullptr, false);
}

nlohmann::json NotificationServers::SchedulerCalls() const {
    std::string out;
    if (!Helper({"calls", "org.freedesktop.systemd1", "/org/freedesktop/systemd1"}, &out))
        return nlohmann::json::array();
    return nlohmann::json::parse(out, nullptr, false);
}

std::vector<nlohmann::json> NotificationServers::Of(const nlohmann::json& calls,
                                                    const std::string& method) {
    std::vector<nlohmann::json> out;
    if (!calls.is_array()) return out;
    for (const nlohmann::json& call : calls)
        if (call.value("method", "") == method) out.push_back(call["args"]);
    return out;
}

}  // namespace e2e
