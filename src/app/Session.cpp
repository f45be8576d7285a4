/*
 * Carries one run from its command line to its exit code. The constructor builds the backend and
 * clock, then the application, then the services that use the application's data folder. Run takes
 * one of three paths: an import, bot play, or the frame loop. In the loop, each Frame feeds the
 * script, steps the application, carries out what the script wants after the frame, and waits for
 * the next one. Script times count from mainSceneAt_, and exitCode_ keeps failures that do not end
 * the run at once. The destructor flushes and stops the services while the application object
 * still exists.
 */
#include "app/Session.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <thread>

#include "analytics/AnalyticsService.h"
#include "analytics/CrashReporter.h"
#include "analytics/EventSinks.h"
#include "analytics/ZoltNetworkUtils.h"
#include "app/AssetManager.h"
#include "app/Autoplay.h"
#include "app/ContentCheck.h"
#include "app/ContentLocation.h"
#include "app/DesktopReminders.h"
#include "app/DesktopWindow.h"
#include "app/ExitCode.h"
#include "app/TestCrash.h"
#include "app/ZoltGameManager.h"
#include "engine/app/Application.h"
#include "engine/app/QuitSignal.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/DrawList.h"
#include "engine/scene/SceneDump.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Screen.h"
#include "localization/LanguageChoice.h"
#include "model/GameTypes.h"
#include "persistence/AtomicFile.h"
#include "persistence/SaveGrabber.h"
#include "platform/DesktopConsent.h"
#include "platform/DesktopDeviceInfo.h"
#include "platform/NetworkAccess.h"
#include "services/HttpRemoteConfig.h"
#include "services/NetworkSettings.h"
#include "ui/GameComponents.h"
#include "ui/ModeLauncher.h"

namespace {
// Sixty steps make one second of engine time, however long they really take.
constexpr double kHeadlessStep = 1.0 / 60.0;
}

// The config is moved into the application, so backend, clock, folders and seed must all be
// settled before that. The calls that ask for the application's paths come after it.
Session::Session(const CommandLine& options) : options_(options) {
    // The insets are taken over only when there are exactly four numbers; with any other count the
    // screen keeps its own.
    if (options.safeAreaInsets.size() == 4) {
        const auto& in = options.safeAreaInsets;
        engine::Screen::safeAreaInsets = {static_cast<float>(in[0]), static_cast<float>(in[1]),
                                          static_cast<float>(in[2]), static_cast<float>(in[3])};
    }
    engine::AppConfig config;
    config.contentDir = ContentLocation::Of(options);
    // On this path backend_ stays null, which is why Frame, Finish and PrintFrameStats test it
    // before use.
    if (options.autoplay > 0 || !options.importFile.empty()) {
        // The bot plays through the game code; drawing its frames would only cost time.
        config.backend = std::make_unique<engine::NullBackend>();
        config.clock = std::make_unique<engine::SteppedClock>(kHeadlessStep);
    } else {
        engine::sdl::SdlBackendOptions backendOptions;
        backendOptions.headless = options.headless;
        backendOptions.audioWhenHeadless = options.audio;
        backendOptions.width = options.windowWidth;
        backendOptions.height = options.windowHeight;
        backendOptions.fitToDisplay = !options.windowGiven;
        DesktopWindow::Configure(options, config.contentDir, backendOptions);
        auto backend = std::make_unique<engine::sdl::SdlBackend>(backendOptions);
        // The plain pointer is taken before ownership moves into the config. backend_ owns nothing
        // and must not be deleted here.
        backend_ = backend.get();
        config.backend = std::move(backend);
        // Without a window there is nothing to pace to: step a 60 Hz clock as fast as possible.
        if (options.headless || backend_->IsHeadless())
            config.clock = std::make_unique<engine::SteppedClock>(kHeadlessStep);
    }
    // Without a named folder both paths stay at the config's defaults. With one, the cache moves
    // along with it, so runs on separate folders do not share a cache.
    if (!options.dataDir.empty()) {
        // Absolute, so a path checked against it (an import's) means the same from anywhere.
        config.dataDir = std::filesystem::absolute(options.dataDir);
        config.cacheDir = config.dataDir / "cache";
    }
    config.seed = options.seed;
    app_ = std::make_unique<engine::Application>(std::move(config));
    engine::Application::targetFrameRate = 60;
    InstallDesktopNotifications(engine::Application::persistentDataPath(),
                                engine::Application::contentPath());
    MaybeSetTestClock();
    RegisterGameComponents();
    ZoltGameManager::Register();
    AssetManager::Register();
    platform::DeviceInfo::SetCurrent(
        std::make_unique<platform::DesktopDeviceInfo>(TESSIVO_VERSION));
    // An import only restores files and preferences: no network, no analytics of its own.
    if (options.importFile.empty()) {
        // The order is fixed: StartAnalytics reads the settings that InstallNetworkServices makes
        // current in its last line.
        InstallNetworkServices();
        StartAnalytics();
    }
    Localization::LanguageOverride::code = options.language;
    engine::DrawList::textScale = static_cast<float>(options.textScale);
    // After the backend, whose own handlers these replace.
    engine::QuitSignal::Install();
}

