/*
 * Builds the engine's subsystems, drives them one frame at a time and takes them down again. The
 * constructor publishes the single current application before making the subsystems, which the
 * static accessors rely on. Step runs the frame, and Run repeats it, sleeping through IdleUntil
 * when a target frame rate is set. Pausing, losing focus and shutting down each tell the
 * components first and then wait for the preferences to be written, so what the handlers store is
 * saved too.
 */
#include "engine/app/Application.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/app/EngineComponents.h"
#include "engine/app/FramePacer.h"
#include "engine/app/QuitSignal.h"
#include "engine/assets/Resources.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneManager.h"
#include "engine/schedule/Scheduler.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

Application* g_app = nullptr;

// A variable that is set but empty counts as unset. Without a usable HOME either, the folder falls
// back to the system's temporary directory.
std::filesystem::path XdgDir(const char* var, const char* fallback) {
    if (const char* v = std::getenv(var); v && *v) return std::filesystem::path(v) / "tessivo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / fallback / "tessivo";
    return std::filesystem::temp_directory_path() / "tessivo";
}

}  // namespace

Application::Application(AppConfig config)
    : clock_(config.clock ? std::move(config.clock) : std::make_unique<RealClock>()),
      backend_(config.backend ? std::move(config.backend) : std::make_unique<NullBackend>()),
      dataDir_(config.dataDir.empty() ? DefaultPersistentDataPath() : config.dataDir),
      cacheDir_(config.cacheDir.empty() ? XdgDir("XDG_CACHE_HOME", ".cache") : config.cacheDir),
      contentDir_(config.contentDir) {
    ENGINE_ASSERT(g_app == nullptr);
    g_app = this;
    ++generation_;
    // The error code keeps a failed folder creation from throwing; construction goes on without
    // the folder.
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    std::filesystem::create_directories(cacheDir_, ec);
    RegisterEngineComponents();
    Time::Reset(clock_.get());
    Input::Reset();
    SceneManager::Reset();
    Resources::SetContentRoot(contentDir_);
    // Without a seed, the clock's nanoseconds are mixed with the steady clock, so even a supplied
    // clock that starts at a fixed time gives differing runs. Repeatable runs need a seed.
    Random::InitState(config.seed
                          ? *config.seed
                          : static_cast<std::uint64_t>(clock_->Now() * 1e9) ^
                                static_cast<std::uint64_t>(
                                    std::chrono::steady_clock::now().time_since_epoch().count()));
    graph_ = std::make_unique<SceneGraph>();
    scheduler_ = std::make_unique<Scheduler>();
    tweens_ = std::make_unique<TweenManager>();
    prefs_ = std::make_unique<PreferenceStore>(dataDir_ / "prefs.sqlite");
}

Application::~Application() {
    // Shutdown runs while g_app is still set, so quit handlers and hooks can call Current().
    Shutdown();
    g_app = nullptr;
}

Application& Application::Current() {
    ENGINE_ASSERT(g_app != nullptr);
    return *g_app;
}

bool Application::HasCurrent() {
    return g_app != nullptr;
}

bool Application::Step() {
    if (shutDown_) return false;
    frameBegunAt_ = clock_->BeginFrame();
    Time::BeginFrame(frameBegunAt_);

    HostEvents host;
    backend_->PollEvents(host);
    // A quit request does not cut the frame short: the remaining stages still run and the result
    // is reported at the end.
    if (host.quit || QuitSignal::Received() != 0) quitRequested_ = true;
    if (host.pauseChanged) SetPaused(host.paused);
    if (host.focusChanged) SetFocused(host.focused);
    // Taken after PollEvents, which pushes this frame's input.
    const std::vector<InputEvent> events = Input::BeginFrame();

    graph_->RunStarts();
    if (EventSystem* es = EventSystem::current()) es->Process(events);
    graph_->RunUpdates();
    SceneManager::Update();
    scheduler_->RunTimersAndRoutines();
    graph_->RunLateUpdates();
    tweens_->Update(Time::deltaTime, Time::unscaledDeltaTime);

    scheduler_->RunEndOfFrame();
    // Hooks may add or remove hooks, so a copy is walked: one added now first runs next frame, and
    // one removed now may still run this time.
    const auto hooks = endOfFrameHooks_;
    for (auto& [id, fn] : hooks) fn();
    graph_->ProcessDestroys();

    lastFrameDrawn_ = backend_->Render();
    return !quitRequested_;
}

