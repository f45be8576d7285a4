#pragma once
// Starts the real tessivo binary as a child process (no shell: arguments go
// straight to exec) in a working folder, and reads what it leaves behind:
// its exit status, its console output and its scene dumps.

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
    int exitCode = -1;   ///< the child's exit status; -1 when it did not exit normally
    std::string output;  ///< stdout and stderr together
};

/// Runs tessivo with `args` in `workDir` and waits for it. The child gets this
/// process's environment without its locale variables (so every run starts in
/// the default language whatever the machine's locale), plus `environment`
/// ("NAME=value" entries). The run makes no network call (--offline comes first):
/// tests never reach the internet, and the start-up goes the offline way at once.
RunResult RunTessivo(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                     const std::vector<std::string>& environment = {});
/// As RunTessivo, with network use left as the arguments and the content say (for tests
/// that point the program at their own servers on loopback).
/// `wrapper` goes before the program (a tracer such as strace and its options).
RunResult RunTessivoWithNetwork(const std::vector<std::string>& args,
                                const std::filesystem::path& workDir,
                                const std::vector<std::string>& environment = {},
                                const std::vector<std::string>& wrapper = {});
/// Runs `program` (another copy of tessivo, or a tool found on PATH) as RunTessivo runs tessivo,
/// with `args` alone: a copy of tessivo that must not use the network is given --offline.
RunResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::filesystem::path& workDir,
                     const std::vector<std::string>& environment = {});

/// Runs tessivo with `args` in `workDir` (environment as above); once its output holds
/// `ready`, sends it `signal`, then waits for it to end.
RunResult RunTessivoUntilSignalled(const std::vector<std::string>& args,
                                   const std::filesystem::path& workDir, const std::string& ready,
                                   int signal);

/// Runs tessivo with network use as the arguments and content say; `delay` after its output
/// first holds `ready` (or never, when it does not), kills it with SIGKILL.
RunResult RunTessivoKilled(const std::vector<std::string>& args,
                           const std::filesystem::path& workDir, const std::string& ready,
                           std::chrono::microseconds delay);

/// A content folder in `dir` that is the shipped one with `record` as its network settings.
std::filesystem::path ContentWithNetworkSettings(const std::filesystem::path& dir,
                                                 const nlohmann::json& record);

/// A committed script of this folder.
std::filesystem::path Script(const std::string& name);

std::string ReadFile(const std::filesystem::path& file);

/// A scene dump's node by its path from a scene root, e.g. "/Canvas/GamePanel"; null when absent.
const nlohmann::json* FindNode(const nlohmann::json& dump, const std::string& path);
/// A node's component of the type; null when it has none.
const nlohmann::json* FindComponent(const nlohmann::json& node, const std::string& type);
/// The component of the type on the node at `path`; an empty object when either is absent.
const nlohmann::json& ComponentAt(const nlohmann::json& dump, const std::string& path,
                                  const std::string& type);

/// A moment as the program stores local date-times: the UTC tick count (100 ns since
/// 0001-01-01) with the top bit set, in decimal.
std::string StoredLocalDateTime(std::time_t moment);
/// Noon of the local calendar day `daysFromToday` days from today (negative: before).
std::time_t LocalNoon(int daysFromToday);
/// Preferences of a returning player (the first-time lesson done) for whom no daily reward is
/// due, so no popup covers the screen: written into `dataDir` before the program starts. The
/// collection is dated tomorrow noon, so the program finds either a clock set back or today's
/// collection, whichever side of midnight it starts on.
void SeedNoDailyRewardDue(const std::filesystem::path& dataDir);

/// A returning player's saved 9x9 game one move from its end, written into `dataDir` with
/// no daily reward due: every cell filled but (4,4), (4,0), (0,4) and (3,3), a single and two
/// squares in the tray, 995 points. The single goes into the centre, then neither square fits.
void SeedGameOneMoveFromItsEnd(const std::filesystem::path& dataDir);

/// Consent asked for where it is required, and refused: no purpose granted.
void SeedRefusedConsent(const std::filesystem::path& dataDir);

/// Width and height from a PNG file's header; empty when the file is not a PNG.
std::optional<std::pair<int, int>> PngSize(const std::filesystem::path& file);

}  // namespace e2e