// The settings are loaded once, copied field by field into the remote configuration's options, and
// only then moved into place as the current ones. Reading `settings` after that move would find it
// emptied.
void Session::InstallNetworkServices() const {
    using StandardModules::DeviceInfo::HttpRemoteConfig;
    using StandardModules::DeviceInfo::NetworkSettings;
    NetworkSettings settings = NetworkSettings::Load();
    // Either reason is enough to forbid network use, and the log names --offline when both apply.
    // The services below are installed all the same, so code that asks for them finds them in an
    // offline run too.
    if (options_.offline || !settings.networkEnabled) {
        platform::NetworkAccess::Forbid();
        engine::Log::Info(std::string("[Session] no network use in this run (") +
                          (options_.offline ? "--offline" : "the network settings say so") + ")");
    }
    HttpRemoteConfig::Options remote;
    remote.url = settings.remoteConfigUrl;
    remote.timeoutMs = settings.remoteConfigTimeoutMs;
    remote.throttleAfterFailures = settings.remoteConfigThrottleAfterFailures;
    remote.throttleSeconds = settings.remoteConfigThrottleSeconds;
    remote.userAgent = settings.userAgent;
    remote.folder = engine::Application::persistentDataPath() / "remote-config";
    platform::RemoteConfigService::Install(std::make_shared<HttpRemoteConfig>(remote));
    platform::ConsentInformation::Install(std::make_shared<platform::DesktopConsent>());
    NetworkSettings::SetCurrent(std::move(settings));
}

