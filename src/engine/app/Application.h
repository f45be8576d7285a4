#pragma once
// The running program: owns the clock, the scene graph, the scheduler, the
// tweens, the preference store and the backend, and runs one frame per
// Step() in this fixed order:
//
//   1. time      Time is advanced from the clock
//   2. host      backend events (quit, pause, focus) and raw input are taken
//   3. starts    Start of components that became active since the last frame
//   4. input     pointer events are dispatched by the current EventSystem
//   5. update    Update of every ticking component, in creation order
//   6. loading   asynchronous scene loads advance (activation happens here)
//   7. timers    named delayed calls, then timed routines
//   8. late      LateUpdate of every ticking component
//   9. tweens    every tween advances
//  10. end       end-of-frame routines, "after all per-frame updates" hooks,
//                then deferred destroys
//  11. render    the backend draws the frame
//
// A host (desktop loop, browser, phone) calls Step() once per frame; Run()
// is the desktop loop with frame pacing to the target frame rate.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/app/Backend.h"
#include "engine/time/Clock.h"

namespace engine {

class SceneGraph;
class Scheduler;
class TweenManager;
class PreferenceStore;

struct AppConfig {
    std::unique_ptr<Clock> clock;      // default: the real clock
    std::unique_ptr<Backend> backend;  // default: no window, no sound
    /// Persistent data; default $XDG_DATA_HOME/tessivo (or ~/.local/share/tessivo).
    std::filesystem::path dataDir;
    /// Temporary cache; default $XDG_CACHE_HOME/tessivo (or ~/.cache/tessivo).
    std::filesystem::path cacheDir;
    std::filesystem::path contentDir;
    /// Seed of every random choice; default: from the clock.
    std::optional<std::uint64_t> seed;
};

class Application {
public:
    explicit Application(AppConfig config = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Current();
    static bool HasCurrent();
    /// Counts applications made in this process (statics keyed to one run compare it).
    static std::uint64_t Generation() { return generation_; }

    /// Runs one frame. Returns false once the application has been asked to quit
    /// (by the host, by Quit, or by a signal that QuitSignal caught).
    bool Step();
    /// Steps frames until quit, or for at most `frames` frames when given.
    void Run(std::optional<std::int64_t> frames = std::nullopt);
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    /// Tells every active component the application went to the background
    /// (or came back); the preference store is flushed on pause and on focus loss.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    bool IsPaused() const { return paused_; }
    /// Whether the backend drew the last frame (false when nothing on screen changed).
    bool LastFrameDrawn() const { return lastFrameDrawn_; }
    /// Clock time to wait until before the next frame, for a loop paced to end
    /// this frame at `pacedDeadline`: that deadline while anything moves; after
    /// a frame that drew nothing, the next delayed call or routine, however
    /// far (the backend's wait ends early on input), but never more than
    /// Time::maximumDeltaTime after this frame began, so scaled time keeps up
    /// with the clock and per-frame polling goes on.
    double IdleUntil(double pacedDeadline) const;
    /// Orderly end: OnApplicationQuit, flush, destroy everything. Idempotent.
    void Shutdown();

    /// Runs `fn` every frame after all per-frame updates, before deferred destroys.
    int AddEndOfFrameHook(std::function<void()> fn);
    void RemoveEndOfFrameHook(int id);
    /// Runs `fn` once at Shutdown, after OnApplicationQuit and before the
    /// preferences are flushed: the last moment to finish work handed to threads.
    void AddShutdownHook(std::function<void()> fn);

    SceneGraph& Graph() { return *graph_; }
    Scheduler& GetScheduler() { return *scheduler_; }
    TweenManager& Tweens() { return *tweens_; }
    PreferenceStore& Prefs() { return *prefs_; }
    Backend& GetBackend() { return *backend_; }
    Clock& GetClock() { return *clock_; }

    static const std::filesystem::path& persistentDataPath();
    /// The persistent-data folder of an application given none: $XDG_DATA_HOME/tessivo,
    /// else ~/.local/share/tessivo. Known before any application is made.
    static std::filesystem::path DefaultPersistentDataPath();
    static const std::filesystem::path& temporaryCachePath();
    static const std::filesystem::path& contentPath();
    /// Frames per second to pace to; -1: as fast as the display allows.
    static inline int targetFrameRate = -1;

private:
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<SceneGraph> graph_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::filesystem::path dataDir_, cacheDir_, contentDir_;
    std::vector<std::pair<int, std::function<void()>>> endOfFrameHooks_;
    int nextHookId_ = 1;
    std::vector<std::function<void()>> shutdownHooks_;
    bool quitRequested_ = false;
    bool paused_ = false;
    bool shutDown_ = false;
    bool lastFrameDrawn_ = false;
    double frameBegunAt_ = 0;
    static inline std::uint64_t generation_ = 0;
};

}  // namespace engine
