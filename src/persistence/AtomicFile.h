#pragma once
// Whole-file reads and crash-safe replacement. A file is replaced by writing a
// temporary file beside it, syncing it, renaming it over the target and
// syncing the folder: after a crash at any moment the target holds either its
// old or its new content, complete. Failures throw std::system_error naming
// the path.

#include <string>
#include <string_view>

namespace StandardModules::Utils {

class AtomicFile {
public:
    /// Creates or truncates `path`, writes `bytes` and syncs them to the disk.
    static void WriteSynced(const std::string& path, std::string_view bytes);
    /// Renames `from` over `to` and syncs the folder of `to`.
    static void RenameSynced(const std::string& from, const std::string& to);
    /// WriteSynced to `path` + "temp", then RenameSynced over `path`.
    static void Replace(const std::string& path, std::string_view bytes);
    static std::string ReadAll(const std::string& path);
};

}  // namespace StandardModules::Utils
