/*
 * Runs the tessivo binary and other programs as child processes for end-to-end tests, and helps
 * those tests prepare input and inspect results. The run functions build an argument list, spawn
 * it with a controlled environment, wait for the child, and return its exit code with stdout and
 * stderr merged. Plain runs collect the output in a file inside the work directory, while the two
 * that send a signal read it live through a pipe. The seeding functions write a preference
 * database for a later run to find. The lookup functions return pointers or references into the
 * JSON dump they are given, so the dump must outlive them.
 */
#include "TessivoProgram.h"

#include <poll.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/PreferenceStore.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace e2e {

namespace {

/// This process's environment without its locale variables (so every run starts in the
/// default language whatever the machine's locale), plus `extra`, whose variables replace
/// those of the same name. The session bus is one the test gives, else none: a run must
/// not show reminders on, or hand timers to, the desktop of whoever runs the tests.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& given) {
    std::vector<std::string> extra = given;
    const bool busGiven = std::any_of(extra.begin(), extra.end(), [](const std::string& e) {
        return e.starts_with("DBUS_SESSION_BUS_ADDRESS=");
    });
    // Adding the address to `extra` also makes `overridden` drop the inherited one below.
    if (!busGiven)
        extra.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/tessivo-test-bus");
    std::vector<std::string> env;
    // The compared name keeps its '=', so an extra "HOME=/x" replaces "HOME=/y" but leaves
    // "HOMEPAGE=z" alone. Entries in `extra` must contain '=': without one, npos + 1 wraps to 0
    // and the empty prefix matches every inherited variable.
    const auto overridden = [&](const std::string& entry) {
        for (const std::string& e : extra) {
            const std::string name = e.substr(0, e.find('=') + 1);
            if (entry.starts_with(name)) return true;
        }
        return false;
    };
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const bool locale = entry.starts_with("LC_ALL=") || entry.starts_with("LC_MESSAGES=") ||
                            entry.starts_with("LANG=") || entry.starts_with("LANGUAGE=");
        if (!locale && !overridden(entry)) env.push_back(entry);
    }
    // Extras are appended unfiltered, so a test can still choose a locale by passing LANG or
    // LC_ALL itself.
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

/// The strings as exec wants them: pointers into `all`, then a null.
std::vector<char*> Pointers(std::vector<std::string>& all) {
    // The pointers lead into the strings' own storage, so `all` must stay alive and unmodified
    // until the spawn call has returned.
    std::vector<char*> out;
    for (std::string& a : all) out.push_back(a.data());
    out.push_back(nullptr);
    return out;
}

/// `program` with `args`; tessivo itself, when `offline`, with --offline first.
std::vector<std::string> Command(const std::vector<std::string>& args,
                                 const std::filesystem::path& program, bool offline) {
    std::vector<std::string> all{program.string()};
    if (offline) all.push_back("--offline");
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

// Reaps the child. The loop retries on every waitpid failure, such as an interrupting signal, so
// `pid` must be a child nobody has waited for yet. A child ended by a signal has no exit status,
// and then `exitCode` keeps the value RunResult started with.
void WaitForExit(pid_t pid, RunResult& result) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
}

}  // namespace

namespace {

// Runs `all` to its end and returns its output. Writing to a file instead of a pipe means the
// child cannot block on a full pipe while the parent sits in waitpid.
RunResult Spawn(std::vector<std::string> all, const std::filesystem::path& workDir,
                const std::vector<std::string>& environment) {
    const std::filesystem::path logFile = workDir / "tessivo-output.txt";
    std::vector<char*> argv = Pointers(all);
    std::vector<std::string> env = ChildEnvironment(environment);
    std::vector<char*> envp = Pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the order added, so the child has already changed directory when it
    // opens `logFile`. That path begins with `workDir`, which therefore has to be absolute.
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open: stderr becomes a duplicate of the new stdout, and sharing one file
    // offset keeps the two streams in the order they were written.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // The p variant searches PATH when argv[0] has no slash, so a program or wrapper can be given
    // by bare name. Failure comes back as the return value, not through errno.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    RunResult result;
    if (spawned != 0) {
        result.output = "could not start " + all[0];
        return result;
    }
    WaitForExit(pid, result);
    result.output = ReadFile(logFile);
    return result;
}

}  // namespace

