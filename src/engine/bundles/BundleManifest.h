#pragma once
// The bundle manifest: which content hash each bundle name has now. It is
// the asset "AssetBundleManifest" of the manifest bundle, a JSON object
// {"bundles": {"data": "<32 hex digits>", ...}}. Entries whose name or hash
// is unusable are skipped and reported; the rest of the manifest still
// serves.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundles/Hash128.h"

namespace engine {

class BundleManifest {
public:
    static constexpr std::string_view kAssetName = "AssetBundleManifest";

    /// Empty with `error` set when the text is not a JSON object with a "bundles" object;
    /// `skipped` lists the entries left out and why.
    static std::optional<BundleManifest> Parse(std::string_view text, std::string* error,
                                               std::vector<std::string>* skipped = nullptr);
    std::string Dump() const;

    std::optional<Hash128> GetAssetBundleHash(std::string_view bundle) const;
    void Set(const std::string& bundle, const Hash128& hash) { hashes_[bundle] = hash; }
    std::vector<std::string> GetAllAssetBundles() const;

private:
    std::map<std::string, Hash128, std::less<>> hashes_;
};

}  // namespace engine
