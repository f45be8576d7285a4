#pragma once
// The real tessivo binary driven as a player drives it: its script is a named
// pipe that the test writes as it goes, and its scene dumps come back through
// a second pipe, so the test can look at the screen before every move. The
// program's clock is the stepped clock of a headless run, which stands still
// while the program waits for the test: what the test sees and does is the
// same on any machine, however fast.

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TessivoProgram.h"

namespace e2e {

class PipedProgram {
public:
    /// Starts tessivo headless in `workDir` with `args` and the pipe as its script.
    PipedProgram(const std::vector<std::string>& args, const std::filesystem::path& workDir);
    /// As above; with `offline` false network use is left as the arguments and content say
    /// (for tests that serve their own servers on loopback), and `environment` entries
    /// ("NAME=value") replace or add to the program's environment.
    PipedProgram(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                 bool offline, const std::vector<std::string>& environment);
    ~PipedProgram();
    PipedProgram(const PipedProgram&) = delete;
    PipedProgram& operator=(const PipedProgram&) = delete;

    /// False when the program could not be started or did not open its script.
    bool Running() const { return script_ >= 0; }
    /// The game time of the last command sent.
    double Now() const { return now_; }
    /// Sends `command` `delay` seconds of game time after the last one.
    void After(double delay, const std::string& command);
    /// Lets `seconds` of game time pass before the next command.
    void Wait(double seconds) { now_ += seconds; }
    /// A dump of the scene `delay` seconds after the last command; null when none came.
    nlohmann::json Dump(double delay = 0.05);
    /// Sends quit `delay` seconds after the last command and waits for the program to end.
    RunResult Quit(double delay = 0.1);

private:
    void Send(const std::string& line);
    /// Ends the program (by a closed script and a signal when it hangs) and collects it.
    RunResult Collect();
    /// True once the program has ended; its status is then kept.
    bool Ended();

    std::filesystem::path dir_, scriptPipe_, dumpPipe_, log_;
    pid_t pid_ = -1;
    int script_ = -1;
    double now_ = 0;
    bool collected_ = false;
    bool ended_ = false;
    int status_ = 0;
};

}  // namespace e2e