// Turns the current network settings into options for the event queue, its sender and the crash
// reporter, and hooks their regular work to the end of each frame. The numbers are clamped on the
// way, so a zero or negative setting still gives a usable value.
void Session::StartAnalytics() {
    using StandardModule::AnalyticsService;
    using StandardModules::DeviceInfo::NetworkSettings;
    const NetworkSettings& network = NetworkSettings::Current();
    StandardModule::ZoltNetworkUtils::backendUrl = network.backendUrl;
    AnalyticsService::Options options;
    options.queueFile = engine::Application::persistentDataPath() / "analytics-queue.sqlite";
    options.analyticsUrl = network.analyticsUrl;
    // An address set for monitoring wins. Without one, the event path is appended to the backend's
    // address, and with neither the address stays empty. The crash address further down is chosen
    // the same way.
    options.monitoringUrl =
        !network.monitoringUrl.empty() ? network.monitoringUrl
        : network.backendUrl.empty()
            ? std::string()
            : network.backendUrl + StandardModule::ZoltNetworkUtils::kTrackEventPath;
    // Clamped while still signed: 0 becomes 1 and 800 becomes 500, whereas a negative number cast
    // to size_t first would turn into a huge one.
    options.batchSize = static_cast<std::size_t>(std::clamp(network.analyticsBatchSize, 1, 500));
    options.maxEventsPerSink =
        static_cast<std::size_t>(std::clamp(network.analyticsQueueMaxEvents, 1, 1000000));
    options.sender.backoffSeconds = std::clamp(network.analyticsBackoffSeconds, 0.1, 3600.0);
    // The lower bound is the backoff clamped just above, so the maximum cannot fall below it: a
    // maximum of 5 with a backoff of 10 gives 10. That backoff is at most 3600, which keeps the
    // lower bound under the upper one, as std::clamp requires.
    options.sender.backoffMaxSeconds =
        std::clamp(network.analyticsBackoffMaxSeconds, options.sender.backoffSeconds, 86400.0);
    options.sender.timeoutMs = std::clamp(network.analyticsTimeoutMs, 100L, 60000L);
    options.sender.userAgent = network.userAgent;
    auto service = AnalyticsService::Start(std::move(options));
    // A reference to shared state, not a copy: the assignments take effect at once and last until
    // the destructor resets them.
    auto& sinks = StandardModule::EventSinks::Current();
    sinks.analytics = service;
    sinks.attribution = std::make_shared<StandardModule::LocalAttribution>();
    sinks.engine = std::make_shared<StandardModule::LocalEngineAnalytics>();
    const std::string crashUrl = !network.crashUrl.empty()    ? network.crashUrl
                                 : network.backendUrl.empty() ? std::string()
                                                              : network.backendUrl + "/api/crash";
    StandardModule::CrashReporter::Start(engine::Application::persistentDataPath() / "crashes",
                                         crashUrl);
    // The hook captures the service by value, so it does not depend on this function's local. The
    // stored id is what the destructor needs to remove it.
    analyticsHook_ = app_->AddEndOfFrameHook([service] {
        service->Tick(engine::Time::realtimeSinceStartup());
        StandardModule::CrashReporter::Tick();
    });
}

// The hook goes first, so that no frame's end can tick a service that is being stopped. Flushing
// comes before the sinks are cleared and the services stopped, as queued events could not be sent
// afterwards. After an import no service was started here, and analyticsHook_ is still -1.
Session::~Session() {
    if (app_) app_->RemoveEndOfFrameHook(analyticsHook_);
    if (const auto service = StandardModule::AnalyticsService::Current()) {
        const double seconds =
            StandardModules::DeviceInfo::NetworkSettings::Current().analyticsFlushSeconds;
        // The same limit goes to both flushes, one after the other, each held to 0 to 60 seconds:
        // a setting of 90 gives 60 to each, and -1 gives 0.
        service->Flush(engine::Time::realtimeSinceStartup(), std::clamp(seconds, 0.0, 60.0));
        StandardModule::CrashReporter::Flush(std::clamp(seconds, 0.0, 60.0));
    }
    StandardModule::EventSinks::Current() = {};
    StandardModule::AnalyticsService::Stop();
    StandardModule::CrashReporter::Stop();
    engine::QuitSignal::Uninstall();
    UninstallDesktopNotifications();
}

// An import returns before the script and content checks, as it loads no scene. For the other runs
// both checks come before the first scene, so a refused script or incomplete content ends the run
// before any frame.
int Session::Run() {
    if (!options_.importFile.empty()) return RunImport();
    if (!options_.script.empty()) {
        std::string error;
        script_ = engine::InputScript::Load(options_.script, error);
        if (!script_) {
            std::fprintf(stderr, "tessivo: %s: %s\n", options_.script.c_str(), error.c_str());
            return kExitUsage;
        }
    }
    if (const std::string problem = ContentCheck::Problem(); !problem.empty()) {
        std::fprintf(stderr, "tessivo: cannot start: the content folder %s: %s\n",
                     engine::Application::contentPath().c_str(), problem.c_str());
        return kExitContent;
    }
    // Set right before the first scene loads, because PaceStartup measures engine time against
    // this moment.
    startupBegun_ = std::chrono::steady_clock::now();
    if (!engine::SceneManager::LoadScene("_preload")) {
        std::fprintf(stderr, "tessivo: the content folder %s has no usable start-up scene\n",
                     engine::Application::contentPath().c_str());
        return kExitContent;
    }
    if (options_.autoplay > 0) {
        // Bot play does not go through Finish, so it writes no screenshot, scene dump or frame
        // statistics.
        exitCode_ = RunAutoplay();
    } else {
        while (!app_->QuitRequested()) Frame();
        Finish();
    }
    // A signal takes precedence over exitCode_, even when an output failed: signal 15 gives 128 +
    // 15 = 143.
    if (const int signal = engine::QuitSignal::Received(); signal != 0) {
        std::fprintf(stderr, "tessivo: stopped by signal %d after saving\n", signal);
        return kExitSignalBase + signal;
    }
    return exitCode_;
}