RunResult RunTessivo(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                     const std::vector<std::string>& environment) {
    return Spawn(Command(args, TESSIVO_BINARY, true), workDir, environment);
}

RunResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::filesystem::path& workDir,
                     const std::vector<std::string>& environment) {
    return Spawn(Command(args, program, false), workDir, environment);
}

// The wrapper becomes the process that is spawned: wrapper {"w", "-q"} with args {"x"} runs `w -q
// <binary> x`, and the exit code returned is the wrapper's. An empty wrapper starts tessivo
// directly.
RunResult RunTessivoWithNetwork(const std::vector<std::string>& args,
                                const std::filesystem::path& workDir,
                                const std::vector<std::string>& environment,
                                const std::vector<std::string>& wrapper) {
    std::vector<std::string> all = wrapper;
    const std::vector<std::string> command = Command(args, TESSIVO_BINARY, false);
    all.insert(all.end(), command.begin(), command.end());
    return Spawn(all, workDir, environment);
}

namespace {

/// Starts `all` in `workDir` with its stdout and stderr on a pipe; the pipe's read end, or
/// -1 with the reason in `result.output`.
int SpawnReadingOutput(const std::vector<std::string>& all, const std::filesystem::path& workDir,
                       pid_t& pid, RunResult& result) {
    std::vector<std::string> args = all;
    std::vector<char*> argv = Pointers(args);
    std::vector<std::string> env = ChildEnvironment({});
    std::vector<char*> envp = Pointers(env);
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    // If the child kept this read end, its writes could block on a full pipe after the parent
    // stopped reading, instead of failing.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its copy of the write end, or its reads would never reach end of file
    // after the child exits.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        result.output = "could not start " + all[0];
        return -1;
    }
    // The caller now owns this descriptor and must also reap `pid`.
    return out[0];
}

}  // namespace

// Collects output until `ready` appears, sends `signal` once, then keeps reading so that whatever
// the child prints while shutting down is captured too.
RunResult RunTessivoUntilSignalled(const std::vector<std::string>& args,
                                   const std::filesystem::path& workDir, const std::string& ready,
                                   int signal) {
    std::vector<std::string> all = Command(args, TESSIVO_BINARY, true);
    RunResult result;
    pid_t pid = -1;
    const int output = SpawnReadingOutput(all, workDir, pid, result);
    if (output < 0) return result;
    // Blocking reads: the child's own output says when it is ready; EOF when it ends.
    bool signalled = false;
    std::array<char, 4096> buffer;
    for (ssize_t n; (n = read(output, buffer.data(), buffer.size())) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        result.output.append(buffer.data(), static_cast<std::size_t>(n));
        // Searches everything received so far, not just the latest chunk, because `ready` may be
        // split across two reads. The child is not reaped until after the loop, so `pid` cannot
        // have been reused by another process.
        if (!signalled && result.output.find(ready) != std::string::npos) {
            kill(pid, signal);
            signalled = true;
        }
    }
    close(output);
    WaitForExit(pid, result);
    if (!signalled) result.output += "\n(never saw \"" + ready + "\"; not signalled)";
    return result;
}

// Sends SIGKILL once `delay` has passed since `ready` was first read, then drains the pipe to its
// end. If the child finishes earlier, the read returns 0 and the loop ends without a kill, leaving
// a normal exit code.
RunResult RunTessivoKilled(const std::vector<std::string>& args,
                           const std::filesystem::path& workDir, const std::string& ready,
                           std::chrono::microseconds delay) {
    std::vector<std::string> all = Command(args, TESSIVO_BINARY, false);
    RunResult result;
    pid_t pid = -1;
    const int output = SpawnReadingOutput(all, workDir, pid, result);
    if (output < 0) return result;
    std::optional<std::chrono::steady_clock::time_point> due;
    bool killed = false;
    std::array<char, 4096> buffer;
    for (;;) {
        // -1 makes poll wait without limit, which is right both before `ready` is seen and after
        // the kill, when only more output or end of file matters.
        int wait = -1;
        if (due && !killed) {
            // Rounding up keeps the kill from coming early: with 300 microseconds left this waits
            // 1 ms, where truncation would give 0 and kill at once.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                *due - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                kill(pid, SIGKILL);
                killed = true;
            } else {
                wait = static_cast<int>(left.count());
            }
        }
        pollfd p{output, POLLIN, 0};
        const int ready_fds = poll(&p, 1, wait);
        if (ready_fds < 0 && errno == EINTR) continue;
        if (ready_fds == 0) continue;  // the kill is due
        const ssize_t n = read(output, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        result.output.append(buffer.data(), static_cast<std::size_t>(n));
        // Only the first sighting sets the deadline; later output does not push it back.
        if (!due && result.output.find(ready) != std::string::npos)
            due = std::chrono::steady_clock::now() + delay;
    }
    close(output);
    WaitForExit(pid, result);
    return result;
}

