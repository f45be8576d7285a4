#pragma once
// Whether the device saves power (a phone's battery saver; a desktop's
// power-saver profile). Asked once a frame, so an answer must be cheap: an
// implementation that asks a service does so on a thread of its own. One
// instance is current for the process; until one is set, nothing saves power.

#include <memory>

namespace platform {

class PowerSaving {
public:
    virtual ~PowerSaving() = default;
    virtual bool IsPowerSaving() const = 0;

    static PowerSaving& Current();
    /// Replaces the current implementation; null restores the one that never saves power.
    static void SetCurrent(std::unique_ptr<PowerSaving> saving);
};

}  // namespace platform