// Steps the application directly instead of through Frame, so the script, --frames and
// --quit-after play no part here.
int Session::RunAutoplay() {
    // The start-up's longest waits add up to seconds of engine time; a minute means it stopped.
    while (!MainSceneEntered() && !app_->QuitRequested() && engine::Time::unscaledTime < 60) {
        PaceStartup();
        app_->Step();
    }
    // The loop above also ends on a quit or at the time limit, so the scene is checked again. If a
    // signal caused the quit, Run replaces this code with the signal's.
    if (!MainSceneEntered()) {
        std::fprintf(stderr, "tessivo: the main scene did not load\n");
        return kExitContent;
    }
    GameMode mode = GameMode::Mode_9X9;
    if (!options_.mode.empty()) engine::EnumFromString(options_.mode, mode);
    Autoplay bot(*app_);
    const Autoplay::Summary summary = bot.Play(options_.autoplay, mode);
    std::printf("%s\n", summary.Line().c_str());
    std::fflush(stdout);
    app_->Shutdown();
    return kExitOk;
}

// Reads the file, restores it, then waits for the preferences to be stored. The first two can
// refuse the file as a whole; after them the import counts as done, and only its completeness and
// storage are in question.
int Session::RunImport() {
    using StandardModules::Utils::AtomicFile;
    using StandardModules::Utils::SaveGrabber;
    const std::string& file = options_.importFile;
    const std::string folder = engine::Application::persistentDataPath().string();
    std::string bytes;
    try {
        bytes = AtomicFile::ReadAll(file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessivo: cannot read the export: %s; nothing was changed\n",
                     e.what());
        return kExitImportUnreadable;
    }
    bool complete = false;
    // An exception and a false result mean different things: the exception refuses the file as a
    // whole, while false says that some entries were refused, so the run goes on to store the
    // rest.
    try {
        complete = SaveGrabber::LoadSaveDataJson(bytes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessivo: %s is not an export (%s); nothing was changed\n",
                     file.c_str(), e.what());
        return kExitImportUnreadable;
    }
    // The import's preferences are on the disk before the program says it is done.
    const bool stored = app_->Prefs().WaitForFlushes() && !app_->Prefs().IsReadOnly();
    // The storage result is taken before this, and the shutdown happens whatever it was.
    app_->Shutdown();
    // Tested before `complete`, so when both went wrong only the storage failure is printed; the
    // exit code is the same.
    if (!stored) {
        std::fprintf(stderr, "tessivo: the preferences of %s could not be stored in %s\n",
                     file.c_str(), folder.c_str());
        return kExitImportPartial;
    }
    if (!complete) {
        std::fprintf(stderr,
                     "tessivo: imported %s into %s, but some of its entries were refused (see "
                     "the log)\n",
                     file.c_str(), folder.c_str());
        return kExitImportPartial;
    }
    std::fprintf(stderr, "tessivo: imported %s into %s\n", file.c_str(), folder.c_str());
    return kExitOk;
}

// The launcher's existence stands for the main scene. StartModeWhenReady relies on this when it
// uses the instance without a null check of its own.
bool Session::MainSceneEntered() const {
    return ModeLauncher::Instance() != nullptr;
}

// If the main scene was first seen at 3.5 s, an engine time of 5.0 s gives 1.5.
double Session::ScriptTime() const {
    return mainSceneAt_ ? engine::Time::unscaledTime - *mainSceneAt_ : -1;
}

