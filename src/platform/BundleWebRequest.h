#pragma once
// A bundle request through the versioned cache: a cached copy with the asked
// hash answers without any network use; otherwise the bundle is downloaded
// (resuming a partial download of that same version), its bytes must hash to
// what was asked and open as a bundle, and only then is it written to the
// cache. A download that fails either check is refused and never cached; the
// partial file is dropped so the next attempt starts clean. The manifest
// bundle is asked for with the ETag of the last one, and a 304 answers with
// that stored copy. Runs on a worker thread; it touches only the files of
// the bundle it serves.

#include <memory>
#include <optional>
#include <string>

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/BundleCache.h"
#include "engine/bundles/BundleManifest.h"
#include "engine/bundles/Hash128.h"
#include "platform/BundleDownloader.h"

namespace platform {

struct BundleAnswer {
    std::shared_ptr<engine::AssetBundle> bundle;
    long status = 0;    ///< the HTTP status; 0 when the cache answered or nothing arrived
    std::string error;  ///< empty when `bundle` is set
    bool fromCache = false;
    std::optional<engine::Hash128> hash;  ///< of the bytes that were opened
};

struct ManifestAnswer {
    std::optional<engine::BundleManifest> manifest;
    long status = 0;
    std::string error;
    bool notModified = false;  ///< 304: the stored manifest answered
};

class BundleWebRequest {
public:
    /// `fetch.url` and its limits; `hash` empty: whatever the server has (stored under the
    /// hash of its bytes). With `cacheOnly` no request is made.
    static BundleAnswer Get(engine::BundleCache cache, const std::string& name, BundleFetch fetch,
                            std::optional<engine::Hash128> hash, bool cacheOnly);
    static ManifestAnswer GetManifest(engine::BundleCache cache, BundleFetch fetch);
    /// The manifest carried by a manifest bundle's bytes; `error` says why not.
    static std::optional<engine::BundleManifest> ReadManifest(const std::string& bytes,
                                                              std::string* error);
};

}  // namespace platform
