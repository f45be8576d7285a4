/*
 * Keeps bundles as files under one root, in a folder per bundle name with the content hash as file
 * name. Looking up, loading, storing, listing and removing a version all check the bundle name
 * first, since it becomes part of a path. Writes go through one atomic helper and reads through
 * one size-limited helper, which the manifest shares in a folder of its own. The hash only names
 * the file; the bytes are not compared with it here.
 */
#include "engine/bundles/BundleCache.h"

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kTempPrefix = ".tmp-";

// A cached bundle or manifest is at most what a download may bring in.
constexpr std::uintmax_t kMaxCachedBytes = 64u << 20;

// An absent file gives an empty result without a log line. One that exists but is refused, for
// instance for exceeding the size limit, is logged as well.
std::optional<std::string> ReadAll(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    std::string error;
    auto bytes = SafeFile::ReadRegular(path, kMaxCachedBytes, &error);
    if (!bytes) Log::Errorf("[Bundles] refused the cached {}", error);
    return bytes;
}

}  // namespace

bool BundleCache::IsValidName(std::string_view name, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (name.empty() || name.size() > 64) return refuse("a bundle name has 1 to 64 characters");
    // This also rules out "." and "..", and no slash passes the loop below, so root_ / name stays
    // one folder below the root.
    if (name.front() == '.') return refuse("a bundle name does not start with '.'");
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!plain) return refuse("a bundle name holds only letters, digits, '-', '_' and '.'");
    }
    return true;
}

bool BundleCache::WriteAtomically(const fs::path& path, std::string_view bytes,
                                  std::string* error) {
    // The temporary file is made in the target's own folder, so that folder must exist first.
    if (!SafeFile::CreateFolders(path.parent_path(), error)) return false;
    return SafeFile::TryReplace(path, bytes, {}, error);
}

bool BundleCache::Has(std::string_view name, const Hash128& hash) const {
    std::error_code ec;
    return IsValidName(name) && fs::is_regular_file(FolderOf(name) / hash.ToString(), ec);
}

std::optional<std::string> BundleCache::Load(std::string_view name, const Hash128& hash) const {
    if (!IsValidName(name)) return std::nullopt;
    return ReadAll(FolderOf(name) / hash.ToString());
}

bool BundleCache::Store(std::string_view name, const Hash128& hash, std::string_view bytes,
                        std::string* error) {
    std::string why;
    if (!IsValidName(name, &why)) {
        if (error) *error = "\"" + std::string(name) + "\": " + why;
        return false;
    }
    return WriteAtomically(FolderOf(name) / hash.ToString(), bytes, error);
}

std::vector<Hash128> BundleCache::Versions(std::string_view name) const {
    std::vector<std::pair<fs::file_time_type, Hash128>> found;
    std::error_code ec;
    if (!IsValidName(name)) return {};
    for (const auto& entry : fs::directory_iterator(FolderOf(name), ec)) {
        const auto hash = Hash128::Parse(entry.path().filename().string());
        if (!hash || !entry.is_regular_file(ec)) continue;
        found.emplace_back(entry.last_write_time(ec), *hash);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Files with equal write times are ordered by hash bytes, so the result does not depend on
        // how the folder happens to be listed.
        if (a.first != b.first) return a.first < b.first;
        return a.second.bytes < b.second.bytes;
    });
    std::vector<Hash128> versions;
    for (const auto& entry : found) versions.push_back(entry.second);
    return versions;
}

void BundleCache::Remove(std::string_view name, const Hash128& hash) {
    if (!IsValidName(name)) return;
    std::error_code ec;
    fs::remove(FolderOf(name) / hash.ToString(), ec);
}

// Versions returns a finished list, so nothing is deleted while the folder is being walked. When
// keep is not cached, every listed version goes.
void BundleCache::RemoveAllBut(std::string_view name, const Hash128& keep) {
    for (const Hash128& hash : Versions(name))
        if (!(hash == keep)) Remove(name, hash);
}

// Looks one folder deep, the manifest's included, and goes by file name alone. A temporary file
// still being written would match too, so run it while no store is in progress.
void BundleCache::Sweep() {
    std::error_code ec;
    for (const auto& folder : fs::directory_iterator(root_, ec)) {
        if (!folder.is_directory(ec)) continue;
        for (const auto& entry : fs::directory_iterator(folder.path(), ec)) {
            if (entry.path().filename().string().starts_with(kTempPrefix))
                fs::remove(entry.path(), ec);
        }
    }
}

// Builds the path without checking the name, so callers pass one that IsValidName accepts.
fs::path BundleCache::PartPath(std::string_view name, const Hash128& hash) const {
    return FolderOf(name) / (hash.ToString() + ".part");
}

bool BundleCache::StoreManifest(std::string_view bytes, std::string_view etag, std::string* error) {
    // The old ETag goes first: a kill before the new one is written costs one full
    // download next time, never a stale manifest taken for current.
    const fs::path folder = root_ / "_manifest";
    std::error_code ec;
    fs::remove(folder / "manifest.etag", ec);
    // The ETag is written only once the manifest is in place; if the first write fails, no new
    // ETag is stored.
    return WriteAtomically(folder / "manifest", bytes, error) &&
           WriteAtomically(folder / "manifest.etag", etag, error);
}

std::optional<BundleCache::Tagged> BundleCache::LoadManifest() const {
    auto bytes = ReadAll(root_ / "_manifest" / "manifest");
    if (!bytes) return std::nullopt;
    return Tagged{std::move(*bytes), ReadAll(root_ / "_manifest" / "manifest.etag").value_or("")};
}

}  // namespace engine