void Session::PaceStartup() {
    // RunAutoplay does not set mainSceneAt_, but its calls stop when the main scene appears, so
    // the bot's own play is not held back.
    if (mainSceneAt_ || !app_->GetClock().IsStepped()) return;
    // Until the main scene, a stepped clock keeps real time: the start-up waits for answers
    // that come in real time (a fetch, the connectivity checks), and its time-outs must
    // not run out faster than a player's would because frames are stepped quickly.
    const auto due =
        startupBegun_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(engine::Time::unscaledTime));
    // With engine time at 2.0 s and 1.2 s really passed, this sleeps 0.8 s. When the moment has
    // already passed it returns at once, so a slow frame is not delayed further.
    std::this_thread::sleep_until(due);
}

// Script input goes in before the step, so that this frame can react to it; screenshots, dumps and
// quits come after the step and so see its result.
void Session::Frame() {
    // Noted before the pacing, so the first frame that sees the main scene is no longer held back,
    // and the script's first Feed gets exactly time 0.
    if (!mainSceneAt_ && MainSceneEntered()) mainSceneAt_ = engine::Time::unscaledTime;
    PaceStartup();
    // A script's times count from the main scene: the start-up before it may take longer
    // on one run than on another (a server that answers late, a first run of a version).
    if (script_ && mainSceneAt_) {
        script_->Feed(ScriptTime(),
                      [this](const engine::InputScript::Command& c) { SendHostEvent(c); });
        // An empty phase is not passed on, so the statistics stay in the phase set last.
        if (const auto phase = script_->PhaseAt(ScriptTime()); !phase.empty())
            frameStats_.SetPhase(phase);
    }
    if (mainSceneAt_) MaybeCrashForTest(ScriptTime());
    // Taken before the step, so the pacer is given the frame's beginning and not its end.
    const double start = app_->GetClock().Now();
    frameStats_.BeginFrame();
    app_->Step();
    frameStats_.EndFrame(app_->LastFrameDrawn());
    StartModeWhenReady();
    const double now = engine::Time::unscaledTime;
    if (script_ && backend_ && mainSceneAt_) {
        engine::InputScript::Actions actions;
        actions.screenshot = [this](const std::string& file) {
            // A failed file does not stop the script; it only sets the exit code for the end of
            // the run.
            WroteOutput(backend_->Screenshot(file), "the script's screenshot", file);
        };
        actions.dump = [this](const std::string& file) {
            WroteOutput(engine::WriteSceneDump(file), "the script's scene dump", file);
        };
        actions.quit = [this] { app_->Quit(); };
        actions.hold = [this](double seconds) { Hold(seconds); };
        script_->AfterFrame(ScriptTime(), actions);
        // Once this has set exitCode_, the test fails on later frames, so the error is not printed
        // again while the quit is under way.
        if (!script_->StreamError().empty() && exitCode_ == 0) {
            std::fprintf(stderr, "tessivo: %s: %s\n", options_.script.c_str(),
                         script_->StreamError().c_str());
            exitCode_ = kExitUsage;
            app_->Quit();
        }
    }
    // Adding 1/60 s sixty times may end a hair below 1.0; without the small allowance,
    // --quit-after 1 could then run one frame too many. A negative value means no limit.
    if (options_.quitAfter >= 0 && now + 1e-9 >= options_.quitAfter) app_->Quit();
    // Tested after the step, so --frames 0 still runs one frame.
    if (options_.frames >= 0 && engine::Time::frameCount >= options_.frames) app_->Quit();
    if (!app_->GetClock().IsStepped() && backend_) {
        // A target of 60 gives a period of about 16.7 ms. The target is read on each frame, so a
        // change applies from the next deadline.
        const double paced = pacer_.Deadline(start, 1.0 / engine::Application::targetFrameRate);
        // A script command can only bring this time forward, and not to before `paced`. With paced
        // at 10.02, an idle wait until 12 and the next command at 11, the wake is 11; a command at
        // 9 gives 10.02.
        double wake = app_->IdleUntil(paced);
        // An idle wait ends for the script's next command as it would for real input.
        if (script_ && mainSceneAt_)
            wake = std::min(wake, std::max(paced, script_->NextAt(ScriptTime()) + *mainSceneAt_));
        backend_->WaitUntil(wake);
    }
}

