/*
 * Builds one analytics record and delivers it to several receivers. The constructor takes defaults
 * from the device and from static hooks shared by all records, and callers set the rest.
 * SendEvent, SendAdEvent and SendFirebaseEvent share one private routine that completes the
 * record, serialises it, notifies listeners and then calls the sinks, which get the data in
 * different shapes. Hooks have to be installed before a record is created for its defaults to come
 * from them.
 */
#include "analytics/PlayerStat.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <random>

#include "analytics/EventSinks.h"
#include "analytics/ZoltNetworkUtils.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/DeviceInfo.h"

namespace StandardModule {
namespace {

std::string Or(const PlayerStat::OptString& s) {
    return s.value_or("");
}

std::optional<std::string> ConfigInfo() {
    if (PlayerStat::RemoteConfigInfo) return PlayerStat::RemoteConfigInfo();
    return std::nullopt;
}

// True for null, blank text and JSON null, {} or []. The parse doesn't throw: malformed text comes
// back discarded and counts as content.
bool BlankOrEmptyJson(const std::optional<std::string>& info) {
    if (!info) return true;
    const auto first = info->find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return true;
    const auto value = nlohmann::json::parse(*info, nullptr, false);
    return !value.is_discarded() && (value.is_null() || value.empty()) && !value.is_number() &&
           !value.is_boolean();
}

std::string Invariant(float value) {
    return fmt::format("{}", value);
}

}  // namespace

// The generator is seeded once, on the first draw. Draws start at 0 and stay below 1, so a
// probability of 1 always passes in SendToMonitoring.
std::function<double()> PlayerStat::DrawSample = [] {
    static std::mt19937_64 random{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(random);
};

// OnPlayerStatInit runs first, so a language or app_version it sets is overwritten below. With
// false no hook runs and the strings stay null.
PlayerStat::PlayerStat(bool useDefaultValues) {
    if (!useDefaultValues) return;
    if (OnPlayerStatInit) OnPlayerStatInit(*this);
    language = platform::DeviceInfo::Current().SystemLanguage();
    app_version = platform::DeviceInfo::Current().ApplicationVersion();
    if (RemoteConfigInfo) {
        const auto info = ConfigInfo();
        const bool offline = OfflineMode && OfflineMode();
        // With offline mode on, {} becomes Offline; with it off, {} stays. A null summary while
        // online becomes an empty string, which EnsureConfigInfo later treats as unset.
        rconfig3 = BlankOrEmptyJson(info) && offline ? std::string("Offline") : info.value_or("");
    }
    if (CurrentFrameRate) {
        if (const auto rate = CurrentFrameRate()) ad_type = fmt::format("{:.2f}", *rate);
    }
}

// An empty rconfig3 counts as missing, and the hook is asked again because configuration may have
// arrived since construction. The text is taken without the Offline substitution, so it can still
// be empty, but it is no longer null.
void PlayerStat::EnsureConfigInfo() {
    if (rconfig3 && !rconfig3->empty()) return;
    const std::string info = ConfigInfo().value_or("");
    engine::Log::Error("You've overridden PlayerStat without setting rconfig3!");
    engine::Log::Error("Setting rconfig3 to " + info + "!");
    rconfig3 = info;
}

std::string PlayerStat::ToJson() const {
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
    // The replace handler substitutes invalid UTF-8. The default one would throw, and Send calls
    // this outside its try block, so one bad byte would abort the send.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

StatParams PlayerStat::getFBParams(const std::string& deviceId) const {
    // Integer division gives the second part the extra character of an odd length: a 5-character
    // id splits into 2 and 3. An empty id gives two empty parts.
    const std::size_t half = deviceId.size() / 2;
    auto whole = [](long long n) { return StatValue(n); };
    return {
        {"kochava_local_device_id_1", deviceId.substr(0, half)},
        {"kochava_local_device_id_2", deviceId.substr(half)},
        {"type", Or(type)},
        {"type_2", Or(type_2)},
        {"score", whole(score)},
        {"boss_info", Or(boss_info)},
        {"end_state", Or(end_state)},
        {"ad_type", Or(ad_type)},
        {"ad_error", Or(ad_error)},
        {"ad_action", Or(ad_action)},
        {"ad_ready", Or(ad_ready)},
        {"language", Or(language)},
        {"app_version", Or(app_version)},
        {"currentlevel", whole(currentLevel)},
        {"highestLevel", whole(engine::PlayerPrefs::GetInt("HS", 0))},
        {"grantBalance", whole(grantBalance)},
        {"price", StatValue(static_cast<double>(price))},
        {"counter", Or(counter)},
        {"kingdom", Or(kingdom)},
        {"ad_unit_id", Or(ad_unit_id)},
        {"currentBalance", whole(currentBalance)},
        {"game_mode", Or(game_mode)},
        {"game_mode_2", Or(game_mode_2)},
        {"moves", whole(moves)},
        {"rconfig3", Or(rconfig3)},
    };
}

StatParams PlayerStat::getDictionary() const {
    StatParams out = {{"currentLevel", StatValue(static_cast<long long>(currentLevel))},
                      {"grantBalance", StatValue(static_cast<long long>(grantBalance))},
                      {"price", StatValue(static_cast<double>(price))},
                      {"score", StatValue(static_cast<long long>(score))}};
    // The test below is for null, not emptiness: a field set to an empty string is still sent.
    // Pointers let one loop reach the fields without copying them.
    const std::pair<const char*, const OptString*> strings[] = {
        {"type", &type},
        {"type_2", &type_2},
        {"boss_info", &boss_info},
        {"end_state", &end_state},
        {"counter", &counter},
        {"game_mode", &game_mode},
        {"game_mode_2", &game_mode_2},
        {"ad_type", &ad_type},
        {"ad_error", &ad_error},
        {"ad_unit_id", &ad_unit_id},
        {"ad_action", &ad_action},
        {"ad_ready", &ad_ready},
        {"language", &language},
        {"app_version", &app_version},
        {"levels_version", &levels_version}};
    for (const auto& [key, value] : strings)
        if (*value) out.emplace_back(key, **value);
    return out;
}

std::map<std::string, std::string> PlayerStat::GetStringDictionary() const {
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : getDictionary()) {
        if (key == "type_2" || key == "boss_info") continue;
        // getDictionary has widened price to double, so its text is made from the float field to
        // keep the digits short.
        out[key] = key == "price" ? Invariant(price) : StatValueText(value);
    }
    return out;
}

void PlayerStat::SendAppsflyerEvent(const std::string& /*name*/) {
    engine::Log::Info("Told to send an appsflyer event, but we don't have it anymore.");
}

// The order matters. The name and rconfig3 are set before OnSendPlayerStat so the hook sees them,
// and the payload is built after the hook so its changes are included. With analyticsOnly,
// attribution, the engine sink and monitoring are left out.
void PlayerStat::Send(const std::string& name, bool /*adEvent*/, bool analyticsOnly) {
    eventName = name;
    EnsureConfigInfo();
    if (OnSendPlayerStat) OnSendPlayerStat(*this);
    engine::Log::Info("Sending In Game Event: " + name);
    const std::string payload = ToJson();
    engine::Log::Info("Event Payload: " + payload);
    // Done after the payload is built, so the JSON keeps the id as it was while later readers of
    // the record see the tag: u1 becomes u1_000000 and null becomes _000000.
    ad_unit_id = ad_unit_id.value_or("") + "_" + NoIDTag;
    if (OnSent) OnSent(name, payload);
    OnPlayerStatSentEvent.Raise(*this);
    SendToAnalyticsService(name);
    if (analyticsOnly) return;
    const EventSinks& sinks = EventSinks::Current();
    // A failing sink is logged and monitoring still runs, but an exception from attribution skips
    // the engine sink because both share this block.
    try {
        if (sinks.attribution) sinks.attribution->SendCustomEvent(name, payload);
        SendAppsflyerEvent(name);
        if (sinks.engine) sinks.engine->CustomEvent(name, getDictionary());
    } catch (const std::exception& e) {
        engine::Log::Error("[PlayerStat] sending " + name + " failed: " + e.what());
    }
    SendToMonitoring(name);
}

// A missing hook counts as not succeeded. Standard exceptions from the sink calls are caught here,
// so Send can go on to the other sinks.
void PlayerStat::SendToAnalyticsService(const std::string& name) {
    // Before remote configuration succeeds nothing goes to the analytics service.
    if (!RemoteConfigSucceeded || !RemoteConfigSucceeded()) return;
    const EventSinks& sinks = EventSinks::Current();
    if (!sinks.analytics) return;
    try {
        const std::shared_ptr<AnalyticsServiceSink> analytics = sinks.analytics;
        const auto log = [this, name, analytics](const std::string& deviceId) {
            analytics->LogEvent(FirebaseEventName::GetFirebaseEventFromKochavaEvent(name),
                                getFBParams(deviceId));
        };
        if (sinks.attribution)
            sinks.attribution->GetDeviceId(log);
        else
            log("");
    } catch (const std::exception& e) {
        engine::Log::Error("[PlayerStat] the analytics service failed on " + name + ": " +
                           e.what());
    }
}

// An event passes when the draw is not above its probability: at 0.25 a draw of 0.1 is sent and
// 0.6 is not. Names missing from the map get 1 and pass, unless logEventsToMonitoring is false,
// which blocks every name.
void PlayerStat::SendToMonitoring(const std::string& name) const {
    const MonitoringRule rule = Monitoring ? Monitoring() : MonitoringRule{};
    const double v = DrawSample ? DrawSample() : 0.0;
    const auto found = rule.eventSendProbability.find(name);
    const float probability = found == rule.eventSendProbability.end() ? 1.0f : found->second;
    if (rule.logEventsToMonitoring && v <= probability) {
        ZoltNetworkUtils::YeetEventToMonitoringDb(name);
        return;
    }
    engine::Log::Debug(fmt::format(
        "Debug: Not logging event {0} to monitoring db because either {1} ({2}) is false or "
        "{3} > {4}.GetOrDefault({5}, 1) ({6})",
        name, "LogEventsToMonitoring", rule.logEventsToMonitoring ? "True" : "False", v,
        "EventSendProbability", name, probability));
}

// The lookup is exact and case-sensitive, and a name without an entry is returned unchanged, as
// the launch report's login is. Names can share a target: Multi_Car and Arena_3_Complete both
// become select_promotion.
std::string FirebaseEventName::GetFirebaseEventFromKochavaEvent(const std::string& name) {
    if (!analyticsInitialised) return name;
    static const std::map<std::string, std::string> kStandard = {
        {"app_launch", "app_open"},
        {"Achievement", "unlock_achievement"},
        {"Add To Cart", "add_to_cart"},
        {"Add to Wishlist", "add_to_wishlist"},
        {"Checkout Start", "begin_checkout"},
        {"Level Complete", "level_end"},
        {"Rating", "generate_lead"},
        {"Registration Complete", "sign_up"},
        {"Search", "search"},
        {"Tutorial Complete", "tutorial_complete"},
        {"View", "view_item"},
        {"Ad View", "view_item_list"},
        {"Push Received", "share"},
        {"Push Opened", "campaign_details"},
        {"Consent Granted", "join_group"},
        {"Join Group", "join_group"},
        {"Arena_3_Complete", "select_promotion"},
        {"Multi_Car", "select_promotion"},
        {"Select Promotion", "select_promotion"},
        {"Arena_2_Complete", "view_promotion"},
        {"Fill_Gas_Diamond", "view_promotion"},
        {"View Promotion", "view_promotion"},
        {"Arena_1_Complete", "add_shipping_info"},
        {"Buy_Nos", "add_shipping_info"},
        {"Add Shipping Info", "add_shipping_info"},
        {"Level Up", "level_up"},
        {"first_2_days", "post_score"},
        {"first_3_days", "select_item"},
        {"first_4_days", "select_content"},
        {"is_not_churning_user", "remove_from_cart"},
        {"AdClick", "earn_virtual_currency"},
        {"Spend Virtual Currency", "spend_virtual_currency"},
        {"View Cart", "view_cart"},
        {"View Search Results", "view_search_results"},
    };
    static const std::map<std::string, bool> kLogged = {{"AdClick", true},
                                                        {"Spend Virtual Currency", true},
                                                        {"View Cart", true},
                                                        {"View Search Results", true}};
    const auto found = kStandard.find(name);
    if (found == kStandard.end()) return name;
    if (kLogged.contains(name))
        engine::Log::Info("Converted event " + name + " to " + found->second);
    return found->second;
}

}  // namespace StandardModule
