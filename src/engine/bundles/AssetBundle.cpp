/*
 * Turns zip bytes into an in-memory set of assets found by name, and entries back into zip bytes.
 * Open checks an entry's name, type and declared size before unpacking it, then files it under its
 * lower-cased path and stem; the first entry that breaks a rule ends the whole load with a null
 * result. Lookups go through that one name table and need no archive, because the bytes were
 * copied out. The writer builds its archive in a memory buffer and reads the result back, putting
 * Unix modes where the reader's link check looks for them.
 */
#include "engine/bundles/AssetBundle.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace engine {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Only the last extension goes: "ui/Main.dark.json" gives "Main.dark". A leading dot does not
// start an extension, so ".config" stays whole.
std::string Stem(std::string_view path) {
    const auto slash = path.rfind('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = file.rfind('.');
    if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
    return std::string(file);
}

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

bool IsLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // Unix hosts keep the file mode in the upper 16 bits: 0120777 masked with S_IFMT leaves
    // 0120000, which is S_IFLNK. For other host systems those bits are not read as a mode.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Unpacks one entry into out, where size is the length the directory states. Open has already held
// that size to the byte limit, which bounds the allocation. On failure out may hold partial data,
// and why must not be null.
bool ReadEntry(zip_t* archive, zip_uint64_t index, std::size_t size, std::string& out,
               std::string* why) {
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) {
        *why = zip_strerror(archive);
        return false;
    }
    out.assign(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const zip_int64_t n = zip_fread(file, out.data() + done, size - done);
        if (n < 0) {
            *why = zip_file_strerror(file);
            zip_fclose(file);
            return false;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    // A CRC mismatch shows when the end of the entry is read.
    char extra = 0;
    // One byte past the stated size is asked for: 0 means the entry ends there, 1 that it is
    // longer than stated, and a negative value that reading failed.
    const zip_int64_t tail = zip_fread(file, &extra, 1);
    const int closed = zip_fclose(file);
    if (done != size || tail != 0 || closed != 0) {
        *why = tail < 0 || closed != 0 ? "its data is corrupt (CRC or inflate error)"
                                       : "its size differs from the directory's";
        return false;
    }
    return true;
}

}  // namespace

bool AssetBundle::IsSafeEntryName(std::string_view entry, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (entry.empty()) return refuse("an empty name");
    if (entry.find('\0') != std::string_view::npos) return refuse("a NUL byte in the name");
    if (entry.find('\\') != std::string_view::npos) return refuse("a backslash in the name");
    if (entry.front() == '/') return refuse("an absolute path");
    if (entry.size() >= 2 && entry[1] == ':') return refuse("a drive letter");
    std::size_t start = 0;
    // Runs once more when start equals the size, so the part after a last slash is seen too. "ui/"
    // gives "ui" and then an empty last part, which is allowed for folders, while "a//b" is
    // refused for its empty middle.
    while (start <= entry.size()) {
        const std::size_t end = std::min(entry.find('/', start), entry.size());
        const std::string_view part = entry.substr(start, end - start);
        if (part == "..") return refuse("a \"..\" part that leaves the bundle");
        if (part.empty() && end != entry.size()) return refuse("an empty path part");
        start = end + 1;
    }
    return true;
}

std::shared_ptr<AssetBundle> AssetBundle::Open(std::string_view bytes, std::string name,
                                               std::string* error, const Limits& limits) {
    std::string ignored;
    std::string& why = error ? *error : ignored;
    zip_error_t zerror;
    zip_error_init(&zerror);
    // The buffer is used in place, not copied, so bytes must stay valid while the archive is open;
    // the archive is closed again by the time Open returns.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerror);
    if (!source) {
        why = std::string("not a zip archive: ") + zip_error_strerror(&zerror);
        zip_error_fini(&zerror);
        return nullptr;
    }
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerror));
    if (!archive) {
        why = std::string("not a zip archive: ") + zip_error_strerror(&zerror);
        // The archive takes over the source only when opening succeeds, so here it still has to be
        // freed by hand.
        zip_source_free(source);
        zip_error_fini(&zerror);
        return nullptr;
    }
    zip_error_fini(&zerror);

    auto bundle = std::shared_ptr<AssetBundle>(new AssetBundle());
    bundle->name_ = std::move(name);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || static_cast<std::size_t>(count) > limits.maxEntries) {
        why = "too many entries (" + std::to_string(count) + ", at most " +
              std::to_string(limits.maxEntries) + ")";
        return nullptr;
    }
    std::size_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !(stat.valid & ZIP_STAT_SIZE)) {
            why = "entry " + std::to_string(i) + " cannot be read";
            return nullptr;
        }
        const std::string path = stat.name;
        std::string reason;
        if (!IsSafeEntryName(path, &reason)) {
            why = "entry \"" + path + "\" is refused: " + reason;
            return nullptr;
        }
        if (IsLink(archive.get(), i)) {
            why = "entry \"" + path + "\" is refused: a symbolic link";
            return nullptr;
        }
        // IsSafeEntryName has refused empty names, so back() has a character to read.
        if (path.back() == '/') continue;  // a folder entry holds nothing
        // total never exceeds the limit, so the subtraction cannot wrap, where adding first could.
        // With a limit of 100 and 70 used, 30 more bytes pass and 31 do not.
        if (stat.size > limits.maxTotalBytes - total) {
            why = "entry \"" + path + "\" makes the bundle larger than " +
                  std::to_string(limits.maxTotalBytes) + " bytes";
            return nullptr;
        }
        total += static_cast<std::size_t>(stat.size);
        Entry entry{path, {}};
        if (!ReadEntry(archive.get(), i, static_cast<std::size_t>(stat.size), entry.bytes,
                       &reason)) {
            why = "entry \"" + path + "\" is refused: " + reason;
            return nullptr;
        }
        const std::size_t index = bundle->entries_.size();
        const std::string stem = Lower(Stem(path));
        for (const std::string& key : {Lower(path), stem}) {
            const auto [it, added] = bundle->byName_.emplace(key, index);
            // A root file without an extension has the same key twice, so meeting its own index
            // again is no clash. "ui/Main.json" and "levels/main.txt" do clash, on "main".
            if (!added && it->second != index) {
                why = "entries \"" + bundle->entries_[it->second].path + "\" and \"" + path +
                      "\" share the asset name \"" + key + "\"";
                return nullptr;
            }
        }
        bundle->entries_.push_back(std::move(entry));
    }
    return bundle;
}

