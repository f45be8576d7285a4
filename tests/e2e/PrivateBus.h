#pragma once
// A real dbus-daemon on a private socket in a test's folder, and a small
// power-profiles service of the test's own on it: it owns the daemon's bus
// name, answers its "ActiveProfile" property with what the test set and runs
// on a thread of its own. The daemon is stopped by its process id.

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

struct sd_bus_message;

namespace e2e {

class PrivateBus {
public:
    explicit PrivateBus(std::filesystem::path dir);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    /// Empty when it runs; otherwise why not (the test fails with it).
    const std::string& Problem() const { return problem_; }
    /// "unix:path=..." for DBUS_SYSTEM_BUS_ADDRESS.
    std::string Address() const { return "unix:path=" + (dir_ / "bus.sock").string(); }

private:
    std::filesystem::path dir_;
    pid_t pid_ = -1;
    std::string problem_;
};

class PowerProfilesService {
public:
    /// Serves `profile` on `bus` under the daemon's current bus name.
    PowerProfilesService(const PrivateBus& bus, std::string profile);
    ~PowerProfilesService();
    PowerProfilesService(const PowerProfilesService&) = delete;
    PowerProfilesService& operator=(const PowerProfilesService&) = delete;

    const std::string& Problem() const { return problem_; }
    std::string Profile() const;
    /// How many times a client read the property.
    int Reads() const { return reads_.load(); }

    /// The property's answer (the service's thread).
    int AppendProfile(sd_bus_message* reply);

private:
    void Serve(const std::string& address);

    mutable std::mutex mutex_;
    std::string profile_;
    std::string problem_;
    std::atomic<int> reads_{0};
    std::atomic<bool> ready_{false}, stopping_{false};
    std::thread thread_;
};

}  // namespace e2e
