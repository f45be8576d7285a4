#pragma once
// The one way the program replaces a file. The new bytes go to a temporary
// file of a random name in the target's own folder, created exclusively and
// never through a link, synced, renamed over the target, and the folder is
// synced: after a crash the target holds its old or its new content, complete,
// and a link planted beside the target cannot redirect the write. With a root
// folder, every folder from the root down to the target is opened without
// following links (missing ones are created, private to the user), so a link
// inside the root cannot lead the write into another folder. Reads of files
// the program did not write take only regular files of a bounded size.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SafeFile {
public:
    /// Replaces `target` with `bytes` (mode 0600). `root` empty: the target's folder is
    /// opened as named. With `createFolders`, folders missing below the root are created
    /// (0700); otherwise a missing folder fails. Throws std::system_error naming the target.
    static void Replace(const std::filesystem::path& target, std::string_view bytes,
                        const std::filesystem::path& root = {}, bool createFolders = false);
    /// As Replace; false with the reason in `error` instead of throwing.
    static bool TryReplace(const std::filesystem::path& target, std::string_view bytes,
                           const std::filesystem::path& root, std::string* error);
    /// Creates `folder` and the folders above it that are missing, private to the user (0700).
    static bool CreateFolders(const std::filesystem::path& folder, std::string* error = nullptr);
    /// A file a log or a download grows: opened for writing at its end (or emptied with
    /// `truncate`), created 0600 when missing, never through a link. -1 with errno set.
    static int OpenToAppend(const std::filesystem::path& file, bool truncate = false);
    /// Appends `bytes` to the file as OpenToAppend opens it; false with the reason in `error`.
    static bool Append(const std::filesystem::path& file, std::string_view bytes,
                       std::string* error);
    /// The whole content of a regular file of at most `maxBytes`; none with the reason in
    /// `error` for anything else (a folder, a device, a FIFO, which is never waited on, or a
    /// file too large, also one that grows while it is read).
    static std::optional<std::string> ReadRegular(const std::filesystem::path& file,
                                                  std::uintmax_t maxBytes, std::string* error);
    /// Removes what replacements cut short by a crash left in `folder` and below (temporary
    /// files, never followed links); the number removed. Only while no other writer runs.
    static int RemoveLeftovers(const std::filesystem::path& folder);
    /// True for a name Replace gives its temporary files (a listing may skip them).
    static bool IsTemporaryName(std::string_view fileName);
};

}  // namespace engine
