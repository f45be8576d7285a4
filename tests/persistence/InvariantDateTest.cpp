/*
 * Pins the text form MM/dd/yyyy HH:mm:ss in both directions. Valid dates go through Format and
 * back through Parse, so the two must agree to the second. Malformed text and impossible dates
 * must give no date and a non-empty error.
 */
#include "persistence/InvariantDate.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using std::chrono::year;

PrefDate Date(std::chrono::year_month_day day, std::chrono::seconds time = 0s) {
    return std::chrono::sys_days{day} + time;
}

TEST(InvariantDateTest, FormatsAndParsesBack) {
    // The cases reach both ends of the four-digit year range, a leap day, and the second before
    // the 1970 epoch, where the count since the epoch is negative (-1).
    const std::pair<PrefDate, const char*> cases[] = {
        {Date(year{2024} / 2 / 29, 23h + 59min + 59s), "02/29/2024 23:59:59"},
        {Date(year{2023} / 7 / 4, 9h + 5min + 3s), "07/04/2023 09:05:03"},
        {Date(year{1970} / 1 / 1), "01/01/1970 00:00:00"},
        {Date(year{1969} / 12 / 31, 23h + 59min + 59s), "12/31/1969 23:59:59"},
        {Date(year{1} / 1 / 1), "01/01/0001 00:00:00"},
        {Date(year{9999} / 12 / 31, 23h + 59min + 59s), "12/31/9999 23:59:59"},
        {Date(year{2000} / 12 / 1, 12h), "12/01/2000 12:00:00"},
    };
    for (const auto& [date, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(InvariantDate::Format(date), text);
        const InvariantDate::ParseResult parsed = InvariantDate::Parse(text);
        // An empty optional equals no date, so a failed parse shows up here without being
        // dereferenced.
        EXPECT_EQ(parsed.date, date);
        EXPECT_EQ(parsed.error, "");
    }
}

TEST(InvariantDateTest, RefusesAnythingButThePatternAndARealDate) {
    // The entries fail on a day the month lacks (02/29 in 2023, not a leap year), on a field out
    // of range (year 0000, second 60), or on shape alone (a missing leading zero, an outer space,
    // a trailing Z).
    const char* cases[] = {
        "02/30/2024 10:00:00",
        "02/29/2023 10:00:00",
        "04/31/2024 10:00:00",
        "13/01/2024 10:00:00",
        "00/10/2024 10:00:00",
        "01/00/2024 10:00:00",
        "01/01/0000 10:00:00",
        "01/01/2024 24:00:00",
        "01/01/2024 10:60:00",
        "01/01/2024 10:00:60",
        "1/01/2024 10:00:00",
        "01/01/24 10:00:00",
        "01/01/2024 10:00:00 ",
        " 01/01/2024 10:00:00",
        "01/01/2024T10:00:00",
        "01-01-2024 10:00:00",
        "2024/01/01 10:00:00",
        "01/01/2024 10:00",
        "01/01/2024 1a:00:00",
        "+1/01/2024 10:00:00",
        "01/01/2024 10:00:00Z",
        "garbage",
        "",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const InvariantDate::ParseResult parsed = InvariantDate::Parse(text);
        EXPECT_EQ(parsed.date, std::nullopt);
        EXPECT_NE(parsed.error, "");
    }
}

}  // namespace
