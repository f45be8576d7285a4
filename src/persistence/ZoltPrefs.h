#pragma once
// The application's one door to its small persistent settings, over the
// engine's preference store. Every value read or written here is also kept in
// a per-run mirror (_cachedData), so the set of preferences in use can be
// exported and imported as a whole; the mirror starts empty at each launch
// (each engine::Application) and is never persisted by itself. Setters do not
// flush: the engine flushes on pause and on quit, Save() flushes at once.
// Main thread only; an engine::Application must be running.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "persistence/InvariantDate.h"

class ZoltPrefs {
public:
    /// A mirrored value. The string kind may be null: a string getter whose default was
    /// null and found nothing records exactly that.
    using Value = std::variant<std::int32_t, float, std::optional<std::string>>;
    using Mirror = std::map<std::string, Value, std::less<>>;

    static void SetInt(std::string_view key, std::int32_t value);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static void SetString(std::string_view key, std::string value);
    /// The default also when the key holds a number; null only when the default was null.
    static std::optional<std::string> GetString(
        std::string_view key, std::optional<std::string> defaultValue = std::nullopt);

    /// Stored as 1 or 0; any stored integer other than 1 reads as false.
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    /// Stores the negation of GetBool(key, false) and returns the value read back.
    static bool Toggle(std::string_view key);

    /// Counters return the value read back from the store. Increment starts from
    /// `defaultValue` when the key is absent, Decrement from 0. See CounterMath.
    static std::int32_t Increment(std::string_view key, std::int32_t amount, std::int32_t min,
                                  std::int32_t max, std::int32_t defaultValue = 0);
    static float Increment(std::string_view key, float amount, float min, float max,
                           float defaultValue = 0);
    static std::int32_t IncrementWrapping(std::string_view key, std::int32_t amount,
                                          std::int32_t min, std::int32_t max,
                                          std::int32_t defaultValue = 0);
    static float IncrementWrapping(std::string_view key, float amount, float min, float max,
                                   float defaultValue = 0);
    static std::int32_t Decrement(std::string_view key, std::int32_t amount, std::int32_t min,
                                  std::int32_t max);
    static float Decrement(std::string_view key, float amount, float min, float max);
    static std::int32_t DecrementWrapping(std::string_view key, std::int32_t amount,
                                          std::int32_t min, std::int32_t max);
    static float DecrementWrapping(std::string_view key, float amount, float min, float max);

    /// An absent or empty value stores `defaultValue` and returns it. Text that does not
    /// parse is logged and left as it is; the default is returned.
    static PrefDate GetDate(std::string_view key, PrefDate defaultValue);
    static void SetDate(std::string_view key, PrefDate value);

    /// Asks the store only; the mirror is neither read nor changed.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    /// Flushes the store to disk; false (logged by the store) when the disk refused.
    static bool Save();
    /// Empties the mirror and the store (durable at the next flush).
    static void DeleteAll();

    /// The live mirror of this run, not a copy.
    static const Mirror& GetPrefs();
    /// Imports a JSON object entry by entry in its own order (nlohmann::json converts,
    /// but iterates its keys sorted): integers are stored as int with their low 32 bits,
    /// fractions as float, strings as strings; any other kind is logged and skipped.
    /// Then Save(), whose result is returned. An exception ends the import at once and
    /// propagates: what was written stays written, the flush does not happen.
    static bool SetPrefs(const nlohmann::ordered_json& prefs);

private:
    static Mirror& Cache();
    static void Record(std::string_view key, Value value);
    template <class T>
    static void WarnIfEmptyRange(std::string_view op, std::string_view key, T min, T max);

    static inline Mirror _cachedData;
    // The application run _cachedData belongs to; a new run starts it empty.
    static inline std::uint64_t cachedGeneration_ = 0;
};
