/*
 * A background thread asks the system bus for the active power profile, keeps the answer in an
 * atomic flag and sleeps until the next poll or a stop. The mutex guards answered_ and stopping_,
 * and one condition variable serves both directions. Through it the thread tells the constructor
 * of its first answer, and the destructor cuts the thread's sleep short before joining it.
 */
#include "platform/DesktopPowerSaving.h"

#include <systemd/sd-bus.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace platform {
namespace {

struct Profiles {
    const char* name;
    const char* path;
};
constexpr Profiles kDaemons[] = {
    {"org.freedesktop.UPower.PowerProfiles", "/org/freedesktop/UPower/PowerProfiles"},
    {"net.hadess.PowerProfiles", "/net/hadess/PowerProfiles"},
};
// Half a second in microseconds, per call: two silent daemons cost about 1 s, less than the 2 s
// the constructor waits.
constexpr std::uint64_t kCallTimeoutUs = 500'000;
constexpr auto kFirstAnswerWait = std::chrono::seconds{2};

}  // namespace

// The first daemon that answers decides, so "balanced" gives false; nullopt needs both calls to
// fail.
std::optional<bool> DesktopPowerSaving::Ask(sd_bus* bus) {
    for (const Profiles& daemon : kDaemons) {
        sd_bus_error error{};  // SD_BUS_ERROR_NULL, without its C compound literal
        char* profile = nullptr;
        const int r = sd_bus_get_property_string(bus, daemon.name, daemon.path, daemon.name,
                                                 "ActiveProfile", &error, &profile);
        sd_bus_error_free(&error);
        if (r < 0) continue;
        const bool saving = std::string(profile) == "power-saver";
        std::free(profile);
        return saving;
    }
    return std::nullopt;
}

DesktopPowerSaving::DesktopPowerSaving(int pollMs) : pollMs_(pollMs) {
    worker_ = std::thread([this] { Run(); });
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, kFirstAnswerWait, [this] { return answered_; });
}

DesktopPowerSaving::~DesktopPowerSaving() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void DesktopPowerSaving::Run() {
    sd_bus* bus = nullptr;
    const int opened = sd_bus_open_system(&bus);
    if (opened >= 0) sd_bus_set_method_call_timeout(bus, kCallTimeoutUs);
    bool told = false;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // The bus call runs unlocked, so the destructor can set stopping_ meanwhile; the loop
        // condition reads it with the lock held again.
        lock.unlock();
        const std::optional<bool> answer = opened >= 0 ? Ask(bus) : std::nullopt;
        if (!answer && !told) {
            engine::Log::Info(
                "[PowerSaving] no power-profiles service on the system bus; the "
                "frame rate follows the game alone");
            told = true;
        }
        const bool saving = answer.value_or(false);
        // exchange returns the old value, so only a change is logged; a first answer of false
        // matches the initial false and logs nothing.
        if (saving != saving_.exchange(saving))
            engine::Log::Info(std::string("[PowerSaving] the desktop's power saving is ") +
                              (saving ? "on" : "off"));
        lock.lock();
        answered_ = true;
        wake_.notify_all();
        wake_.wait_for(lock, std::chrono::milliseconds{pollMs_}, [this] { return stopping_; });
    }
    lock.unlock();
    if (bus) sd_bus_flush_close_unref(bus);
}

}  // namespace platform
