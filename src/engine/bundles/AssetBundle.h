#pragma once
// A loaded asset bundle: one zip archive of named assets, read whole into
// memory when opened. Zip rather than tar because its central directory
// names every entry up front (an asset is found by name without scanning the
// archive) and every entry carries a CRC-32 that libzip checks as it reads.
// An asset is found by its entry path or by its file name without the
// extension, ignoring case ("GamePlaySettings" finds "GamePlaySettings.json").
//
// Opening refuses the whole archive when any entry would leave the bundle
// (an absolute path, a ".." part, a backslash, a symbolic link), when two
// entries share an asset name, when an entry fails its CRC, or when the
// archive exceeds the limits below; the error says which entry and why.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetBundle {
public:
    struct Limits {
        std::size_t maxEntries = 4096;
        /// Uncompressed bytes of all entries together.
        std::size_t maxTotalBytes = 64u << 20;
    };

    /// The bundle in `bytes` (a zip archive); null with `error` set when it is refused.
    static std::shared_ptr<AssetBundle> Open(std::string_view bytes, std::string name,
                                             std::string* error, const Limits& limits);
    static std::shared_ptr<AssetBundle> Open(std::string_view bytes, std::string name,
                                             std::string* error) {
        return Open(bytes, std::move(name), error, Limits{});
    }
    /// Whether `entry` is a path that stays inside a bundle; `why` says what is wrong.
    static bool IsSafeEntryName(std::string_view entry, std::string* why);

    const std::string& Name() const { return name_; }
    bool Contains(std::string_view asset) const { return Find(asset) != nullptr; }
    /// The asset's bytes; empty when the bundle has no such asset.
    std::optional<std::string> LoadText(std::string_view asset) const;
    /// Entry paths in archive order.
    std::vector<std::string> GetAllAssetNames() const;
    std::size_t AssetCount() const { return entries_.size(); }

private:
    struct Entry {
        std::string path;
        std::string bytes;
    };
    const Entry* Find(std::string_view asset) const;

    std::string name_;
    std::vector<Entry> entries_;
    /// Lower-cased path and lower-cased stem -> index into entries_.
    std::map<std::string, std::size_t, std::less<>> byName_;
};

/// One entry of a bundle to write.
struct BundleEntry {
    std::string path;
    std::string bytes;
    /// Unix mode bits for the archive's external attributes (0: a plain 0644 file).
    unsigned unixMode = 0;
};

/// Writes bundles: the same entries always give the same bytes (fixed dates,
/// entries in the given order, best compression), so a content hash names a
/// bundle's contents across builds.
class AssetBundleWriter {
public:
    /// The archive's bytes; throws std::runtime_error naming the entry when libzip refuses.
    static std::string Build(const std::vector<BundleEntry>& entries);
};

}  // namespace engine
