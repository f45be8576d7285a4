#pragma once
// Dates as preferences keep them: the invariant text "MM/dd/yyyy HH:mm:ss"
// (24-hour clock, no zone). Whether a value meant UTC or local time is not
// recorded; each key keeps one convention, chosen by the code that owns it.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

/// A preference date, to the second (the text has no finer field).
using PrefDate = std::chrono::sys_seconds;

class InvariantDate {
public:
    static constexpr std::string_view Pattern = "MM/dd/yyyy HH:mm:ss";

    struct ParseResult {
        std::optional<PrefDate> date;
        std::string error;  // why the text was refused; empty on success
    };

    /// Years 1 to 9999 round-trip; a date outside them is written but does not parse back.
    static std::string Format(PrefDate date);
    /// Accepts exactly the pattern: two-digit fields, a four-digit year from 0001,
    /// a real calendar day and a time of day. No surrounding spaces.
    static ParseResult Parse(std::string_view text);
};
