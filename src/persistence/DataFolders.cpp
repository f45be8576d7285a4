/*
 * Reports the application's two data folders as text and decides whether a path lies within one of
 * them. Both folders are asked of the running application on each call, so without one the getters
 * give an empty string and every path is refused.
 */
#include "persistence/DataFolders.h"

#include <filesystem>

#include "engine/app/Application.h"

namespace StandardModules::Utils {
namespace {

namespace fs = std::filesystem;

// The size test keeps the root folder "/" from becoming empty.
std::string WithoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

bool IsStrictlyInside(const fs::path& root, const fs::path& target) {
    std::error_code ec;
    const fs::path realRoot = fs::weakly_canonical(root, ec);
    if (ec || realRoot.empty()) return false;
    // Also works for a file not created yet: the existing part is resolved on disk, the rest only
    // normalised.
    const fs::path realTarget = fs::weakly_canonical(target, ec);
    if (ec) return false;
    const fs::path relative = realTarget.lexically_relative(realRoot);
    // Compares whole path components: from "/data", "/data/a" gives "a" and passes, "/data" gives
    // "." and "/data2" gives "../data2", so both fail.
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

}  // namespace

std::string DataFolders::PersistentData() {
    if (!engine::Application::HasCurrent()) return "";
    return WithoutTrailingSeparator(engine::Application::persistentDataPath().string());
}

std::string DataFolders::TemporaryCache() {
    if (!engine::Application::HasCurrent()) return "";
    return WithoutTrailingSeparator(engine::Application::temporaryCachePath().string());
}

bool DataFolders::Contains(const std::string& path) {
    if (!engine::Application::HasCurrent() || path.empty()) return false;
    const fs::path target(path);
    // A relative path would depend on the working directory, so it is refused.
    if (!target.is_absolute()) return false;
    return IsStrictlyInside(engine::Application::persistentDataPath(), target) ||
           IsStrictlyInside(engine::Application::temporaryCachePath(), target);
}

}  // namespace StandardModules::Utils
