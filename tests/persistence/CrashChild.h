#pragma once
// A crash-test child process: started with a data folder on its command line,
// it prints one number per completed step on stdout (read here through a
// pipe) and logs to a file; the test kills it with SIGKILL whenever it likes.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <utility>

extern char** environ;

namespace crashtest {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr int kReadTimeoutMs = 20000;

class CrashChild {
public:
    CrashChild(const std::string& program, const fs::path& dataDir, const fs::path& logFile) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        readFd_ = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string dir = dataDir.string();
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

inline std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void SpinUntil(SteadyClock::time_point t) {
    while (SteadyClock::now() < t) {
    }
}

inline long long MicrosSince(SteadyClock::time_point t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - t).count();
}

/// Kills a child at seeded random moments: one run in five anywhere in its
/// start-up (exec, opening its files, the first writes), the others after 1 to
/// 6 reported steps, somewhere in the next step or the one after (mid-write,
/// mid-commit, mid-report). Start-up and step durations are learnt as it goes.
class RandomKiller {
public:
    RandomKiller(std::string program, unsigned seed) : program_(std::move(program)), rng_(seed) {}

    bool Chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(rng_) == 1; }

    struct Kill {
        bool duringStartUp = false;
        std::int32_t lastStep = 0;  // the last step the child reported
        std::string failure;        // empty when the child ran and was killed as planned
    };

    Kill RunOnce(const fs::path& dataDir, const fs::path& logFile) {
        Kill kill;
        const auto spawned = SteadyClock::now();
        CrashChild child(program_, dataDir, logFile);
        if (!child.Started()) {
            kill.failure = "the child did not start";
            return kill;
        }
        if (Chance(5)) {
            kill.duringStartUp = true;
            SpinUntil(spawned + std::chrono::microseconds(UpTo(startupMicros_)));
        } else {
            const int steps = std::uniform_int_distribution<int>(1, 6)(rng_);
            SteadyClock::time_point firstAt;
            for (int i = 0; i < steps; ++i) {
                if (!child.NextStep()) {
                    kill.failure = "the child stopped early:\n" + ReadText(logFile);
                    return kill;
                }
                if (i == 0) {
                    firstAt = SteadyClock::now();
                    startupMicros_ = MicrosSince(spawned);
                }
            }
            if (steps > 1) stepMicros_ = std::max<long long>(1, MicrosSince(firstAt) / (steps - 1));
            SpinUntil(SteadyClock::now() + std::chrono::microseconds(UpTo(stepMicros_ * 3 / 2)));
        }
        child.Kill();
        const int status = child.Finish();
        kill.lastStep = child.LastStep();
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
            kill.failure = "the child ended by itself (status " + std::to_string(status) + "):\n" +
                           ReadText(logFile);
        return kill;
    }

private:
    long long UpTo(long long n) { return std::uniform_int_distribution<long long>(0, n)(rng_); }

    std::string program_;
    std::mt19937 rng_;
    long long startupMicros_ = 50000, stepMicros_ = 3000;
};

}  // namespace crashtest
