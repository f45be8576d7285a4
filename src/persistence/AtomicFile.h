#pragma once
// Whole-file reads and crash-safe replacement. A file is replaced through
// engine::SafeFile: a temporary file of a random name beside it, created
// exclusively and never through a link, synced, renamed over the target, the
// folder synced. Inside a data folder, the folders down to the target are
// opened without following links. Failures throw std::system_error naming the
// path.

#include <string>
#include <string_view>

namespace StandardModules::Utils {

class AtomicFile {
public:
    /// Renames `from` over `to` and syncs the folder of `to`.
    static void RenameSynced(const std::string& from, const std::string& to);
    /// Replaces `path` whole (see above); the data folder holding it, if any, is the root of
    /// the link-free walk.
    static void Replace(const std::string& path, std::string_view bytes,
                        bool createFolders = false);
    /// The data folder (temporary cache or persistent data) lexically holding `path`, or "".
    static std::string RootOf(const std::string& path);
    static std::string ReadAll(const std::string& path);
};

}  // namespace StandardModules::Utils
