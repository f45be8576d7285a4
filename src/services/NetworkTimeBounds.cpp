/*
 * Decides whether a time reported by a network source can be believed. NotBefore gives the lower
 * bound, NotAfter derives the upper one from it, and Check compares a time with both and words the
 * refusal. All of it is computed afresh from the settings passed in; no state is kept.
 */
#include "services/NetworkTimeBounds.h"

#include <fmt/format.h>

#include <algorithm>

namespace StandardModule::Utils {
namespace {

using namespace std::chrono;

#ifndef TESSIVO_BUILD_DAY
#define TESSIVO_BUILD_DAY 20270101
#endif

constexpr int kBuildDay = TESSIVO_BUILD_DAY;

}  // namespace

NetworkTimeBounds::DateTime NetworkTimeBounds::BuildDate() {
    // The day is packed as decimal digits: 20270101 gives 2027, then 202701 % 100 = 1, then
    // 20270101 % 100 = 1.
    const year_month_day day{year{kBuildDay / 10000},
                             month{static_cast<unsigned>(kBuildDay / 100 % 100)},
                             std::chrono::day{static_cast<unsigned>(kBuildDay % 100)}};
    return platform::DateTimeAt(day);
}

NetworkTimeBounds::DateTime NetworkTimeBounds::NotBefore(const Settings& settings) {
    // Zero means "not set", so the Unix epoch itself cannot be chosen as the bound.
    if (settings.timeNotBeforeUnix == 0) return BuildDate();
    // Kept inside the years a DateTime holds, so a wild setting cannot overflow the sum below.
    const auto unix = std::clamp<std::int64_t>(settings.timeNotBeforeUnix, -62'135'596'800,
                                               253'402'300'799 - 200LL * 366 * 86'400);
    return platform::UnixEpoch + seconds{unix};
}

NetworkTimeBounds::DateTime NetworkTimeBounds::NotAfter(const Settings& settings) {
    // The cap of 200 matches the 200 years of room NotBefore leaves below its upper limit; raise
    // both together. Zero or less gives an empty span, in which Check refuses every time.
    const int trustYears = std::clamp(settings.timeTrustYears, 0, 200);
    const year_month_day from{floor<days>(NotBefore(settings))};
    year_month_day to = from + years{trustYears};
    if (!to.ok()) to = to.year() / to.month() / last;  // 29 February into a common year
    // Adding whole days keeps the time of day of NotBefore.
    return NotBefore(settings) + (sys_days{to} - sys_days{from});
}

std::string NetworkTimeBounds::Check(DateTime time, const Settings& settings) {
    const DateTime notBefore = NotBefore(settings), notAfter = NotAfter(settings);
    if (time >= notBefore && time < notAfter) return {};
    return fmt::format("the time {} lies outside the believable span from {} to {}", Format(time),
                       Format(notBefore), Format(notAfter));
}

std::string NetworkTimeBounds::Format(DateTime time) {
    const auto day = floor<days>(time);
    const year_month_day ymd{day};
    const hh_mm_ss clock{floor<seconds>(time - day)};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                       clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

}  // namespace StandardModule::Utils
