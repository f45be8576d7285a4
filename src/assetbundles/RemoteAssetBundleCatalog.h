#pragma once
// The remote content catalogue: per platform, the address of the bundle
// manifest, the catalogue's version, whether bundle names are checked, and
// the bundles with their addresses, required assets, versions and load
// priorities. Member names are matched ignoring case; a member of the wrong
// type makes the whole text a parse error, named in the message.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace StandardModule {

struct RemoteAssetBundle {
    std::string name;
    std::string bundleUri;
    std::string requiredAsset;
    std::string version;
    int loadPriority = 0;
};

struct RemoteAssetBundleData {
    std::string manifest;
    std::string version;
    bool skipValidCheck = false;
    std::vector<RemoteAssetBundle> bundles;
    /// Whether the text named a bundle list at all (an absent one is blank).
    bool hasBundles = false;

    /// No manifest, no bundle list or an empty one.
    bool IsBlank() const { return manifest.empty() || !hasBundles || bundles.empty(); }
};

struct RemoteAssetBundleCatalog {
    RemoteAssetBundleData AndroidBundles, IOSBundles, WindowsBundles, MacBundles, LinuxBundles;

    /// Empty with `error` set when the text is not a catalogue.
    static std::optional<RemoteAssetBundleCatalog> Parse(std::string_view text, std::string* error);
    /// The part this platform reads.
    const RemoteAssetBundleData& ForThisPlatform() const { return AndroidBundles; }
};

}  // namespace StandardModule