// Builds a content tree under `dir` that mirrors the real one through symlinks, except for a
// NetworkSettings.json holding `record`. "data" is a real directory so that one file in it can
// differ. Any earlier tree is removed first, which deletes the links but not what they point to.
std::filesystem::path ContentWithNetworkSettings(const std::filesystem::path& dir,
                                                 const nlohmann::json& record) {
    namespace fs = std::filesystem;
    const fs::path content = dir / "content";
    fs::remove_all(content);
    fs::create_directories(content / "data");
    for (const auto& entry : fs::directory_iterator(TESSIVO_CONTENT_DIR)) {
        if (entry.path().filename() != "data")
            fs::create_directory_symlink(entry.path(), content / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(fs::path(TESSIVO_CONTENT_DIR) / "data")) {
        // A link here would make the write below go through to the real content's file.
        if (entry.path().filename() == "NetworkSettings.json") continue;
        const fs::path link = content / "data" / entry.path().filename();
        if (entry.is_directory())
            fs::create_directory_symlink(entry.path(), link);
        else
            fs::create_symlink(entry.path(), link);
    }
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // path is returned.
    std::ofstream(content / "data" / "NetworkSettings.json") << record.dump(1);
    return content;
}

std::filesystem::path Script(const std::string& name) {
    return std::filesystem::path(TESSIVO_E2E_DIR) / name;
}

// A file that cannot be opened yields an empty string, the same as an empty file.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

// Matches one path segment per level, starting at index `from`. For "/Canvas/Panel" and from 1,
// the slash is at 7, so "Canvas" is matched here and the recursion goes on from 8. When siblings
// share a name, a failed branch falls through to the next one. Nodes descended into must have
// "children", since indexing a const json cannot add a missing key.
const nlohmann::json* FindIn(const nlohmann::json& nodes, const std::string& path,
                             std::size_t from) {
    const std::size_t end = path.find('/', from);
    const std::string name =
        path.substr(from, end == std::string::npos ? std::string::npos : end - from);
    for (const auto& node : nodes) {
        if (node.value("name", "") != name) continue;
        if (end == std::string::npos) return &node;
        if (const nlohmann::json* found = FindIn(node["children"], path, end + 1)) return found;
    }
    return nullptr;
}

}  // namespace

// Paths must start with '/'. Scenes are searched in dump order and the first match wins; null
// means no match.
const nlohmann::json* FindNode(const nlohmann::json& dump, const std::string& path) {
    if (path.empty() || path[0] != '/') return nullptr;
    for (const auto& scene : dump["scenes"])
        if (const nlohmann::json* node = FindIn(scene["roots"], path, 1)) return node;
    return nullptr;
}

const nlohmann::json* FindComponent(const nlohmann::json& node, const std::string& type) {
    for (const auto& component : node["components"])
        if (component.value("type", "") == type) return &component;
    return nullptr;
}

std::optional<std::pair<int, int>> PngSize(const std::filesystem::path& file) {
    const std::string bytes = ReadFile(file);
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P',  'N',  'G',
                                                             '\r', '\n', 0x1a, '\n'};
    // The 8 signature bytes, then the first chunk's 4-byte length and 4-byte type, put the width
    // at 16 and the height at 20, ending at byte 24.
    if (bytes.size() < 24) return std::nullopt;
    for (std::size_t i = 0; i < kSignature.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) != kSignature[i]) return std::nullopt;
    // Reads a big-endian number: 00 00 02 80 gives 2 << 8 | 128 = 640. The cast stops bytes of
    // 0x80 and above from being sign-extended where char is signed.
    auto be32 = [&](std::size_t at) {
        int v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return std::make_pair(be32(16), be32(20));
}

