/*
 * Converts the list of kept reminders to JSON text and back. Write emits one object per reminder;
 * Parse passes each array element to Entry, which either returns a checked reminder or names the
 * problem. Both directions must use the same keys, since an optional key that is misspelt on one
 * side would silently read as its default.
 */
#include "notifications/KeptReminders.h"

#include <nlohmann/json.hpp>

namespace StandardModules::Notifications {
namespace {

// Both limits apply on reading; `kMaxText` counts bytes, not characters.
constexpr std::size_t kMaxEntries = 256;
constexpr std::size_t kMaxText = 4096;

std::optional<KeptReminder> Entry(const nlohmann::json& e, std::string& problem) {
    if (!e.is_object()) {
        problem = "an entry is not an object";
        return std::nullopt;
    }
    // Returns true for an absent key, leaving `out` at its default; false means a wrong type or an
    // overlong text.
    const auto text = [&](const char* key, std::string& out) {
        const auto it = e.find(key);
        if (it == e.end()) return true;  // optional
        if (!it->is_string() || it->get_ref<const std::string&>().size() > kMaxText) return false;
        out = it->get<std::string>();
        return true;
    };
    KeptReminder r;
    const auto id = e.find("id");
    const auto at = e.find("at");
    // Compared as 64 bits before narrowing: 4294967297 would otherwise turn into id 1. The id is
    // checked first because the later messages quote it.
    if (id == e.end() || !id->is_number_integer() || id->get<std::int64_t>() <= 0 ||
        id->get<std::int64_t>() > INT32_MAX) {
        problem = "an entry has no valid id";
        return std::nullopt;
    }
    if (at == e.end() || !at->is_number_integer()) {
        problem = "entry " + std::to_string(id->get<std::int64_t>()) + " has no due time";
        return std::nullopt;
    }
    r.id = id->get<int>();
    r.at = at->get<std::int64_t>();
    if (!text("title", r.title) || !text("body", r.body) || !text("channel", r.channel) ||
        !text("unit", r.unit)) {
        problem = "entry " + std::to_string(r.id) + " has a text that is not one";
        return std::nullopt;
    }
    // Absent leaves the default of 1; a value outside the range refuses the whole entry.
    if (const auto u = e.find("urgency"); u != e.end()) {
        if (!u->is_number_integer() || u->get<std::int64_t>() < 0 || u->get<std::int64_t>() > 2) {
            problem = "entry " + std::to_string(r.id) + " has an urgency outside 0 to 2";
            return std::nullopt;
        }
        r.urgency = static_cast<std::uint8_t>(u->get<int>());
    }
    // Unlike the other fields, a value of the wrong type does not refuse the entry but reads as
    // false.
    if (const auto s = e.find("silent"); s != e.end()) r.silent = s->is_boolean() && s->get<bool>();
    return r;
}

}  // namespace

std::vector<KeptReminder> KeptReminders::Parse(std::string_view text,
                                               std::vector<std::string>& problems) {
    std::vector<KeptReminder> out;
    if (text.empty()) return out;
    // With exceptions switched off, malformed text yields a discarded value, which the array test
    // below catches too.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_array()) {
        problems.push_back("the kept reminders are not a JSON array");
        return out;
    }
    for (const nlohmann::json& e : doc) {
        // Counts accepted entries, so refused ones do not use up the limit.
        if (out.size() >= kMaxEntries) {
            problems.push_back("more than " + std::to_string(kMaxEntries) + " kept reminders");
            break;
        }
        std::string problem;
        std::optional<KeptReminder> r = Entry(e, problem);
        if (!r) {
            problems.push_back(problem);
            continue;
        }
        // The first entry with an id wins, which keeps ids unique in the list.
        if (Find(out, r->id)) {
            problems.push_back("entry " + std::to_string(r->id) + " is there twice");
            continue;
        }
        out.push_back(std::move(*r));
    }
    return out;
}

std::string KeptReminders::Write(const std::vector<KeptReminder>& reminders) {
    nlohmann::json doc = nlohmann::json::array();
    for (const KeptReminder& r : reminders) {
        nlohmann::json e{{"id", r.id},        {"at", r.at},           {"title", r.title},
                         {"body", r.body},    {"channel", r.channel}, {"urgency", r.urgency},
                         {"silent", r.silent}};
        // Left out when no timer exists; Entry then reads it back as empty.
        if (!r.unit.empty()) e["unit"] = r.unit;
        doc.push_back(std::move(e));
    }
    // Titles and bodies may hold invalid UTF-8, on which a default dump throws; here the bad bytes
    // are replaced instead.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Returns a copy, so changing the result does not change the list.
std::optional<KeptReminder> KeptReminders::Find(const std::vector<KeptReminder>& reminders,
                                                int id) {
    for (const KeptReminder& r : reminders)
        if (r.id == id) return r;
    return std::nullopt;
}

}  // namespace StandardModules::Notifications
