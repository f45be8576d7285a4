#pragma once
// The versioned bundle cache on disk: one folder per bundle name under the
// cache root, one file per version named by its content hash. A version is
// written atomically (a temporary file in the same folder, synced, renamed
// over its name, then the folder synced), so a crash at any moment leaves
// every listed version complete. A download in progress lives beside them as
// "<hash>.part" with its ETag in "<hash>.part.etag", so a later attempt can
// resume it with a range request. The last manifest bundle is kept with its
// ETag in "_manifest/". Bundle names come from outside (a catalogue): only
// plain names are accepted, so a name never reaches outside the root.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundles/Hash128.h"

namespace engine {

class BundleCache {
public:
    explicit BundleCache(std::filesystem::path root) : root_(std::move(root)) {}

    /// 1 to 64 letters, digits, '-', '_' or '.', not starting with '.'.
    static bool IsValidName(std::string_view name, std::string* why = nullptr);

    const std::filesystem::path& Root() const { return root_; }
    bool Has(std::string_view name, const Hash128& hash) const;
    /// The version's bytes; empty when it is not cached or cannot be read.
    std::optional<std::string> Load(std::string_view name, const Hash128& hash) const;
    /// Writes the version atomically; false with `error` set when it could not be written.
    bool Store(std::string_view name, const Hash128& hash, std::string_view bytes,
               std::string* error = nullptr);
    /// Cached versions of the name, oldest first (by when they were written).
    std::vector<Hash128> Versions(std::string_view name) const;
    void Remove(std::string_view name, const Hash128& hash);
    /// Removes every version of the name except `keep`.
    void RemoveAllBut(std::string_view name, const Hash128& keep);
    /// Removes temporary files a killed run left behind (never a version or a partial download).
    void Sweep();

    /// Where a download of the version collects its bytes until complete.
    std::filesystem::path PartPath(std::string_view name, const Hash128& hash) const;
    std::filesystem::path FolderOf(std::string_view name) const { return root_ / name; }

    struct Tagged {
        std::string bytes;
        std::string etag;
    };
    bool StoreManifest(std::string_view bytes, std::string_view etag, std::string* error = nullptr);
    std::optional<Tagged> LoadManifest() const;

    /// Writes `bytes` to `path` through a synced temporary file and a rename (used for the
    /// manifest and the partial downloads' ETags too).
    static bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes,
                                std::string* error);

private:
    std::filesystem::path root_;
};

}  // namespace engine
