#include "platform/PowerSaving.h"

namespace platform {
namespace {

class NoPowerSaving final : public PowerSaving {
public:
    bool IsPowerSaving() const override { return false; }
};

std::unique_ptr<PowerSaving>& Slot() {
    static std::unique_ptr<PowerSaving> current;
    return current;
}

}  // namespace

PowerSaving& PowerSaving::Current() {
    std::unique_ptr<PowerSaving>& slot = Slot();
    // Also runs after SetCurrent(nullptr), which is how null restores the default.
    if (!slot) slot = std::make_unique<NoPowerSaving>();
    return *slot;
}

void PowerSaving::SetCurrent(std::unique_ptr<PowerSaving> saving) {
    // Ends the life of any reference Current returned earlier.
    Slot() = std::move(saving);
}

}  // namespace platform
