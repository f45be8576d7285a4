/*
 * Reads and writes preferences through the engine's store and mirrors each value it touches in
 * memory, which is what the support export later takes from GetPrefs. Integers, floats and strings
 * are the stored types; booleans, dates and counters are built on them and so reach the mirror by
 * the same path. The mirror belongs to one application generation and starts empty in the next.
 * Setters do not flush the store themselves: that happens in Save, which SetPrefs calls once after
 * a whole import.
 */
#include "persistence/ZoltPrefs.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "persistence/CounterMath.h"

namespace {

engine::PreferenceStore& Store() {
    return engine::Application::Current().Prefs();
}

// A double beyond float's range becomes an infinity rather than undefined behaviour.
float ToFloat(double d) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Infinities and NaN skip this branch and are cast as they are. 1e39 is finite but above
    // float's limit of about 3.4e38, so it becomes +infinity, and -1e39 becomes -infinity.
    if (std::isfinite(d) && std::abs(d) > std::numeric_limits<float>::max())
        return d > 0 ? kInf : -kInf;
    return static_cast<float>(d);
}

// Whole numbers of any width keep their low 32 bits (4294967297 stores 1).
std::int32_t LowBits(const nlohmann::ordered_json& value) {
    // Unsigned values are read as such because they may exceed the signed 64-bit range. Negative
    // ones keep their bit pattern, so -1 stays -1, while 4294967295 also ends up as -1.
    const auto bits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>()
                          : static_cast<std::uint64_t>(value.get<std::int64_t>());
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

// The JSON type picks the stored type: 2 is imported as an integer and 2.0 as a float. Booleans,
// nulls, arrays and objects are logged and skipped, and the import goes on.
void ImportEntry(const std::string& key, const nlohmann::ordered_json& value) {
    if (value.is_number_integer()) {
        ZoltPrefs::SetInt(key, LowBits(value));
    } else if (value.is_number_float()) {
        ZoltPrefs::SetFloat(key, ToFloat(value.get<double>()));
    } else if (value.is_string()) {
        ZoltPrefs::SetString(key, value.get<std::string>());
    } else {
        engine::Log::Error(fmt::format("Unhandled pref type {}!", value.type_name()));
    }
}

}  // namespace

// Reach the mirror through this method, not the field: the generation check here is what drops
// values left over from an earlier application run.
ZoltPrefs::Mirror& ZoltPrefs::Cache() {
    const std::uint64_t generation = engine::Application::Generation();
    if (cachedGeneration_ != generation) {
        cachedGeneration_ = generation;
        _cachedData.clear();
    }
    return _cachedData;
}

// Looks the key up as a view first, so a key string is built only for a new entry.
void ZoltPrefs::Record(std::string_view key, Value value) {
    Mirror& mirror = Cache();
    if (auto it = mirror.find(key); it != mirror.end()) {
        it->second = std::move(value);
    } else {
        mirror.emplace(std::string(key), std::move(value));
    }
}

template <class T>
void ZoltPrefs::WarnIfEmptyRange(std::string_view op, std::string_view key, T min, T max) {
    if (CounterMath::IsEmptyRange(min, max))
        engine::Log::Warningf(
            "[Prefs] {} of {}: the range {}..{} is empty; the value is kept at {}", op, key, min,
            max, min);
}

void ZoltPrefs::SetInt(std::string_view key, std::int32_t value) {
    Record(key, value);
    Store().SetInt(key, value);
}

// The result is mirrored even when it is the default. Reading an absent key with default 5 records
// 5, so an export contains it although no setter was called.
std::int32_t ZoltPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    const std::int32_t value = Store().GetInt(key, defaultValue);
    Record(key, value);
    return value;
}

void ZoltPrefs::SetFloat(std::string_view key, float value) {
    Record(key, value);
    Store().SetFloat(key, value);
}

float ZoltPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float value = Store().GetFloat(key, defaultValue);
    Record(key, value);
    return value;
}

void ZoltPrefs::SetString(std::string_view key, std::string value) {
    // The mirror has to get its copy first, because the next line moves the text away.
    Record(key, value);
    Store().SetString(key, std::move(value));
}

std::optional<std::string> ZoltPrefs::GetString(std::string_view key,
                                                std::optional<std::string> defaultValue) {
    std::optional<std::string> value = std::move(defaultValue);
    if (auto stored = Store().Get(key)) {
        // A stored value of another type counts as absent: the default stays in place, and a null
        // default is mirrored as null.
        if (auto* text = std::get_if<std::string>(&*stored)) value = std::move(*text);
    }
    Record(key, value);
    return value;
}

void ZoltPrefs::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

