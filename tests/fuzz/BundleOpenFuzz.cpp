// A bundle archive comes from a server (or a damaged cache): any bytes must
// open as a bundle or be refused with a reason, never crash or read outside
// the buffer; an opened bundle finds each of its entries by name, and no
// entry name it accepted leaves the bundle.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/bundles/AssetBundle.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    engine::AssetBundle::Limits limits;
    limits.maxTotalBytes = 1u << 20;
    const auto bundle = engine::AssetBundle::Open(bytes, "fuzz", &error, limits);
    if (!bundle) {
        Require(!error.empty());
        return 0;
    }
    for (const std::string& name : bundle->GetAllAssetNames()) {
        Require(engine::AssetBundle::IsSafeEntryName(name, nullptr));
        Require(bundle->LoadText(name).has_value());
    }
    return 0;
}
