/*
 * Turns a bundle name and hash, or a manifest address, into an opened object, using the cache
 * where it can. Get tries FromCache, then BundleDownloader::Fetch, and passes the bytes through
 * the hash check and AssetBundle::Open before storing them. GetManifest sends the stored ETag and
 * parses either the stored or the new bytes. The hash also picks the part file, so a resumed
 * download belongs to the version that was asked for.
 */
#include "platform/BundleWebRequest.h"

#include <filesystem>

namespace platform {
namespace {

// Both files go together, since a part without its ETag file would not be resumed anyway. A file
// that does not exist is no error to remove.
void DropPart(const std::filesystem::path& part) {
    std::error_code ec;
    std::filesystem::remove(part, ec);
    std::filesystem::remove(BundleDownloader::EtagPathOf(part), ec);
}

BundleAnswer FromCache(engine::BundleCache& cache, const std::string& name,
                       const engine::Hash128& hash) {
    BundleAnswer answer;
    const auto bytes = cache.Load(name, hash);
    if (!bytes) {
        answer.error = "no cached version " + hash.ToString();
        return answer;
    }
    if (!(engine::Hash128::Of(*bytes) == hash)) {
        // Damaged on disk: it must not answer for that version again.
        cache.Remove(name, hash);
        answer.error = "the cached version " + hash.ToString() + " is damaged and was removed";
        return answer;
    }
    std::string why;
    answer.bundle = engine::AssetBundle::Open(*bytes, name, &why);
    if (!answer.bundle) {
        cache.Remove(name, hash);
        answer.error = "the cached version " + hash.ToString() + " is refused: " + why;
        return answer;
    }
    answer.fromCache = true;
    answer.hash = hash;
    return answer;
}

}  // namespace

BundleAnswer BundleWebRequest::Get(engine::BundleCache cache, const std::string& name,
                                   BundleFetch fetch, std::optional<engine::Hash128> hash,
                                   bool cacheOnly) {
    BundleAnswer answer;
    std::string why;
    if (!engine::BundleCache::IsValidName(name, &why)) {
        answer.error = "\"" + name + "\" cannot be cached: " + why;
        return answer;
    }
    if (hash && cache.Has(name, *hash)) {
        answer = FromCache(cache, name, *hash);
        // When requests are allowed, a damaged copy is not the end: FromCache has removed it and
        // the download below can replace it. With cacheOnly, its error is the answer.
        if (answer.bundle || cacheOnly) return answer;
    }
    if (cacheOnly) {
        answer.error =
            hash ? "version " + hash->ToString() + " is not in the cache" : "no version is named";
        return answer;
    }
    // Without a hash there is no version to tie a partial file to, so the bytes stay in memory. A
    // partPath set by the caller is overwritten either way.
    fetch.partPath = hash ? cache.PartPath(name, *hash) : std::filesystem::path();
    const BundleFetchResult got = BundleDownloader::Fetch(fetch);
    answer.status = got.status;
    // The part file is not dropped on this path, so the next Get for the same hash can resume it.
    if (!got.ok) {
        answer.error = got.error;
        return answer;
    }
    if (got.status != 200 && got.status != 206) {
        answer.error = "the server answered " + std::to_string(got.status);
        return answer;
    }
    const engine::Hash128 actual = engine::Hash128::Of(got.bytes);
    if (hash && !(actual == *hash)) {
        DropPart(fetch.partPath);
        answer.error = "the downloaded bytes (" + std::to_string(got.bytes.size()) + ", hash " +
                       actual.ToString() + ") do not match the manifest's hash " +
                       hash->ToString() + "; refused, not cached";
        return answer;
    }
    answer.bundle = engine::AssetBundle::Open(got.bytes, name, &why);
    if (!answer.bundle) {
        if (!fetch.partPath.empty()) DropPart(fetch.partPath);
        answer.error = "the downloaded bundle is refused: " + why;
        return answer;
    }
    answer.hash = actual;
    // A failed Store still returns the bundle, with error set, so callers have to test bundle and
    // not error. On success error is cleared because it may still hold FromCache's message about a
    // damaged copy.
    if (!cache.Store(name, actual, got.bytes, &why))
        answer.error = "not cached: " + why;  // the bundle still serves this run
    else
        answer.error.clear();
    if (!fetch.partPath.empty()) DropPart(fetch.partPath);
    return answer;
}

// error may be null and is tested before each write here; Parse is handed the same pointer.
std::optional<engine::BundleManifest> BundleWebRequest::ReadManifest(const std::string& bytes,
                                                                     std::string* error) {
    std::string why;
    const auto bundle = engine::AssetBundle::Open(bytes, "manifest", &why);
    if (!bundle) {
        if (error) *error = "the manifest bundle is refused: " + why;
        return std::nullopt;
    }
    const auto text = bundle->LoadText(engine::BundleManifest::kAssetName);
    if (!text) {
        if (error) *error = "the manifest bundle holds no AssetBundleManifest";
        return std::nullopt;
    }
    return engine::BundleManifest::Parse(*text, error);
}

ManifestAnswer BundleWebRequest::GetManifest(engine::BundleCache cache, BundleFetch fetch) {
    ManifestAnswer answer;
    const auto stored = cache.LoadManifest();
    if (stored && !stored->etag.empty()) fetch.ifNoneMatch = stored->etag;
    const BundleFetchResult got = BundleDownloader::Fetch(fetch);
    answer.status = got.status;
    if (!got.ok) {
        answer.error = got.error;
        return answer;
    }
    // A 304 with nothing stored falls through to the status check below and is reported as an
    // error.
    if (got.status == 304 && stored) {
        answer.notModified = true;
        answer.manifest = ReadManifest(stored->bytes, &answer.error);
        return answer;
    }
    if (got.status != 200) {
        answer.error = "the server answered " + std::to_string(got.status);
        return answer;
    }
    answer.manifest = ReadManifest(got.bytes, &answer.error);
    // Only a manifest that parses is stored: keeping a bad one with its ETag would let later
    // requests end in a 304 and read the same bad bytes again.
    if (answer.manifest) {
        std::string why;
        if (!cache.StoreManifest(got.bytes, got.etag, &why))
            answer.error = "the manifest is not kept for next time: " + why;
    }
    return answer;
}

}  // namespace platform
