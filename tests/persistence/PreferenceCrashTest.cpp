// Players forgive a lost life, never a lost save. A child process writes steps
// of preferences through ZoltPrefs and reports each step after its Save()
// returned; it is killed with SIGKILL at random moments (seeded), and the
// store it leaves must be intact and hold at least the last reported step,
// exactly as written: no torn step, no lost step, no stray value.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "persistence/child/CrashWorkload.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;
using StoredMap = std::map<std::string, engine::PreferenceStore::Value, std::less<>>;

constexpr int kReadTimeoutMs = 20000;

// One run of the child, its stdout on a pipe and its stderr in a file.
class CrashChild {
public:
    CrashChild(const fs::path& dataDir, const fs::path& logFile) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        readFd_ = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string program = TESSIVO_PREFS_CRASH_CHILD, dir = dataDir.string();
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(dir.c_str()),
                        nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
    }
    ~CrashChild() {
        if (pid_ > 0) {
            Kill();
            Reap();
        }
        if (readFd_ >= 0) close(readFd_);
    }
    CrashChild(const CrashChild&) = delete;
    CrashChild& operator=(const CrashChild&) = delete;

    bool Started() const { return pid_ > 0 && readFd_ >= 0; }

    /// The next step the child reported, or none at the end of its output (or a timeout).
    std::optional<std::int32_t> NextStep() {
        std::size_t end;
        while ((end = buffer_.find('\n')) == std::string::npos) {
            if (!ReadMore()) return std::nullopt;
        }
        const std::int32_t step = std::stoi(buffer_.substr(0, end));
        buffer_.erase(0, end + 1);
        lastStep_ = step;
        return step;
    }

    // Never with pid -1 or 0: kill() would then signal whole process groups.
    void Kill() {
        if (pid_ > 0) kill(pid_, SIGKILL);
    }

    /// After Kill(): reads what the child wrote before it died, then reaps it.
    /// Returns the wait status.
    int Finish() {
        while (NextStep()) {
        }
        return Reap();
    }

    std::int32_t LastStep() const { return lastStep_; }

private:
    bool ReadMore() {
        pollfd p{readFd_, POLLIN, 0};
        if (poll(&p, 1, kReadTimeoutMs) <= 0) return false;
        char chunk[4096];
        const ssize_t n = read(readFd_, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }
    int Reap() {
        int status = 0;
        if (pid_ > 0) waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

    pid_t pid_ = -1;
    int readFd_ = -1;
    std::string buffer_;
    std::int32_t lastStep_ = 0;
};

// A data folder and what its store must hold after the steps done so far.
struct Folder {
    fs::path path;
    std::int32_t steps = 0;
    StoredMap expected;

    void AdvanceTo(std::int32_t step) {
        for (; steps < step; ++steps)
            for (const crashtest::Write& w : crashtest::WritesFor(steps + 1)) {
                if (w.value) {
                    expected.insert_or_assign(w.key, *w.value);
                } else {
                    expected.erase(w.key);
                }
            }
    }
};

std::string Describe(const std::optional<engine::PreferenceStore::Value>& v) {
    if (!v) return "absent";
    if (auto* i = std::get_if<std::int32_t>(&*v)) return "int " + std::to_string(*i);
    if (auto* f = std::get_if<float>(&*v)) return "float " + std::to_string(*f);
    const auto& s = std::get<std::string>(*v);
    return "string of " + std::to_string(s.size()) + " \"" + s.substr(0, 24) + "\"";
}

/// The first key whose stored value differs from the expected one, or "".
std::string FirstDifference(const StoredMap& expected, const StoredMap& stored) {
    auto find = [](const StoredMap& m,
                   const std::string& k) -> std::optional<engine::PreferenceStore::Value> {
        auto it = m.find(k);
        if (it == m.end()) return std::nullopt;
        return it->second;
    };
    std::set<std::string> keys;
    for (auto& [k, v] : expected) keys.insert(k);
    for (auto& [k, v] : stored) keys.insert(k);
    for (const std::string& k : keys) {
        const auto want = find(expected, k), got = find(stored, k);
        if (want != got) return k + ": expected " + Describe(want) + ", stored " + Describe(got);
    }
    return "";
}

std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result = std::string("cannot open: ") + (db ? sqlite3_errmsg(db) : "?");
    } else {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK)
            result = std::string("cannot check: ") + sqlite3_errmsg(db);
        int rc = SQLITE_DONE;
        while (stmt && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
            result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (stmt && rc != SQLITE_DONE) result += std::string(" step failed: ") + sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return result;
}

