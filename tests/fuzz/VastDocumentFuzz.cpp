// Ad server answers come from the network: any bytes must give an ad with a usable
// image creative, no fill, or a refusal with its reason, and never a crash.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/VastDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::VastResult result = platform::VastDocument::Parse(text);
    using Kind = platform::VastResult::Kind;
    if (result.kind == Kind::Ad) {
        if (!result.ad || result.ad->creative.resourceUrl.empty() ||
            !result.ad->creative.mimeType.starts_with("image/") || !result.error.empty())
            std::abort();
        const std::string resolved = platform::VastDocument::ResolveUrl(
            "http://127.0.0.1:8080/ads/interstitial.xml", result.ad->creative.resourceUrl);
        if (!resolved.empty() && !resolved.starts_with("http")) std::abort();
    } else if (result.ad || (result.kind == Kind::Malformed) == result.error.empty()) {
        std::abort();
    }
    return 0;
}