void Session::SendHostEvent(const engine::InputScript::Command& c) {
    using Kind = engine::InputScript::Command::Kind;
    // Starts false, so a missing backend, an unexpected kind and a refused event all end in the
    // one message below. The run goes on and its exit code does not change.
    bool queued = false;
    if (backend_) {
        switch (c.kind) {
            case Kind::Focus:
                queued = backend_->QueueFocusChange(c.on);
                break;
            case Kind::Background:
                queued = backend_->QueueBackgroundChange(c.on);
                break;
            case Kind::Key:
                queued = backend_->QueueKeyPresses(c.key, c.count);
                break;
            case Kind::Button:
                queued = backend_->QueueButtonPresses(c.button, c.count);
                break;
            default:
                break;
        }
    }
    if (!queued)
        std::fprintf(stderr, "tessivo: %s: line %d: the host event could not be sent\n",
                     options_.script.c_str(), c.line);
}

void Session::Hold(double seconds) const {
    std::fprintf(stderr, "tessivo: the script holds at %.2f s until a signal (at most %g s)\n",
                 ScriptTime(), seconds);
    std::fflush(stderr);
    // Real time on purpose: the game clock stands still while the script holds. A signal cuts
    // the sleep short.
    const timespec slice{0, 10'000'000};
    // Counts slices of 10 ms rather than reading a clock: half a second is about 50 rounds, and a
    // little longer in real time as each sleep may overrun. With zero seconds it does not wait at
    // all.
    for (double waited = 0; waited < seconds && engine::QuitSignal::Received() == 0; waited += 0.01)
        nanosleep(&slice, nullptr);
}

// Called after each frame but acts once, after the first step that leaves the main scene in place.
// Without a named mode it does nothing.
void Session::StartModeWhenReady() {
    if (modeStarted_ || options_.mode.empty() || !MainSceneEntered()) return;
    ModeLauncher* launcher = ModeLauncher::Instance();
    GameMode mode = GameMode::Mode_9X9;
    engine::EnumFromString(options_.mode, mode);
    // A mode named on the command line is played at once, without the first-time lesson.
    engine::PlayerPrefs::SetInt("tutorialShown", 1);
    launcher->StartMode(mode);
    modeStarted_ = true;
}

// The outputs are written before the shutdown, while the last frame's scene still stands. A
// missing backend counts as a screenshot that failed.
void Session::Finish() {
    if (!options_.screenshot.empty())
        WroteOutput(backend_ && backend_->Screenshot(options_.screenshot), "the screenshot",
                    options_.screenshot);
    if (!options_.dumpScene.empty())
        WroteOutput(engine::WriteSceneDump(options_.dumpScene), "the scene dump",
                    options_.dumpScene);
    app_->Shutdown();
    if (options_.frameStats) PrintFrameStats();
}

// Goes to standard output, while messages about failures go to standard error, so the figures can
// be collected apart from them.
void Session::PrintFrameStats() const {
    for (const engine::FrameStats::Summary& s : frameStats_.Summaries())
        std::printf("frame-stats %s\n", s.Line().c_str());
    if (backend_) {
        // These counts describe the last frame only, unlike the summaries above.
        const engine::sdl::DrawPathCounts& paths = backend_->LastFramePaths();
        std::printf("frame-paths fills=%d copies=%d geometry=%d\n", paths.fills, paths.copies,
                    paths.geometry);
    }
    std::fflush(stdout);
}

// A success returns without touching exitCode_, so an earlier failure stands.
void Session::WroteOutput(bool written, const char* what, const std::string& file) {
    if (written) return;
    std::fprintf(stderr, "tessivo: could not write %s to %s\n", what, file.c_str());
    exitCode_ = kExitOutputFailed;
}
