#include "analytics/EventSinks.h"

#include <fmt/format.h>

#include <random>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace StandardModule {

std::string StatValueText(const StatValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* whole = std::get_if<long long>(&value)) return std::to_string(*whole);
    // Formatting without a locale keeps the decimal point, so 0.5 gives "0.5" everywhere.
    return fmt::format("{}", std::get<double>(value));
}

std::string RandomIdentifier() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 8; ++i) {
        // Each of the 8 draws gives 4 digits from its low 16 bits, making 32 in all.
        unsigned bits = device();
        for (int j = 0; j < 4; ++j, bits >>= 4) id += kHex[bits & 15];
    }
    return id;
}

void LocalAttribution::GetDeviceId(std::function<void(const std::string&)> answer) {
    std::string id = engine::PlayerPrefs::GetString(kDeviceIdPrefKey);
    if (id.empty()) {
        id = RandomIdentifier();
        engine::PlayerPrefs::SetString(kDeviceIdPrefKey, id);
    }
    // Runs before this call returns; an empty callback is skipped, but the identifier is still
    // created.
    if (answer) answer(id);
}

void LocalAttribution::SendCustomEvent(const std::string& name, const std::string& json) {
    engine::Log::Info("[Attribution] recorded event " + name);
    std::lock_guard lock(mutex_);
    recorded_.push_back({name, json, {}});
}

std::vector<RecordedEvent> LocalAttribution::Recorded() const {
    std::lock_guard lock(mutex_);
    return recorded_;
}

void LocalEngineAnalytics::CustomEvent(const std::string& name, const StatParams& dictionary) {
    engine::Log::Info("[EngineAnalytics] recorded event " + name + " with " +
                      std::to_string(dictionary.size()) + " values");
    std::lock_guard lock(mutex_);
    recorded_.push_back({name, {}, dictionary});
}

std::vector<RecordedEvent> LocalEngineAnalytics::Recorded() const {
    std::lock_guard lock(mutex_);
    return recorded_;
}

EventSinks& EventSinks::Current() {
    static EventSinks sinks;
    return sinks;
}

}  // namespace StandardModule
