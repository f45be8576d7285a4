/*
 * Decides from stored preferences whether the rating prompt may be shown. Check only reads them
 * and logs its reason; AskLater, DisableRate and SetRatePopupCount write the state that later
 * checks see. Check doesn't count an ask itself, so the caller has to record it through
 * SetRatePopupCount.
 */
#include "startup/RateReminder.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "framework/ZoltGameManagerClock.h"
#include "persistence/ZoltPrefs.h"

namespace StandardModule {

bool RateReminder::Check() const {
    if (!RateEnabled()) {
        engine::Log::Info("[RateReminder] not asking: rating is disabled");
        return false;
    }
    const std::int64_t now = ZoltGameManagerClock::GetUtcNowTicks();
    const std::int64_t next = NextRateTicks();
    // A time equal to the next ask already passes, and with nothing stored `next` is 0, so the
    // wait doesn't hold back a first ask.
    if (now < next) {
        engine::Log::Info("[RateReminder] not asking: now " + std::to_string(now) +
                          " is before the next ask at " + std::to_string(next));
        return false;
    }
    const int count = RatePopupCount();
    // With MaxAsks at 3, stored counts 0, 1 and 2 pass and 3 is refused.
    if (count >= MaxAsks) {
        engine::Log::Info("[RateReminder] not asking: asked " + std::to_string(count) +
                          " times of at most " + std::to_string(MaxAsks));
        return false;
    }
    engine::Log::Info("[RateReminder] may ask: asked " + std::to_string(count) + " times, now " +
                      std::to_string(now) + " is past " + std::to_string(next));
    return true;
}

void RateReminder::AskLater() const {
    // A tick is 100 nanoseconds: 86,400 seconds times 10,000,000. The default two days add
    // 1,728,000,000,000 ticks, which needs the 64-bit product.
    constexpr std::int64_t kTicksPerDay = 864'000'000'000;
    SetNextRateTicks(ZoltGameManagerClock::GetUtcNowTicks() + AskLaterDays * kTicksPerDay);
}

void RateReminder::DisableRate() const {
    ZoltPrefs::SetInt(kEnabledKey, 0);
}

int RateReminder::RatePopupCount() const {
    return ZoltPrefs::GetInt(kPopupCountKey, 0);
}

void RateReminder::SetRatePopupCount(int count) const {
    ZoltPrefs::SetInt(kPopupCountKey, count);
}

bool RateReminder::RateEnabled() const {
    // Enabled unless stored otherwise; any value except 1 counts as disabled.
    return ZoltPrefs::GetInt(kEnabledKey, 1) == 1;
}

std::int64_t RateReminder::NextRateTicks() const {
    // Kept as decimal text, since tick counts are far beyond a 32-bit integer.
    const std::string text = ZoltPrefs::GetString(kNextTicksKey, "0").value_or("0");
    std::int64_t ticks = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The end check refuses trailing characters: "12x" parses as 12 but stops before the x, so
    // it's treated as no stored time.
    if (ec != std::errc() || end != text.data() + text.size()) {
        engine::Log::Warning("[RateReminder] stored next ask time \"" + text +
                             "\" is no number; asking as if none was stored");
        return 0;
    }
    return ticks;
}

void RateReminder::SetNextRateTicks(std::int64_t ticks) const {
    ZoltPrefs::SetString(kNextTicksKey, std::to_string(ticks));
}

}  // namespace StandardModule
