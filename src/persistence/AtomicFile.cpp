/*
 * Wraps POSIX file calls and turns their failures into std::system_error built from errno. Reading
 * and folder syncing keep their descriptors in a scope guard, so a throw half-way still closes
 * them. Replacement is handed to engine::SafeFile, with a root folder found by comparing path
 * text.
 */
#include "persistence/AtomicFile.h"

#include "engine/core/SafeFile.h"
#include "persistence/DataFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace StandardModules::Utils {
namespace {

// Copies errno first, because building the message may allocate and change it.
[[noreturn]] void Fail(const std::string& what, const std::string& path) {
    const int error = errno;
    throw std::system_error(error, std::generic_category(), what + " " + path);
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor number twice.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    /// Closes now, so a failing close is reported rather than ignored.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// A rename is sure to survive a crash only once the directory entry is on disk. A bare file name
// has no parent path and means the current folder.
void SyncFolderOf(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0 || ::fsync(dir.Get()) != 0) Fail("cannot sync the folder of", path);
}

}  // namespace

// Can throw with the rename already in effect, when only the folder sync fails.
void AtomicFile::RenameSynced(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) Fail("cannot rename " + from + " to", to);
    SyncFolderOf(to);
}

std::string AtomicFile::RootOf(const std::string& path) {
    const std::filesystem::path target = std::filesystem::path(path).lexically_normal();
    // The cache may lie inside the persistent data: the deeper folder is the root.
    for (const std::string& folder :
         {DataFolders::TemporaryCache(), DataFolders::PersistentData()}) {
        if (folder.empty()) continue;
        const std::filesystem::path inside =
            target.lexically_relative(std::filesystem::path(folder).lexically_normal());
        // With folder /data/app, the path /data/app/s/a gives "s/a" and is inside; /data/app2/a
        // gives "../app2/a" and the folder itself gives ".", so both are refused.
        if (!inside.empty() && *inside.begin() != ".." && inside != ".") return folder;
    }
    return "";
}

void AtomicFile::Replace(const std::string& path, std::string_view bytes, bool createFolders) {
    engine::SafeFile::Replace(path, bytes, RootOf(path), createFolders);
}

std::string AtomicFile::ReadAll(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) Fail("cannot open", path);
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) Fail("cannot inspect", path);
    if (!S_ISREG(info.st_mode)) {
        // No call has failed here, so errno is set by hand for Fail to pick up.
        errno = EISDIR;
        Fail("not a regular file:", path);
    }
    std::string bytes;
    // The size only sets the reservation; the loop reads on until end of file, even if the size
    // has changed.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("cannot read", path);
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return bytes;
}

}  // namespace StandardModules::Utils