// A key is the full path or the bare stem: for "ui/Main.json", both "ui/main.json" and "main"
// match, but "ui/main" and "main.json" do not.
const AssetBundle::Entry* AssetBundle::Find(std::string_view asset) const {
    const auto it = byName_.find(Lower(asset));
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

std::optional<std::string> AssetBundle::LoadText(std::string_view asset) const {
    const Entry* entry = Find(asset);
    if (!entry) return std::nullopt;
    return entry->bytes;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const Entry& e : entries_) names.push_back(e.path);
    return names;
}

std::string AssetBundleWriter::Build(const std::vector<BundleEntry>& entries) {
    zip_error_t zerror;
    zip_error_init(&zerror);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zerror);
    if (!target) throw std::runtime_error("libzip: cannot make a buffer");
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &zerror);
    if (!archive) {
        zip_source_free(target);
        throw std::runtime_error(std::string("libzip: ") + zip_error_strerror(&zerror));
    }
    zip_error_fini(&zerror);
    // This extra reference keeps the buffer alive after zip_close or zip_discard drops the
    // archive's own, so the written bytes can still be read below.
    zip_source_keep(target);
    auto fail = [&](const std::string& what) {
        const std::string message = what + ": " + zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(target);
        throw std::runtime_error(message);
    };
    // 1 January 2020, so the same entries always give the same archive.
    constexpr time_t kFixedTime = 1577836800;
    for (const BundleEntry& e : entries) {
        // The data is not copied here. libzip reads it during zip_close, so the entries must stay
        // unchanged until then.
        zip_source_t* data = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
        if (!data) fail("entry \"" + e.path + "\"");
        // Without the overwrite flag, a path added twice is refused. The archive owns data once
        // this succeeds; on failure it is freed here.
        const zip_int64_t index = zip_file_add(archive, e.path.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            fail("entry \"" + e.path + "\"");
        }
        const auto i = static_cast<zip_uint64_t>(index);
        const unsigned mode = e.unixMode ? e.unixMode : (S_IFREG | 0644);
        if (zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, 9) != 0 ||
            zip_file_set_mtime(archive, i, kFixedTime, 0) != 0 ||
            zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(mode) << 16) != 0)
            fail("entry \"" + e.path + "\"");
    }
    // Compression and writing happen in this call. A failure leaves the archive open, so fail can
    // still read its error and discard it.
    if (zip_close(archive) != 0) fail("closing the archive");
    std::string bytes;
    if (zip_source_open(target) != 0) {
        zip_source_free(target);
        throw std::runtime_error("libzip: cannot read the written archive");
    }
    char buffer[8192];
    for (zip_int64_t n; (n = zip_source_read(target, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    zip_source_close(target);
    zip_source_free(target);
    return bytes;
}

}  // namespace engine
