/*
 * Converts between a date and fixed-width text. Parse checks the shape first, then cuts the fields
 * out at fixed offsets and checks the calendar day and the time of day. A failure at any stage
 * returns a reason and no date.
 */
#include "persistence/InvariantDate.h"

#include <fmt/format.h>

namespace {

// '0' marks a digit; every other character must appear as it is.
constexpr std::string_view kShape = "00/00/0000 00:00:00";

bool MatchesShape(std::string_view text) {
    if (text.size() != kShape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return false;
    }
    return true;
}

// Checks nothing itself: the range must lie in the text and hold digits, as MatchesShape has shown
// by then.
int Digits(std::string_view text, std::size_t pos, std::size_t count) {
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

InvariantDate::ParseResult Refuse(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

}  // namespace

std::string InvariantDate::Format(PrefDate date) {
    // floor, not a cast: a time before 1970 still belongs to the day it falls in.
    const auto day = std::chrono::floor<std::chrono::days>(date);
    const std::chrono::year_month_day ymd{day};
    // The rest is never negative after the floor: one second before 1970 gives the day 12/31/1969
    // and the time 23:59:59.
    const std::chrono::hh_mm_ss hms{date - day};
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(ymd.month()),
                       static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()),
                       hms.hours().count(), hms.minutes().count(), hms.seconds().count());
}

InvariantDate::ParseResult InvariantDate::Parse(std::string_view text) {
    if (!MatchesShape(text))
        return Refuse(fmt::format("The text does not have the form {}.", Pattern));
    const int year = Digits(text, 6, 4);
    const std::chrono::year_month_day ymd{
        std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(Digits(text, 0, 2))},
        std::chrono::day{static_cast<unsigned>(Digits(text, 3, 2))}};
    // std::chrono counts year 0 as valid, so it is refused separately; ok() refuses days such as
    // 02/30.
    if (year == 0 || !ymd.ok())
        return Refuse(fmt::format("{} is not a day of the calendar.", text.substr(0, 10)));
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2),
              second = Digits(text, 17, 2);
    // Upper bounds are enough, as digits alone cannot make a negative number. A leap second,
    // written as 60, is refused.
    if (hour > 23 || minute > 59 || second > 59)
        return Refuse(fmt::format("{} is not a time of day.", text.substr(11)));
    return {std::chrono::sys_days{ymd} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
                std::chrono::seconds{second},
            {}};
}
