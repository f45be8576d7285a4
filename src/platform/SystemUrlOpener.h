#pragma once
// The desktop opener: the system's opener program ("xdg-open" on Linux,
// "open" on macOS) started directly, never through a shell, with the address
// as its one argument, so quotes, spaces, ";" or "$(...)" in an address
// reach it as plain text. The child is reaped on a background thread. A
// folder is passed as its absolute path, so it cannot be read as an option.

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/UrlOpener.h"

namespace platform {

class SystemUrlOpener final : public UrlOpener {
public:
    /// `program` is looked up on PATH unless it holds a "/".
    explicit SystemUrlOpener(std::string program = DefaultProgram());

    bool OpenUrl(const std::string& url) const override;
    /// Starts the opener on `folder` (an absolute path to an existing folder, else refused).
    bool OpenFolder(const std::string& folder) const override;

    /// Starts the opener on an allowed address and returns the child's id for
    /// the caller to wait on; empty when refused or not started (logged).
    std::optional<pid_t> Launch(const std::string& url) const;
    /// As Launch, for a local folder.
    std::optional<pid_t> LaunchFolder(const std::string& folder) const;

    static std::string DefaultProgram();

private:
    std::optional<pid_t> Spawn(const std::string& argument) const;
    static void Reap(pid_t child);

    std::string program_;
};

}  // namespace platform