void Application::Run(std::optional<std::int64_t> frames) {
    std::int64_t done = 0;
    FramePacer pacer;
    while (!quitRequested_ && (!frames || done < *frames)) {
        const double start = clock_->Now();
        Step();
        ++done;
        // At 60 frames per second the pacer gets an interval of about 0.0167 seconds; at the
        // default of -1 there is no wait here.
        if (targetFrameRate > 0)
            backend_->WaitUntil(IdleUntil(pacer.Deadline(start, 1.0 / targetFrameRate)));
    }
}

double Application::IdleUntil(double pacedDeadline) const {
    const bool busy =
        lastFrameDrawn_ || tweens_->Count() > 0 || graph_->StartsDue() || SceneManager::Loading();
    if (busy) return pacedDeadline;
    const double wait =
        std::min(scheduler_->SecondsUntilDue(), static_cast<double>(Time::maximumDeltaTime));
    // For a frame begun at 5.00 with a deadline of 5.016, a call due in 0.05 seconds moves the
    // wake-up to 5.05 if maximumDeltaTime allows it; one due in 0.004 leaves it at 5.016.
    return std::max(pacedDeadline, frameBegunAt_ + wait);
}

void Application::SetPaused(bool paused) {
    // The flag does not stop Step, which goes on running whole frames while paused.
    paused_ = paused;
    graph_->BroadcastPause(paused);
    // The host may end a paused process at any moment: the changes must be on disk first.
    if (paused) {
        prefs_->Flush();
        prefs_->WaitForFlushes();
    }
}

void Application::SetFocused(bool focused) {
    graph_->BroadcastFocus(focused);
    // Losing focus may be the last moment before the host stops the process.
    if (!focused) {
        prefs_->Flush();
        prefs_->WaitForFlushes();
    }
}

void Application::Shutdown() {
    if (shutDown_) return;
    // Set before anything is called, so a handler that calls Shutdown again returns at once.
    shutDown_ = true;
    graph_->BroadcastQuit();
    // The list is moved out first, so a hook that adds another cannot disturb this loop; the added
    // one is not run.
    for (auto& fn : std::exchange(shutdownHooks_, {})) fn();
    prefs_->Flush();
    prefs_->WaitForFlushes();
    SceneManager::Reset();
    // Pending calls go before the nodes they may refer to. The second Clear below drops whatever
    // was scheduled while the graph was being destroyed.
    scheduler_->Clear();
    graph_->Shutdown();
    tweens_->Clear();
    scheduler_->Clear();
    Resources::ClearCache();
}

int Application::AddEndOfFrameHook(std::function<void()> fn) {
    endOfFrameHooks_.emplace_back(nextHookId_, std::move(fn));
    // Returns the id just stored, then advances, so ids are not reused after a removal.
    return nextHookId_++;
}

void Application::AddShutdownHook(std::function<void()> fn) {
    shutdownHooks_.push_back(std::move(fn));
}

void Application::RemoveEndOfFrameHook(int id) {
    std::erase_if(endOfFrameHooks_, [id](auto& p) { return p.first == id; });
}

// The reference points into the current application and must not be kept beyond its life.
const std::filesystem::path& Application::persistentDataPath() {
    return Current().dataDir_;
}
std::filesystem::path Application::DefaultPersistentDataPath() {
    return XdgDir("XDG_DATA_HOME", ".local/share");
}
const std::filesystem::path& Application::temporaryCachePath() {
    return Current().cacheDir_;
}
const std::filesystem::path& Application::contentPath() {
    return Current().contentDir_;
}

}  // namespace engine
