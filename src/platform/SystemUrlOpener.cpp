/*
 * Checks an address or a folder, then starts the opener program on it as a child process. OpenUrl
 * and OpenFolder go through Launch and LaunchFolder, which validate before Spawn, and leave the
 * child to Reap. True therefore means that the program started, not that it showed anything.
 */
#include "platform/SystemUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace platform {

SystemUrlOpener::SystemUrlOpener(std::string program) : program_(std::move(program)) {}

std::string SystemUrlOpener::DefaultProgram() {
#if defined(__APPLE__)
    return "open";
#else
    return "xdg-open";
#endif
}

std::optional<pid_t> SystemUrlOpener::Launch(const std::string& url) const {
    if (!IsAllowedUrl(url)) {
        engine::Log::Warningf("[UrlOpener] refused to open '{}': only http, https and mailto", url);
        return std::nullopt;
    }
    return Spawn(url);
}

std::optional<pid_t> SystemUrlOpener::LaunchFolder(const std::string& folder) const {
    std::error_code ec;
    // With an error code, a path that cannot be examined counts as no folder instead of throwing.
    if (folder.empty() || folder.front() != '/' || !std::filesystem::is_directory(folder, ec)) {
        engine::Log::Warningf("[UrlOpener] refused to show '{}': not an absolute folder", folder);
        return std::nullopt;
    }
    return Spawn(folder);
}

std::optional<pid_t> SystemUrlOpener::Spawn(const std::string& argumentText) const {
    // argv takes pointers to writable characters, hence the copies.
    std::string program = program_;
    std::string argument = argumentText;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // The error number is the return value; errno is not the place to look.
    const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        engine::Log::Warningf("[UrlOpener] could not start '{}': {}", program_,
                              std::strerror(error));
        return std::nullopt;
    }
    return child;
}

void SystemUrlOpener::Reap(pid_t child) {
    // An ended child stays a zombie until waited for. The thread holds only the id, so it may
    // outlive the opener.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
}

bool SystemUrlOpener::OpenUrl(const std::string& url) const {
    const std::optional<pid_t> child = Launch(url);
    if (child) Reap(*child);
    return child.has_value();
}

bool SystemUrlOpener::OpenFolder(const std::string& folder) const {
    const std::optional<pid_t> child = LaunchFolder(folder);
    if (child) Reap(*child);
    return child.has_value();
}

}  // namespace platform
