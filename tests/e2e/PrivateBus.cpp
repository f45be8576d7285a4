/*
 * Spawns a dbus-daemon from a configuration file written into the given folder and polls it with
 * throwaway client connections until one succeeds. The service is another client of that daemon:
 * its thread connects, exports one property and claims a name, while its constructor blocks until
 * ready_ is set or the deadline passes. Failures end up as text in problem_ and are not thrown, so
 * callers check Problem() after construction. The mutex guards that text and the profile, and
 * atomics carry the flags and the read count between the threads.
 */
#include "PrivateBus.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <vector>

extern char** environ;

namespace e2e {
namespace {

constexpr auto kStartDeadline = std::chrono::seconds{20};

// The open policy lets a client own a name and call others without further rules. @SOCKET@ is
// filled in by the constructor.
const char* kBusConfig =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:path=@SOCKET@</listen>
<policy context="default"><allow send_destination="*" eavesdrop="true"/>
<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>
)";

// The userdata is the `this` that Serve passes when it registers the table.
int ReadActiveProfile(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                      void* userdata, sd_bus_error*) {
    return static_cast<PowerProfilesService*>(userdata)->AppendProfile(reply);
}

const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ActiveProfile", "s", ReadActiveProfile, 0, 0),
    SD_BUS_VTABLE_END,
};

constexpr const char* kName = "org.freedesktop.UPower.PowerProfiles";
constexpr const char* kPath = "/org/freedesktop/UPower/PowerProfiles";

}  // namespace

PrivateBus::PrivateBus(std::filesystem::path dir) : dir_(std::move(dir)) {
    std::filesystem::create_directories(dir_);
    std::string config = kBusConfig;
    // 8 is the length of "@SOCKET@". The path must match the one Address() builds, or clients
    // would look for another socket.
    config.replace(config.find("@SOCKET@"), 8, (dir_ / "bus.sock").string());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // daemon reads it.
    std::ofstream(dir_ / "bus.conf") << config;
    const std::string program = "/usr/bin/dbus-daemon";
    const std::string configArg = "--config-file=" + (dir_ / "bus.conf").string();
    // --nofork keeps the daemon in the spawned process, so pid_ stays the right one to wait for
    // and to signal.
    std::vector<char*> argv{const_cast<char*>(program.c_str()),
                            const_cast<char*>(configArg.c_str()), const_cast<char*>("--nofork"),
                            const_cast<char*>("--nopidfile"), nullptr};
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
        problem_ = "dbus-daemon could not be started (is the package dbus-daemon installed?)";
        return;
    }
    // Ready when a client can connect, polled against a deadline.
    const auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // WNOHANG gives 0 while the daemon runs. Once it has exited this call also reaps it, so
        // pid_ is cleared to keep the destructor from signalling an id that may be reused.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            problem_ = "dbus-daemon exited at start";
            return;
        }
        sd_bus* bus = nullptr;
        if (sd_bus_new(&bus) >= 0 && sd_bus_set_address(bus, Address().c_str()) >= 0 &&
            sd_bus_set_bus_client(bus, 1) >= 0 && sd_bus_start(bus) >= 0) {
            sd_bus_flush_close_unref(bus);
            return;
        }
        sd_bus_unref(bus);
        ::usleep(20'000);
    }
    // pid_ stays set here, so the destructor still stops the daemon.
    problem_ = "dbus-daemon did not take connections in time";
}

PrivateBus::~PrivateBus() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

PowerProfilesService::PowerProfilesService(const PrivateBus& bus, std::string profile)
    : profile_(std::move(profile)) {
    // The lambda owns a copy of the address, which Serve's reference parameter stays bound to for
    // the thread's whole life.
    thread_ = std::thread([this, address = bus.Address()] { Serve(address); });
    const auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
    while (!ready_ && std::chrono::steady_clock::now() < deadline) ::usleep(10'000);
    std::lock_guard lock(mutex_);
    // A message already left by Serve is more exact than the timeout, so it is kept.
    if (!ready_ && problem_.empty()) problem_ = "the power-profiles service did not start in time";
}

PowerProfilesService::~PowerProfilesService() {
    // The flag has to be set before the join, since it is what ends Serve's loop.
    stopping_ = true;
    thread_.join();
}

std::string PowerProfilesService::Profile() const {
    std::lock_guard lock(mutex_);
    return profile_;
}

int PowerProfilesService::AppendProfile(sd_bus_message* reply) {
    // Counted before the answer is sent, so a client that has its reply is already included in
    // Reads().
    ++reads_;
    return sd_bus_message_append(reply, "s", Profile().c_str());
}

void PowerProfilesService::Serve(const std::string& address) {
    sd_bus* bus = nullptr;
    sd_bus_slot* slot = nullptr;
    const auto fail = [&](const char* what, int r) {
        std::lock_guard lock(mutex_);
        problem_ = std::string(what) + " failed: " + std::to_string(r);
    };
    int r = sd_bus_new(&bus);
    if (r >= 0) r = sd_bus_set_address(bus, address.c_str());
    if (r >= 0) r = sd_bus_set_bus_client(bus, 1);
    if (r >= 0) r = sd_bus_start(bus);
    if (r < 0) {
        fail("connecting to the private bus", r);
        sd_bus_unref(bus);
        return;
    }
    // The property is exported before the name is claimed, so a client that finds the name can
    // read it at once.
    r = sd_bus_add_object_vtable(bus, &slot, kPath, kName, kVtable, this);
    if (r >= 0) r = sd_bus_request_name(bus, kName, 0);
    if (r < 0) {
        fail("serving the power profiles", r);
    } else {
        ready_ = true;
        while (!stopping_) {
            r = sd_bus_process(bus, nullptr);
            if (r < 0) break;
            // Waits only when nothing was left to process, and at most 50 ms, which bounds how
            // long a stop goes unnoticed.
            if (r == 0) sd_bus_wait(bus, 50'000);
        }
    }
    sd_bus_slot_unref(slot);
    // Closing the connection gives the name back, so a later service on the same bus can claim it.
    sd_bus_flush_close_unref(bus);
}

}  // namespace e2e
