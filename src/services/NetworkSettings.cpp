/*
 * Turns the JSON settings record into a NetworkSettings and holds the one the process runs with.
 * Load fetches the text and hands it to Parse, which fills a default-built record, so input that
 * cannot be used still leaves a complete one. Neither touches the held record: a loaded one takes
 * effect once it is passed to SetCurrent.
 */
#include "services/NetworkSettings.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "persistence/RecordJson.h"

namespace StandardModules::DeviceInfo {
namespace {

using StandardModules::Utils::RecordJson;

// Built on the first call, so the defaults are there however early Current is asked.
NetworkSettings& Installed() {
    static NetworkSettings settings;
    return settings;
}

}  // namespace

NetworkSettings NetworkSettings::Parse(std::string_view text, std::string& problems) {
    NetworkSettings settings;
    // The `false` turns exceptions off: malformed text comes back as a discarded value, tested
    // next.
    RecordJson::Json json = RecordJson::Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        problems = "not a JSON object";
        return settings;
    }
    RecordJson::Errors errors(true);
    RecordJson::ReadInto(json, settings, "", errors);
    problems = errors.Text();
    return settings;
}

NetworkSettings NetworkSettings::Load(std::string_view contentPath) {
    const std::optional<std::string> text = engine::Resources::LoadText(contentPath);
    if (!text) {
        engine::Log::Warning("[NetworkSettings] " + std::string(contentPath) +
                             " is missing; using the built-in addresses");
        return {};
    }
    std::string problems;
    NetworkSettings settings = Parse(*text, problems);
    if (!problems.empty())
        engine::Log::Warning("[NetworkSettings] " + std::string(contentPath) +
                             ": kept the built-in value where " + problems);
    return settings;
}

const NetworkSettings& NetworkSettings::Current() {
    return Installed();
}

void NetworkSettings::SetCurrent(NetworkSettings settings) {
    // Assigns into the same object, so references handed out by Current see the new values.
    Installed() = std::move(settings);
}

}  // namespace StandardModules::DeviceInfo
