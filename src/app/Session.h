#pragma once
// One run of the program: the application, its backend, the first scene,
// and the per-frame work of the command line (script, mode start, quitting).

#include <chrono>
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
    /// --import: restores the export into the data folder; the process exit code.
    int RunImport();
    /// Reads the network settings, turns network use off when asked, installs the desktop
    /// remote-configuration and consent services.
    void InstallNetworkServices() const;
    /// The analytics queue and its collectors, the attribution and engine-analytics recorders.
    void StartAnalytics();
    bool MainSceneEntered() const;
    /// Before the main scene, holds a stepped clock's frames back to real time.
    void PaceStartup();
    /// Seconds since the main scene was entered; negative before.
    double ScriptTime() const;

    CommandLine options_;
    std::unique_ptr<engine::Application> app_;
    engine::sdl::SdlBackend* backend_ = nullptr;
    std::optional<engine::InputScript> script_;
    engine::FrameStats frameStats_;
    engine::FramePacer pacer_;
    bool modeStarted_ = false;
    /// Engine time at which the main scene was first seen.
    std::optional<double> mainSceneAt_;
    std::chrono::steady_clock::time_point startupBegun_{};
    int exitCode_ = 0;
    int analyticsHook_ = -1;
};
