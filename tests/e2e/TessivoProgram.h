#pragma once
// Starts the real tessivo binary as a child process (no shell: arguments go
// straight to exec) in a working folder, and reads what it leaves behind:
// its exit status, its console output and its scene dumps.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
    int exitCode = -1;   ///< the child's exit status; -1 when it did not exit normally
    std::string output;  ///< stdout and stderr together
};

/// Runs tessivo with `args` in `workDir` and waits for it.
RunResult RunTessivo(const std::vector<std::string>& args, const std::filesystem::path& workDir);

/// Runs tessivo with `args` in `workDir`; once its output holds `ready`, sends it
/// `signal`, then waits for it to end.
RunResult RunTessivoUntilSignalled(const std::vector<std::string>& args,
                                   const std::filesystem::path& workDir, const std::string& ready,
                                   int signal);

/// A committed script of this folder.
std::filesystem::path Script(const std::string& name);

std::string ReadFile(const std::filesystem::path& file);

/// A scene dump's node by its path from a scene root, e.g. "/Canvas/GamePanel"; null when absent.
const nlohmann::json* FindNode(const nlohmann::json& dump, const std::string& path);
/// A node's component of the type; null when it has none.
const nlohmann::json* FindComponent(const nlohmann::json& node, const std::string& type);

/// Width and height from a PNG file's header; empty when the file is not a PNG.
std::optional<std::pair<int, int>> PngSize(const std::filesystem::path& file);

}  // namespace e2e
