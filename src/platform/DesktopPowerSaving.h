#pragma once
// The desktop's power-saver profile, read from the power-profiles daemon over
// the system D-Bus (its "ActiveProfile" property; the daemon's current name
// first, then its older one). A thread of its own asks every few seconds; the
// first answer is awaited briefly at construction so that a start already in
// power saving begins so. Without a bus or a daemon, nothing saves power
// (logged once).

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/PowerSaving.h"

struct sd_bus;

namespace platform {

class DesktopPowerSaving final : public PowerSaving {
public:
    explicit DesktopPowerSaving(int pollMs = 2000);
    ~DesktopPowerSaving() override;
    DesktopPowerSaving(const DesktopPowerSaving&) = delete;
    DesktopPowerSaving& operator=(const DesktopPowerSaving&) = delete;

    bool IsPowerSaving() const override { return saving_.load(); }

    /// The profile's answer on `bus`: power saving or not; empty when no daemon answers.
    static std::optional<bool> Ask(sd_bus* bus);

private:
    void Run();

    const int pollMs_;
    std::atomic<bool> saving_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool answered_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace platform
