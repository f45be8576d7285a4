/*
 * Fills an event record with defaults, completes it at send time and hands its JSON to the
 * installed hooks. Hooks are static and shared by all records, and an unset one is skipped.
 */
#include "analytics/PlayerStat.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace StandardModule {
namespace {

std::string Or(const PlayerStat::OptString& s) {
    return s.value_or("");
}

std::optional<std::string> ConfigInfo() {
    if (PlayerStat::RemoteConfigInfo) return PlayerStat::RemoteConfigInfo();
    return std::nullopt;
}

}  // namespace

PlayerStat::PlayerStat(bool useDefaultValues) {
    if (!useDefaultValues) return;
    // The hook runs before the defaults below, so its language, app_version and rconfig3 values
    // are overwritten.
    if (OnPlayerStatInit) OnPlayerStatInit(*this);
    language = "English";
#ifdef TESSIVO_VERSION
    app_version = TESSIVO_VERSION;
#else
    app_version = "0.1.0";
#endif
    // Without remote configuration the game runs offline.
    auto info = ConfigInfo();
    // Null, "" and "{}" all count as no configuration and give "Offline"; other text is kept as it
    // is.
    rconfig3 = (info && !info->empty() && *info != "{}") ? *info : std::string("Offline");
}

// Catches records built without defaults or cleared later; rconfig3 may still end up empty if no
// configuration is available.
void PlayerStat::EnsureConfigInfo() {
    if (rconfig3 && !rconfig3->empty()) return;
    const std::string info = ConfigInfo().value_or("");
    engine::Log::Error("You've overridden PlayerStat without setting rconfig3!");
    engine::Log::Error("Setting rconfig3 to " + info + "!");
    rconfig3 = info;
}

std::string PlayerStat::ToJson() const {
    // ordered_json keeps insertion order, where plain json would sort the keys. dump throws on
    // strings that are not valid UTF-8.
    nlohmann::ordered_json j;
    j["counter"] = Or(counter);
    j["type"] = Or(type);
    j["type_2"] = Or(type_2);
    j["game_mode"] = Or(game_mode);
    j["game_mode_2"] = Or(game_mode_2);
    j["end_state"] = Or(end_state);
    j["boss_info"] = Or(boss_info);
    j["currentLevel"] = currentLevel;
    j["price"] = price;
    j["moves"] = moves;
    j["score"] = score;
    j["currentBalance"] = currentBalance;
    j["grantBalance"] = grantBalance;
    j["ad_type"] = Or(ad_type);
    j["ad_error"] = Or(ad_error);
    j["ad_unit_id"] = Or(ad_unit_id);
    j["ad_action"] = Or(ad_action);
    j["ad_ready"] = Or(ad_ready);
    j["language"] = Or(language);
    j["app_version"] = Or(app_version);
    j["levels_version"] = Or(levels_version);
    j["kingdom"] = Or(kingdom);
    j["rconfig3"] = Or(rconfig3);
    j["eventName"] = Or(eventName);
    return j.dump();
}

void PlayerStat::Send(const std::string& name) {
    eventName = name;
    EnsureConfigInfo();
    // Runs before serialisation, so the hook's changes reach the payload.
    if (OnSendPlayerStat) OnSendPlayerStat(*this);
    engine::Log::Info("Sending In Game Event: " + name);
    const std::string payload = ToJson();
    engine::Log::Info("Event Payload: " + payload);
    // The payload is already built, so it carries the id without this suffix; an unset id becomes
    // "_000000".
    ad_unit_id = ad_unit_id.value_or("") + "_" + NoIDTag;
    if (OnSent) OnSent(name, payload);
}

}  // namespace StandardModule
