/*
 * Replaces, appends to and reads files through POSIX descriptors, so that checks and writes apply
 * to the file or folder actually opened. Replace opens the target's folder first and does
 * everything after that relative to its descriptor: create the temporary file, write, sync, close,
 * rename, sync the folder. That order is what leaves either the old or the new content after a
 * crash. The helpers report failure through errno, which has to be read before another system call
 * changes it.
 */
#include "engine/core/SafeFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Shared by Replace, which creates these names, and IsTemporaryName, by which RemoveLeftovers
// finds them; files left under a different prefix would not be recognised.
constexpr std::string_view kTempPrefix = ".tmp-";
constexpr int kNameAttempts = 8;

// Sole owner of a descriptor, closed on every way out, including exceptions. A negative value
// means it holds none.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    void Reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    /// Closes now, so a failing close is reported rather than ignored.
    bool Close() {
        // Ownership is given up before closing, so the destructor does not close the same number
        // again, even when close fails.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

[[noreturn]] void Fail(int error, const std::string& what, const fs::path& path) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

[[noreturn]] void Fail(const std::string& what, const fs::path& path) {
    Fail(errno, what, path);
}

// Opens `name` in `dir` as a folder, never through a link; creates it when missing and asked.
int OpenFolderAt(int dir, const std::string& name, bool create) {
    int fd = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && create) {
        // EEXIST is accepted because another process may have made the folder since the first
        // open; the second open then decides whether it really is a folder.
        if (::mkdirat(dir, name.c_str(), 0700) != 0 && errno != EEXIST) return -1;
        fd = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    return fd;
}

// The target's folder, walked down from `root` when the target lies inside it.
int OpenParent(const fs::path& target, const fs::path& root, bool create) {
    // A bare file name has an empty parent, which stands for the current folder.
    const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    if (root.empty()) return ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Compared as text, without touching the disk. With root /data/game, a parent /data/game/saves
    // gives "saves" and is walked; /data/other gives "../other" and is refused with EXDEV.
    const fs::path inside = parent.lexically_normal().lexically_relative(root.lexically_normal());
    if (inside.empty() || *inside.begin() == "..") {
        errno = EXDEV;
        return -1;
    }
    // The root itself may be reached through a link; the ban on links applies to the folders below
    // it.
    Fd dir(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) return -1;
    for (const fs::path& part : inside) {
        if (part == "." || part.empty()) continue;
        const int next = OpenFolderAt(dir.Get(), part.string(), create);
        if (next < 0) {
            // A link where a folder should be reads as "not a folder", not as "too many links".
            if (errno == ELOOP) errno = ENOTDIR;
            return -1;
        }
        // The child is already open here, so its parent can be closed; one folder is held from
        // step to step.
        dir.Reset(next);
    }
    return dir.Release();
}

std::string RandomSuffix() {
    unsigned char bytes[8]{};
    std::size_t got = 0;
    // getrandom may be interrupted or return fewer bytes than asked, so the loop gathers the rest.
    // After an error the remaining bytes stay zero and the suffix still has 16 digits.
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (const unsigned char b : bytes) {
        text += hex[b >> 4];
        text += hex[b & 15];
    }
    return text;
}

}  // namespace

