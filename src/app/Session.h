#pragma once
// One run of the program: the application, its backend, the first scene,
// and the per-frame work of the command line (script, mode start, quitting).

#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/app/FramePacer.h"
#include "engine/app/FrameStats.h"
#include "engine/input/InputScript.h"

namespace engine {
class Application;
namespace sdl {
class SdlBackend;
}
}  // namespace engine

class Session {
public:
    explicit Session(const CommandLine& options);
    ~Session();
    /// Runs until quit; the process exit code.
    int Run();

private:
    void Frame();
    void StartModeWhenReady();
    /// A script's focus, background, key or button command, queued as the window system or a
    /// game controller would send it.
    void SendHostEvent(const engine::InputScript::Command& c);
    /// A script's hold: no frame runs until a signal arrives or `seconds` of real time pass.
    void Hold(double seconds) const;
    void Finish();
    void PrintFrameStats() const;
    /// Reports an output that was asked for and not written; the run then exits 1.
    void WroteOutput(bool written, const char* what, const std::string& file);
    int RunAutoplay();

    CommandLine options_;
    std::unique_ptr<engine::Application> app_;
    engine::sdl::SdlBackend* backend_ = nullptr;
    std::optional<engine::InputScript> script_;
    engine::FrameStats frameStats_;
    engine::FramePacer pacer_;
    bool modeStarted_ = false;
    int exitCode_ = 0;
};
