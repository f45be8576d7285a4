/*
 * Converts between a JSON object and a flat map of texts. Parse reports failure through `error`
 * and an empty result instead of an exception, and builds the map only once the whole text has
 * been accepted. Write stores each value as a JSON string, which is why Parse returns it
 * unchanged, even one that looks like a number.
 */
#include "services/RemoteConfigDocument.h"

#include <nlohmann/json.hpp>

namespace StandardModules::DeviceInfo {
namespace {

using Json = nlohmann::json;

std::string TextOf(const Json& value) {
    // Taken out directly because dump() would keep the quotes and escapes of a string.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    return value.dump();
}

}  // namespace

std::optional<RemoteConfigDocument::Values> RemoteConfigDocument::Parse(std::string_view text,
                                                                        std::string& error) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) {
        // Not only malformed text: a number beyond a double ("2.5e700") is out_of_range.
        error = e.what();
        return std::nullopt;
    }
    if (!json.is_object()) {
        error = std::string("the document is a JSON ") + json.type_name() + ", not an object";
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, value] : json.items()) {
        // A skipped null leaves the key absent, which differs from an empty text.
        if (!value.is_null()) values[key] = TextOf(value);
    }
    return values;
}

std::string RemoteConfigDocument::Write(const Values& values) {
    Json json = Json::object();
    for (const auto& [key, value] : values) json[key] = value;
    return json.dump(1);
}

}  // namespace StandardModules::DeviceInfo