// Only 1 reads as true; a stored 2 gives false.
bool ZoltPrefs::GetBool(std::string_view key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

// An absent key counts as false, so the first toggle stores true. The result is read back from the
// store, not computed.
bool ZoltPrefs::Toggle(std::string_view key) {
    SetBool(key, !GetBool(key, false));
    return GetBool(key, false);
}

std::int32_t ZoltPrefs::Increment(std::string_view key, std::int32_t amount, std::int32_t min,
                                  std::int32_t max, std::int32_t defaultValue) {
    // The default is the starting point, not the result: for an absent key with default 10 and
    // amount 5, AddClamped receives 10 and 5.
    SetInt(key, CounterMath::AddClamped(GetInt(key, defaultValue), amount, min, max));
    return GetInt(key, 0);
}

float ZoltPrefs::Increment(std::string_view key, float amount, float min, float max,
                           float defaultValue) {
    SetFloat(key, CounterMath::AddClamped(GetFloat(key, defaultValue), amount, min, max));
    return GetFloat(key, 0);
}

std::int32_t ZoltPrefs::IncrementWrapping(std::string_view key, std::int32_t amount,
                                          std::int32_t min, std::int32_t max,
                                          std::int32_t defaultValue) {
    // This only logs; the calculation below still runs with the same bounds.
    WarnIfEmptyRange("IncrementWrapping", key, min, max);
    SetInt(key, CounterMath::AddWrapping(GetInt(key, defaultValue), amount, min, max));
    return GetInt(key, 0);
}

float ZoltPrefs::IncrementWrapping(std::string_view key, float amount, float min, float max,
                                   float defaultValue) {
    WarnIfEmptyRange("IncrementWrapping", key, min, max);
    SetFloat(key, CounterMath::AddWrapping(GetFloat(key, defaultValue), amount, min, max));
    return GetFloat(key, 0);
}

std::int32_t ZoltPrefs::Decrement(std::string_view key, std::int32_t amount, std::int32_t min,
                                  std::int32_t max) {
    // Widened to 64 bits before the sign changes, because -2147483648 has no positive counterpart
    // in 32 bits. An absent key counts down from 0.
    SetInt(key, CounterMath::AddClamped(GetInt(key, 0), -std::int64_t{amount}, min, max));
    return GetInt(key, 0);
}

float ZoltPrefs::Decrement(std::string_view key, float amount, float min, float max) {
    SetFloat(key, CounterMath::AddClamped(GetFloat(key, 0), -amount, min, max));
    return GetFloat(key, 0);
}

std::int32_t ZoltPrefs::DecrementWrapping(std::string_view key, std::int32_t amount,
                                          std::int32_t min, std::int32_t max) {
    WarnIfEmptyRange("DecrementWrapping", key, min, max);
    SetInt(key, CounterMath::AddWrapping(GetInt(key, 0), -std::int64_t{amount}, min, max));
    return GetInt(key, 0);
}

float ZoltPrefs::DecrementWrapping(std::string_view key, float amount, float min, float max) {
    WarnIfEmptyRange("DecrementWrapping", key, min, max);
    SetFloat(key, CounterMath::AddWrapping(GetFloat(key, 0), -amount, min, max));
    return GetFloat(key, 0);
}

// Reading can also write: when the text is absent or empty, the default is stored under the key.
// Text that does not parse is logged and left in the store, and the caller gets the default.
PrefDate ZoltPrefs::GetDate(std::string_view key, PrefDate defaultValue) {
    const std::optional<std::string> text = GetString(key, std::nullopt);
    if (!text || text->empty()) {
        SetDate(key, defaultValue);
        return defaultValue;
    }
    InvariantDate::ParseResult parsed = InvariantDate::Parse(*text);
    if (parsed.date) return *parsed.date;
    engine::Log::Error("Error parsing saved date for key " + std::string(key) + ": " + *text +
                       "\n" + parsed.error);
    return defaultValue;
}

void ZoltPrefs::SetDate(std::string_view key, PrefDate value) {
    SetString(key, InvariantDate::Format(value));
}

// Asks the store and not the mirror, which may hold a default for a key that was never stored.
bool ZoltPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

void ZoltPrefs::DeleteKey(std::string_view key) {
    // Removed from the mirror too, or the next export would bring the deleted key back.
    Mirror& mirror = Cache();
    if (auto it = mirror.find(key); it != mirror.end()) mirror.erase(it);
    Store().DeleteKey(key);
}

bool ZoltPrefs::Save() {
    return Store().Flush();
}

// Does not flush; in an import, the SetPrefs call that follows does.
void ZoltPrefs::DeleteAll() {
    Cache().clear();
    Store().DeleteAll();
}

// The reference is to the live mirror, which any getter or setter may change, so do not call them
// while looping over it.
const ZoltPrefs::Mirror& ZoltPrefs::GetPrefs() {
    return Cache();
}

// Adds to what is stored and overwrites equal keys, but removes nothing; a full replacement needs
// DeleteAll first. The result is that of the flush, so a skipped entry does not make it false.
bool ZoltPrefs::SetPrefs(const nlohmann::ordered_json& prefs) {
    if (!prefs.is_object()) {
        engine::Log::Errorf("[Prefs] preferences to import must be a JSON object, not {}",
                            prefs.type_name());
        return false;
    }
    for (const auto& [key, value] : prefs.items()) ImportEntry(key, value);
    return Save();
}
