#pragma once
// What the crash-test child writes at each step, shared with the parent so it
// can work out exactly what the store must hold after any number of steps.
// A step mixes replacements, inserts, deletes and strings from a few bytes to
// several pages, so a torn flush would show as a mixture of two steps.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace crashtest {

struct Write {
    std::string key;
    std::optional<engine::PreferenceStore::Value> value;  // none: delete the key
};

inline constexpr const char* CounterKey = "crash.counter";

inline std::string Blob(std::int32_t step) {
    const std::string unit = std::to_string(step) + ":";
    const std::size_t length = static_cast<std::size_t>(step) * 733 % 9000;
    std::string blob;
    while (blob.size() < length) blob += unit;
    blob.resize(length);
    return blob;
}

inline std::vector<Write> WritesFor(std::int32_t step) {
    return {
        {CounterKey, step},
        {"crash.half", static_cast<float>(step) * 0.5f},
        {"crash.note",
         "step " + std::to_string(step) + std::string(static_cast<std::size_t>(step % 97), '#')},
        {"crash.blob", Blob(step)},
        {"crash.slot." + std::to_string(step % 40), step},
        {"crash.slot." + std::to_string((step + 20) % 40), std::nullopt},
    };
}

}  // namespace crashtest
