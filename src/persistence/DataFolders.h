#pragma once
// The two folders the application may write its data into: persistent data
// and the temporary cache. Paths that come from outside (an imported export)
// are checked against them before anything is written.

#include <string>

namespace StandardModules::Utils {

class DataFolders {
public:
    /// The persistent-data folder without a trailing separator ("" without an application).
    static std::string PersistentData();
    /// The temporary-cache folder without a trailing separator ("" without an application).
    static std::string TemporaryCache();
    /// True when `path` names something strictly inside one of the two folders,
    /// after "." and ".." and any symbolic links along it are resolved.
    static bool Contains(const std::string& path);
};

}  // namespace StandardModules::Utils
