/*
 * Checks an address, then spawns the opener program on it without waiting for it to finish. Launch
 * leaves reaping to its caller; OpenUrl does it on a detached thread, so its true means started,
 * not shown.
 */
#include "platform/SystemUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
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
    // argv needs writable strings, so local copies are passed; the null entry ends the list.
    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // The error comes back as the return value, not through errno.
    const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        engine::Log::Warningf("[UrlOpener] could not start '{}': {}", program_,
                              std::strerror(error));
        return std::nullopt;
    }
    return child;
}

bool SystemUrlOpener::OpenUrl(const std::string& url) const {
    const std::optional<pid_t> child = Launch(url);
    if (!child) return false;
    // Takes the pid by value, as the thread may outlive this opener. Without waitpid the finished
    // child would stay a zombie.
    std::thread([pid = *child] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace platform