bool HasSetAsideFile(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void SpinUntil(SteadyClock::time_point t) {
    while (SteadyClock::now() < t) {
    }
}

long long MicrosSince(SteadyClock::time_point t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - t).count();
}

// Where the kills landed, to show the runs covered every phase.
struct KillStats {
    int folders = 1, duringStartUp = 0, beforeAnyStore = 0, aheadOfReport = 0;
    std::int32_t furthestStep = 0;
};

// Checks the store the killed child left against what it had reported.
void Verify(Folder& folder, std::int32_t reported, KillStats& stats) {
    const std::int32_t lower = std::max(folder.steps, reported);
    const fs::path file = folder.path / "prefs.sqlite";
    if (!fs::exists(file)) {
        EXPECT_EQ(lower, 0) << "the store file is gone";
        ++stats.beforeAnyStore;
        return;
    }
    ASSERT_EQ(IntegrityCheck(file), "ok");
    engine::PreferenceStore store(file);
    ASSERT_TRUE(store.RecoveredFrom().empty());
    const std::int32_t stored = store.GetInt(crashtest::CounterKey, 0);
    // Save() may have returned for one more step whose report the kill cut off.
    ASSERT_GE(stored, lower) << "a step whose Save() had returned was lost";
    ASSERT_LE(stored, lower + 1);
    stats.aheadOfReport += stored > lower ? 1 : 0;
    stats.furthestStep = std::max(stats.furthestStep, stored);
    folder.AdvanceTo(stored);
    ASSERT_EQ(FirstDifference(folder.expected, store.All()), "");
    EXPECT_FALSE(HasSetAsideFile(folder.path));
}

TEST(PreferenceCrashTest, EveryReturnedSaveSurvivesAKillAtAnyMoment) {
    constexpr int kRuns = 240;
    constexpr unsigned kSeed = 0x5eed2024;
    std::mt19937 rng(kSeed);
    auto chance = [&rng](int oneIn) {
        return std::uniform_int_distribution<int>(1, oneIn)(rng) == 1;
    };
    auto upTo = [&rng](long long n) { return std::uniform_int_distribution<long long>(0, n)(rng); };

    testsupport::TempDir temp;
    const fs::path childLog = temp.Path() / "child.log";
    KillStats stats;
    Folder folder{temp.Path() / "run0"};
    long long startupMicros = 50000, stepMicros = 3000;  // refined from what the runs measure

    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run) + " of seed " + std::to_string(kSeed));
        if (run > 0 && chance(4)) {
            folder = Folder{temp.Path() / ("run" + std::to_string(run))};
            ++stats.folders;
        }

        const auto spawned = SteadyClock::now();
        CrashChild child(folder.path, childLog);
        ASSERT_TRUE(child.Started());
        if (chance(5)) {
            // Anywhere in start-up: exec, opening the store, the first flushes.
            ++stats.duringStartUp;
            SpinUntil(spawned + std::chrono::microseconds(upTo(startupMicros)));
        } else {
            const int steps = std::uniform_int_distribution<int>(1, 6)(rng);
            SteadyClock::time_point firstAt;
            for (int i = 0; i < steps; ++i) {
                ASSERT_TRUE(child.NextStep()) << "the child stopped early:\n" << ReadText(childLog);
                if (i == 0) {
                    firstAt = SteadyClock::now();
                    startupMicros = MicrosSince(spawned);
                }
            }
            if (steps > 1) stepMicros = std::max<long long>(1, MicrosSince(firstAt) / (steps - 1));
            // Somewhere in the next step or the one after: mid-write, mid-commit, mid-report.
            SpinUntil(SteadyClock::now() + std::chrono::microseconds(upTo(stepMicros * 3 / 2)));
        }
        child.Kill();
        const int status = child.Finish();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself (status " << status << "):\n"
            << ReadText(childLog);
        ASSERT_NO_FATAL_FAILURE(Verify(folder, child.LastStep(), stats));
    }
    std::cout << "[ crash    ] " << kRuns << " kills over " << stats.folders
              << " folders: " << stats.duringStartUp << " timed from start-up ("
              << stats.beforeAnyStore << " before any store file), " << stats.aheadOfReport
              << " with the step being saved already on disk; furthest step " << stats.furthestStep
              << "\n";
}

}  // namespace