const nlohmann::json& ComponentAt(const nlohmann::json& dump, const std::string& path,
                                  const std::string& type) {
    // Static, so the reference returned for a missing node or component stays valid. Callers get
    // an empty object and need no null check.
    static const nlohmann::json kNone = nlohmann::json::object();
    const nlohmann::json* node = FindNode(dump, path);
    const nlohmann::json* component = node ? FindComponent(*node, type) : nullptr;
    return component ? *component : kNone;
}

// Converts to 100-nanosecond ticks, sets the top bit, and prints the result as a signed number,
// which is therefore negative: moment 0 gives -8602016068854775808.
std::string StoredLocalDateTime(std::time_t moment) {
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    const std::uint64_t ticks =
        static_cast<std::uint64_t>(std::int64_t{moment} * kTicksPerSecond + kUnixEpochTicks);
    return std::to_string(static_cast<std::int64_t>(ticks | (std::uint64_t{1} << 63)));
}

std::time_t LocalNoon(int daysFromToday) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The day may run past the month's end; mktime normalises it, so January 31 plus 1 becomes
    // February 1.
    local.tm_mday += daysFromToday;
    local.tm_hour = 12;
    local.tm_min = local.tm_sec = 0;
    // Lets mktime decide whether daylight saving applies on the target day. Today's flag could
    // move the result by an hour across a clock change.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

void SeedNoDailyRewardDue(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    engine::PreferenceStore store(dataDir / "prefs.sqlite");
    store.SetInt("currentSessionCount", 1);
    store.SetInt("tutorialShown", 1);
    store.SetInt("lastRewardDay", 1);
    // Tomorrow's noon is still ahead even if the test runs past midnight.
    store.SetString("lastRewardCollectionDate", StoredLocalDateTime(LocalNoon(1)));
    store.Flush();
}

void SeedGameOneMoveFromItsEnd(const std::filesystem::path& dataDir) {
    SeedNoDailyRewardDue(dataDir);
    engine::PreferenceStore store(dataDir / "prefs.sqlite");
    // Cells are {row, column}. Filling {4, 4} completes no row, column or 3x3 block, because {4,
    // 0}, {0, 4} and {3, 3} remain free in its row, column and block. Each other cell is the last
    // gap in some line, for example {4, 0} in column 0. No two free cells share an edge, so
    // nothing larger than one cell fits.
    const std::set<std::pair<int, int>> free = {{4, 4}, {4, 0}, {0, 4}, {3, 3}};
    nlohmann::json grid = nlohmann::json::array();
    for (int r = 0; r < 9; ++r) {
        std::string row;
        // Each row is one comma-separated string; row 4 begins "True-GridA,False-Pink".
        for (int c = 0; c < 9; ++c)
            row +=
                std::string(c ? "," : "") + (free.contains({r, c}) ? "True-GridA" : "False-Pink");
        grid.push_back(row);
    }
    nlohmann::json tray = nlohmann::json::array();
    for (const char* shape : {"Single", "Square2", "Square2"})
        tray.push_back({{"isAdvanceShape", false}, {"shapeName", shape}, {"shapeRotation", 0}});
    // The progress is stored as JSON text in a single string preference. `blocks` agrees with the
    // grid: 81 cells less the 4 free ones is 77.
    store.SetString(
        "gameProgress_Mode_9X9",
        nlohmann::json{
            {"gridData", grid}, {"currentShapesInfo", tray}, {"score", 995}, {"blocks", 77}}
            .dump());
    store.Flush();
}

// Shares no keys with the other seeding functions. The purpose string has one character per
// purpose, '0' meaning not granted.
void SeedRefusedConsent(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    engine::PreferenceStore store(dataDir / "prefs.sqlite");
    store.SetString("IABTCF_TCString", "CQrefused");
    store.SetString("IABTCF_PurposeConsents", "0000000000");
    store.SetInt("IABTCF_gdprApplies", 1);
    store.SetInt("ConsentRequired", 1);
    store.Flush();
}

}  // namespace e2e
