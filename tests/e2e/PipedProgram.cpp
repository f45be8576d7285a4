/*
 * Drives the real program live through two named pipes: script commands go down one of them line
 * by line, and scene dumps come back on the other. The constructor makes the pipes, spawns the
 * program and opens the script for writing. After stamps a command with the running time now_ and
 * passes it to Send; Dump and Quit are built on After. Ended notices and reaps the finished
 * process, and Collect closes the script, waits and returns the exit code and the output. The
 * destructor collects if nothing has done so before.
 */
#include "PipedProgram.h"

#include <algorithm>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>

extern char** environ;

namespace e2e {
namespace {

// Only for a program that hangs or died: results never wait on these.
constexpr int kStartSeconds = 120;
constexpr int kDumpSeconds = 300;

void Nap() {
    const timespec slice{0, 10'000'000};
    nanosleep(&slice, nullptr);
}

}  // namespace

PipedProgram::PipedProgram(const std::vector<std::string>& args,
                           const std::filesystem::path& workDir)
    : PipedProgram(args, workDir, true, {}) {}

// The folder is made absolute because the program changes into it: a relative pipe path on its
// command line would then be looked up in the wrong place.
PipedProgram::PipedProgram(const std::vector<std::string>& args,
                           const std::filesystem::path& workDir, bool offline,
                           const std::vector<std::string>& environment)
    : dir_(std::filesystem::absolute(workDir)),
      scriptPipe_(dir_ / "script.fifo"),
      dumpPipe_(dir_ / "dump.fifo"),
      log_(dir_ / "tessivo-output.txt") {
    // A program that died must fail the test, not end it with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    // mkfifo fails when the name already exists, so pipes left from an earlier run in the same
    // folder are removed first.
    std::filesystem::remove(scriptPipe_);
    std::filesystem::remove(dumpPipe_);
    if (mkfifo(scriptPipe_.c_str(), 0600) != 0 || mkfifo(dumpPipe_.c_str(), 0600) != 0) return;
    // Offline as every end-to-end run that serves no configuration: the start-up then
    // waits for no network before the main scene.
    std::vector<std::string> all{TESSIVO_BINARY};
    if (offline) all.push_back("--offline");
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"--script", scriptPipe_.string()});
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The default language whatever the machine's locale, as every end-to-end run.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (!entry.starts_with("LC_ALL=") && !entry.starts_with("LC_MESSAGES=") &&
            !entry.starts_with("LANG=") && !entry.starts_with("LANGUAGE=")) {
            // The name is kept with its equals sign, so "HOME=/x" gives "HOME=" and is replaced by
            // a given "HOME=/tmp", but not by "HOMEPAGE=...". Locale variables are dropped in any
            // case; one given in `environment` is still added below.
            const std::string name = entry.substr(0, entry.find('=') + 1);
            const bool replaced =
                std::any_of(environment.begin(), environment.end(),
                            [&name](const std::string& given) { return given.starts_with(name); });
            if (!replaced) env.push_back(entry);
        }
    }
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the order they are added: change the folder, open the log as standard
    // output, then make standard error a copy of it, so both streams end up in one file.
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        pid_ = -1;
        return;
    }
    // The write end opens once the program has opened its script.
    const std::time_t deadline = std::time(nullptr) + kStartSeconds;
    while (std::time(nullptr) < deadline) {
        // Opening a pipe for writing without blocking fails with ENXIO while nobody reads it. The
        // loop retries on that alone and stops if the program has ended, where a blocking open
        // would hang for good. O_CLOEXEC keeps the write end out of programs spawned later, which
        // could otherwise hold the script open after Collect closes it.
        script_ = open(scriptPipe_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (script_ >= 0) break;
        if (errno != ENXIO || Ended()) break;
        Nap();
    }
    // Back to blocking writes: with a full pipe Send should wait, whereas a non-blocking write
    // would fail and Send would drop the rest of the line.
    if (script_ >= 0) fcntl(script_, F_SETFL, fcntl(script_, F_GETFL) & ~O_NONBLOCK);
}

PipedProgram::~PipedProgram() {
    if (!collected_) Collect();
}

// A write may take only part of the text, so the loop goes on from `done`. With SIGPIPE ignored,
// writing to a program that has gone returns an error here and does not end the test.
void PipedProgram::Send(const std::string& line) {
    if (script_ < 0) return;
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(script_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the program is gone; Collect tells
        done += static_cast<std::size_t>(n);
    }
}

// Delays add up, as the script wants absolute times: from a now_ of 0, After(1.5, ...) followed by
// After(0.5, ...) sends "at 1.5000" and then "at 2.0000".
void PipedProgram::After(double delay, const std::string& command) {
    now_ += delay;
    char at[32];
    std::snprintf(at, sizeof at, "at %.4f ", now_);
    Send(at + command);
}

nlohmann::json PipedProgram::Dump(double delay) {
    After(delay, "dump " + dumpPipe_.string());
    // Without O_NONBLOCK this open would wait until the program opens its end, and would never
    // return if the program had died.
    const int fd = open(dumpPipe_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::string text;
    bool writerCame = false;
    const std::time_t deadline = std::time(nullptr) + kDumpSeconds;
    while (std::time(nullptr) < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Waits in slices of 100 ms, so a program that ends without writing its dump is noticed
        // long before the deadline.
        const int ready = poll(&p, 1, 100);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) {
            if (Ended()) break;
            continue;
        }
        std::array<char, 65536> chunk;
        const ssize_t n = read(fd, chunk.data(), chunk.size());
        if (n > 0) {
            writerCame = true;
            text.append(chunk.data(), static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        // A read of 0 bytes only says that no writer has the pipe open at the moment. It counts as
        // the end once data has come or poll reports a hang-up; otherwise the loop goes on
        // waiting.
        if (writerCame || (p.revents & POLLHUP)) break;  // the writer closed: the dump is whole
    }
    close(fd);
    // An empty or cut-off dump gives a discarded JSON value and no exception.
    return nlohmann::json::parse(text, nullptr, false);
}

RunResult PipedProgram::Quit(double delay) {
    After(delay, "quit");
    return Collect();
}

// waitpid can reap a process only once, so the result is remembered in ended_ and the status stays
// in status_ for Collect.
bool PipedProgram::Ended() {
    if (!ended_ && pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return ended_;
}

RunResult PipedProgram::Collect() {
    RunResult result;
    // Closing the write end gives the program the end of its script, so it does not wait for more
    // commands while this side waits for it to finish.
    if (script_ >= 0) close(script_);
    script_ = -1;
    if (pid_ > 0) {
        const std::time_t deadline = std::time(nullptr) + kStartSeconds;
        while (!Ended() && std::time(nullptr) < deadline) Nap();
        // A program still running at the deadline is killed and reaped. exitCode is set only after
        // a normal exit, so after a kill or a crash it keeps the default of RunResult.
        if (!Ended()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
        } else if (WIFEXITED(status_)) {
            result.exitCode = WEXITSTATUS(status_);
        }
    }
    collected_ = true;
    result.output = ReadFile(log_);
    return result;
}

}  // namespace e2e
