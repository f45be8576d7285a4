/*
 * Builds the ad exclusion record from JSON text and extends its model list from comma-separated
 * text. FromJson starts from a record that excludes nothing and passes each member through
 * ReadMember, which overwrites a default only with a value of the right kind. One bad member
 * therefore costs only itself, and the others are still read. AppendDevices works on the finished
 * record and can be called repeatedly.
 */
#include "services/DeviceExclusionInfo.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

#include "engine/core/Log.h"

namespace {

std::string TrimLower(std::string_view piece) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!piece.empty() && blank(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && blank(piece.back())) piece.remove_suffix(1);
    std::string out(piece);
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char for
    // non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void Ignored(std::string_view source, const char* name, std::string_view why) {
    engine::Log::Warning(
        fmt::format("[DeviceExclusionInfo] {0}: \"{1}\" ignored: {2}", source, name, why));
}

/// A whole number that fits `T`; the library's own conversion of a float beyond the range of
/// `T` is undefined behaviour, so the range is checked on the double first.
template <class T>
std::optional<T> WholeNumber(const nlohmann::json& value) {
    // Booleans and quoted numbers stop here. For int, 3.0 passes as 3, while 3.5 and 3e9 are
    // refused, the latter for exceeding 2147483647.
    if (!value.is_number()) return std::nullopt;
    const double d = value.get<double>();
    if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
          d <= static_cast<double>(std::numeric_limits<T>::max())) ||
        d != std::floor(d))
        return std::nullopt;
    if (value.is_number_integer()) return value.get<T>();
    return static_cast<T>(d);
}

template <class T>
void ReadMember(const nlohmann::json& record, const char* name, T& into, std::string_view source) {
    // An absent member is normal and keeps its default without a warning.
    if (!record.contains(name)) return;
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (const auto whole = WholeNumber<T>(record.at(name)))
            into = *whole;
        else
            Ignored(source, name, "not a whole number within range: " + record.at(name).dump());
        return;
    }
    try {
        // The conversion finishes before the assignment, so a list with one non-string element
        // throws and leaves the whole default list in place.
        into = record.at(name).get<T>();
    } catch (const nlohmann::json::exception& e) {
        Ignored(source, name, e.what());
    }
}

}  // namespace

DeviceExclusionInfo DeviceExclusionInfo::FromJson(std::string_view text, std::string_view source) {
    DeviceExclusionInfo info;
    // With exceptions switched off, malformed text yields a discarded value, which is not an
    // object and so takes the same path as a valid array or number.
    const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (!record.is_object()) {
        engine::Log::Warning(fmt::format(
            "[DeviceExclusionInfo] {0} is not a JSON object; nothing excluded", source));
        return info;
    }
    ReadMember(record, "memoryThreshold", info.memoryThreshold, source);
    ReadMember(record, "minimumSdkVersion", info.minimumSdkVersion, source);
    ReadMember(record, "exclusionList", info.exclusionList, source);
    return info;
}

// Given "Abc 1,,ABC 1 , x-2" and an empty list, this adds "abc 1" and "x-2": the empty piece is
// skipped and the repeat is found. Entries read by FromJson keep their case, so the same model may
// be listed in two spellings; DeviceInfo::IsExcluded normalises both.
void DeviceExclusionInfo::AppendDevices(std::string_view commaSeparated) {
    while (!commaSeparated.empty()) {
        const std::size_t comma = commaSeparated.find(',');
        // Without a comma left, find returns npos and substr takes all the remaining text as the
        // last piece.
        std::string piece = TrimLower(commaSeparated.substr(0, comma));
        if (!piece.empty() &&
            std::find(exclusionList.begin(), exclusionList.end(), piece) == exclusionList.end())
            exclusionList.push_back(std::move(piece));
        if (comma == std::string_view::npos) break;
        commaSeparated.remove_prefix(comma + 1);
    }
}
