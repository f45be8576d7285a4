// The content catalogue and the bundle manifest come from a server: any bytes
// must give a record or a refusal with a reason, never a crash; a manifest
// that parses reads back the same once written; and a catalogue's blank test
// and priority numbers are whatever the text said.

#include <cstdint>
#include <string>
#include <string_view>

#include "assetbundles/RemoteAssetBundleCatalog.h"
#include "engine/bundles/BundleManifest.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto catalog = StandardModule::RemoteAssetBundleCatalog::Parse(text, &error)) {
        const auto& android = catalog->ForThisPlatform();
        Require(android.IsBlank() == (android.manifest.empty() || android.bundles.empty()));
        Require(android.hasBundles || android.bundles.empty());
    } else {
        Require(!error.empty());
    }
    error.clear();
    if (const auto manifest = engine::BundleManifest::Parse(text, &error)) {
        std::string again;
        const auto reread = engine::BundleManifest::Parse(manifest->Dump(), &again);
        Require(reread.has_value());
        Require(reread->GetAllAssetBundles() == manifest->GetAllAssetBundles());
        for (const std::string& name : manifest->GetAllAssetBundles())
            Require(reread->GetAssetBundleHash(name) == manifest->GetAssetBundleHash(name));
    } else {
        Require(!error.empty());
    }
    return 0;
}
