#pragma once
// When the store's rating prompt may be asked for again: not while disabled,
// not before the next ask time (AskLaterDays days after the last "later"),
// and never after MaxAsks prompts. Three preferences keep its state.

#include <cstdint>

namespace StandardModule {

class RateReminder {
public:
    static constexpr const char* kPopupCountKey = "RateReminder_PopupCount";
    static constexpr const char* kEnabledKey = "RateReminder_Enabled";
    static constexpr const char* kNextTicksKey = "RateReminder_NextTicks";
    static constexpr int MaxAsks = 3;
    int AskLaterDays = 2;

    bool Check() const;
    void AskLater() const;
    void DisableRate() const;

    int RatePopupCount() const;
    void SetRatePopupCount(int count) const;
    bool RateEnabled() const;
    std::int64_t NextRateTicks() const;
    void SetNextRateTicks(std::int64_t ticks) const;
};

}  // namespace StandardModule
