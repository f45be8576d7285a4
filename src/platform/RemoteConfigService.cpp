/*
 * Converts configuration values between text and typed forms and holds the installed service.
 * Parsing is strict: the whole text must be a number, otherwise the typed reads fall back to zero
 * or empty.
 */
#include "platform/RemoteConfigService.h"

#include <charconv>
#include <cmath>

#include "platform/Replaceable.h"

namespace platform {
namespace {

// from_chars ignores the locale and skips no leading space; the end check rejects trailing text,
// so "12px" fails.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

const char* ToString(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success:
            return "Success";
        case LastFetchStatus::Failure:
            return "Failure";
        case LastFetchStatus::Pending:
            return "Pending";
        case LastFetchStatus::NoFetchYet:
            return "NoFetchYet";
    }
    return "?";
}

std::optional<long long> ConfigValue::TryLongValue() const {
    long long whole = 0;
    if (ParseWhole(text, whole)) return whole;
    double fraction = 0;
    // Whole numbers are tried first to keep all their digits, since a double is exact only up to
    // 2^53. "12.9" fails there, parses as a fraction and is cut to 12; the bound lies below 2^63,
    // so the cast cannot overflow.
    if (ParseWhole(text, fraction) && std::isfinite(fraction) && std::abs(fraction) < 9.2e18)
        return static_cast<long long>(fraction);
    return std::nullopt;
}

long long ConfigValue::LongValue() const {
    return TryLongValue().value_or(0);
}

double ConfigValue::DoubleValue() const {
    double value = 0;
    // from_chars accepts "inf" and "nan", hence the finite check.
    return ParseWhole(text, value) && std::isfinite(value) ? value : 0.0;
}

bool ConfigValue::BooleanValue() const {
    // Case-sensitive: "True" and "yes" read as false.
    return text == "true" || text == "1";
}

std::string ConfigValue::TextOf(const DefaultValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const long long* n = std::get_if<long long>(&value)) return std::to_string(*n);
    if (const double* d = std::get_if<double>(&value)) {
        char buffer[64];
        // Without a precision, to_chars writes the shortest text that parses back to the same
        // double, so 0.1 becomes "0.1".
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *d);
        return ec == std::errc() ? std::string(buffer, end) : "0";
    }
    return std::get<std::string>(value);
}

std::shared_ptr<RemoteConfigService> RemoteConfigService::Current() {
    return InstalledService<RemoteConfigService>::Get();
}

void RemoteConfigService::Install(std::shared_ptr<RemoteConfigService> service) {
    InstalledService<RemoteConfigService>::Set(std::move(service));
}

}  // namespace platform
