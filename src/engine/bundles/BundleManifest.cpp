/*
 * Turns the JSON manifest text into a map from bundle name to content hash and back. Parse checks
 * the outer structure first and refuses the whole text if that fails, then judges each entry
 * separately, so one bad entry costs only itself. Set and the lookups work on the same sorted map,
 * which Dump writes in the form Parse reads.
 */
#include "engine/bundles/BundleManifest.h"

#include <nlohmann/json.hpp>

#include "engine/bundles/BundleCache.h"

namespace engine {

std::optional<BundleManifest> BundleManifest::Parse(std::string_view text, std::string* error,
                                                    std::vector<std::string>* skipped) {
    // The false argument turns off exceptions, so malformed text comes back as a discarded value
    // that is tested below.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    auto refuse = [&](const char* why) -> std::optional<BundleManifest> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (doc.is_discarded()) return refuse("the manifest is not JSON");
    if (!doc.is_object()) return refuse("the manifest is not a JSON object");
    const auto bundles = doc.find("bundles");
    if (bundles == doc.end() || !bundles->is_object())
        return refuse("the manifest has no \"bundles\" object");
    BundleManifest manifest;
    for (const auto& [name, value] : bundles->items()) {
        // The type is tested first because get<std::string>() throws on a number or null; such
        // values end up with no hash.
        const auto hash =
            value.is_string() ? Hash128::Parse(value.get<std::string>()) : std::optional<Hash128>{};
        std::string why;
        // The name is tested before the hash, so an entry with both wrong is reported once, for
        // its name.
        if (!BundleCache::IsValidName(name, &why)) {
            if (skipped) skipped->push_back("\"" + name + "\": " + why);
        } else if (!hash) {
            if (skipped) skipped->push_back("\"" + name + "\": the hash is not 32 hex digits");
        } else {
            manifest.hashes_[name] = *hash;
        }
    }
    return manifest;
}

std::string BundleManifest::Dump() const {
    // Starts as an object, not null, so an empty manifest still has the "bundles" object Parse
    // requires.
    nlohmann::json bundles = nlohmann::json::object();
    for (const auto& [name, hash] : hashes_) bundles[name] = hash.ToString();
    return nlohmann::json{{"bundles", bundles}}.dump(1);
}

std::optional<Hash128> BundleManifest::GetAssetBundleHash(std::string_view bundle) const {
    const auto it = hashes_.find(bundle);
    if (it == hashes_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> BundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& entry : hashes_) names.push_back(entry.first);
    return names;
}

}  // namespace engine