void SafeFile::Replace(const fs::path& target, std::string_view bytes, const fs::path& root,
                       bool createFolders) {
    const std::string name = target.filename().string();
    // A target such as "saves/" has an empty file name, so there is nothing to rename over.
    if (name.empty() || name == "." || name == "..") Fail(EISDIR, "cannot create", target);
    Fd dir(OpenParent(target, root, createFolders));
    if (dir.Get() < 0) Fail("cannot create", target);

    std::string temp;
    Fd file;
    // O_EXCL makes the open fail if the name is taken, and only that failure is worth a new random
    // name; any other ends the loop at once.
    for (int attempt = 0; attempt < kNameAttempts && file.Get() < 0; ++attempt) {
        temp = std::string(kTempPrefix) + RandomSuffix() + "-" + name;
        file.Reset(::openat(dir.Get(), temp.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file.Get() < 0 && errno != EEXIST) break;
    }
    if (file.Get() < 0) Fail("cannot create", target);

    auto failAndRemove = [&](const std::string& what) {
        // Saved first, because unlinkat may overwrite errno and the caller needs the original
        // cause.
        const int error = errno;
        ::unlinkat(dir.Get(), temp.c_str(), 0);
        Fail(error, what, target);
    };
    // write may accept only part of the data; what it took is dropped from the front and the rest
    // is tried again.
    while (!bytes.empty()) {
        const ssize_t n = ::write(file.Get(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A result of zero sets no errno, so one is supplied for the message.
            if (n == 0) errno = ENOSPC;
            failAndRemove("cannot write");
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    // The content has to be on disk before the rename, or a crash could leave the target's name on
    // incomplete data.
    if (::fsync(file.Get()) != 0) failAndRemove("cannot sync");
    if (!file.Close()) failAndRemove("cannot close");
    // Both names are in the same folder, so the rename is a single atomic step and readers see the
    // old file or the new one.
    if (::renameat(dir.Get(), temp.c_str(), dir.Get(), name.c_str()) != 0)
        failAndRemove("cannot rename over");
    // The temporary name is gone by now, so there is nothing to remove. If this throws, the target
    // already has its new content.
    if (::fsync(dir.Get()) != 0) Fail("cannot sync the folder of", target);
}

bool SafeFile::TryReplace(const fs::path& target, std::string_view bytes, const fs::path& root,
                          std::string* error) {
    try {
        Replace(target, bytes, root);
        return true;
    } catch (const std::system_error& e) {
        if (error) *error = e.what();
        return false;
    }
}

bool SafeFile::CreateFolders(const fs::path& folder, std::string* error) {
    std::vector<fs::path> missing;
    std::error_code ec;
    // Collects missing folders from the deepest upwards: for a/b/c where only a exists, a/b/c and
    // then a/b. The loop below creates them in reverse, parents first.
    for (fs::path at = folder.lexically_normal(); !at.empty() && !fs::exists(at, ec);
         at = at.parent_path()) {
        missing.push_back(at);
        // The top of a path is its own parent, so without this the walk would not end.
        if (at == at.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            if (error) *error = "cannot create " + it->string() + ": " + std::strerror(errno);
            return false;
        }
    }
    // EEXIST was accepted above, so this is what catches a file standing where the folder should
    // be.
    if (!fs::is_directory(folder, ec)) {
        if (error) *error = folder.string() + " is not a folder";
        return false;
    }
    return true;
}

int SafeFile::OpenToAppend(const fs::path& file, bool truncate) {
    // The caller owns the returned descriptor. O_APPEND puts each write at the current end, even
    // if another process has extended the file.
    return ::open(file.c_str(),
                  O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND),
                  0600);
}

bool SafeFile::Append(const fs::path& file, std::string_view bytes, std::string* error) {
    Fd fd(OpenToAppend(file));
    bool ok = fd.Get() >= 0;
    while (ok && !bytes.empty()) {
        const ssize_t n = ::write(fd.Get(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            // Bytes written before the failure stay in the file; nothing is rolled back.
            ok = false;
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (ok && !fd.Close()) ok = false;
    if (!ok && error) *error = file.string() + ": " + std::strerror(errno);
    return ok;
}

std::optional<std::string> SafeFile::ReadRegular(const fs::path& file, std::uintmax_t maxBytes,
                                                 std::string* error) {
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = file.string() + ": " + why;
        return std::nullopt;
    };
    // Non-blocking, so a FIFO is refused at once instead of waiting for a writer.
    Fd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) return refuse(std::strerror(errno));
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file checked is the one read even if
    // the name is changed meanwhile.
    if (::fstat(fd.Get(), &info) != 0) return refuse(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return refuse("not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return refuse("larger than " + std::to_string(maxBytes) + " bytes");
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return refuse(std::strerror(errno));
        if (n == 0) break;
        // The size was checked before reading, but the file may have grown. With a limit of
        // 100000, a file that had 90000 bytes is refused once the total read would pass 100000.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            return refuse("larger than " + std::to_string(maxBytes) + " bytes");
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return bytes;
}

int SafeFile::RemoveLeftovers(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    // Advancing with increment(ec) ends the walk on an error where ++ would throw. A missing
    // folder gives 0.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!IsTemporaryName(it->path().filename().string())) continue;
        // is_directory follows links, hence the second test: a real folder with such a name is
        // kept and still searched, while a link to a folder is removed as a link.
        if (it->is_directory(ec) && !it->is_symlink(ec)) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

bool SafeFile::IsTemporaryName(std::string_view fileName) {
    return fileName.substr(0, kTempPrefix.size()) == kTempPrefix;
}

}  // namespace engine
