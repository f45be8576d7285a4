/*
 * Holds one process-wide provider, which starts as DefaultRemoteValues and is replaced through
 * SetCurrent. Readers go through Current and ask for a key as bool or double; the defaults convert
 * a value stored as the other type.
 */
#include "services/RemoteValues.h"

#include "engine/core/Log.h"

namespace StandardModules::DeviceInfo {
namespace {

// Built on first use, so callers during static initialisation also find a provider.
std::shared_ptr<const RemoteValues>& Installed() {
    static std::shared_ptr<const RemoteValues> values = std::make_shared<DefaultRemoteValues>();
    return values;
}

}  // namespace

// The returned copy keeps its provider alive even if SetCurrent replaces it meanwhile.
std::shared_ptr<const RemoteValues> RemoteValues::Current() {
    return Installed();
}

void RemoteValues::SetCurrent(std::shared_ptr<const RemoteValues> values) {
    Installed() = values ? std::move(values) : std::make_shared<DefaultRemoteValues>();
}

DefaultRemoteValues::DefaultRemoteValues() {
    values_["NetInfoDisableWebcheck"] = false;
    values_["PingCooldown"] = 2.0;
}

bool DefaultRemoteValues::GetBool(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        engine::Log::Warning("[RemoteValues] no default for \"" + key + "\"; reading false");
        return false;
    }
    if (const bool* b = std::get_if<bool>(&it->second)) return *b;
    // A nonzero number reads as true, so 2.0 gives true.
    return std::get<double>(it->second) != 0;
}

double DefaultRemoteValues::GetDouble(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        engine::Log::Warning("[RemoteValues] no default for \"" + key + "\"; reading 0");
        return 0;
    }
    if (const double* d = std::get_if<double>(&it->second)) return *d;
    return std::get<bool>(it->second) ? 1 : 0;
}

}  // namespace StandardModules::DeviceInfo
