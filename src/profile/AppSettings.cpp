/*
 * Turns configured values into usable ones: the gems for a ladder day, and session numbers from
 * comma-separated text.
 */
#include "profile/AppSettings.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"

int DailyRewardSettings::RewardOfDay(int day) const {
    if (allDayRewards.empty()) return 0;
    const int last = static_cast<int>(allDayRewards.size());
    // With five entries, day 0 reads index 0 and day 9 reads index 4.
    return allDayRewards[static_cast<std::size_t>(std::clamp(day, 1, last) - 1)];
}

std::vector<int> ParseSessionList(std::string_view text, std::string_view what) {
    std::vector<int> out;
    std::size_t start = 0;
    // The <= also visits the empty part after a last comma: "3," yields 3 and logs one error, as
    // empty text does.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view part = text.substr(start, comma - start);
        int value = 0;
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Requiring the whole part to be consumed rejects "3x"; " 10" fails too, since from_chars
        // skips no spaces.
        if (!part.empty() && ec == std::errc{} && ptr == part.data() + part.size())
            out.push_back(value);
        else
            engine::Log::Errorf(
                "[ProfileManager] {} in {}: \"{}\" is not a session number; "
                "it is left out",
                what, AppSettings::kResourcePath, part);
        start = comma + 1;
    }
    return out;
}
