/*
 * Measures the gap between heartbeats of the main thread and treats a gap at or above the
 * threshold as a freeze. Heartbeat reaches Beat on the one detector held in Slot; Beat measures
 * the gap that has just closed and counts it, while Check, polled by the watcher thread, looks at
 * the gap still open. Both share lastBeat_ and reported_ under mutex_. The clock is picked when
 * configureAndStart builds the detector, so UseWallTime has to come before it.
 */
#include "platform/ANRDetector.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefCounter.h"
#include "engine/time/Time.h"

namespace platform {
namespace {

std::unique_ptr<ANRDetector>& Slot() {
    static std::unique_ptr<ANRDetector> detector;
    return detector;
}

constexpr int kWatchPollMs = 100;
bool wallTime = false;

double EngineMs() {
    return engine::Time::realtimeSinceStartup() * 1000.0;
}

double WallMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The class declares clock_ before lastBeat_, and members are initialised in that order, so clock_
// can already be called here; swapping the declarations would break that. The first gap counts
// from construction.
ANRDetector::ANRDetector(std::string version, int thresholdMs, bool closeApp, Clock clock)
    : version_(std::move(version)),
      clock_(std::move(clock)),
      thresholdMs_(thresholdMs),
      closeApp_(closeApp),
      lastBeat_(clock_()) {
    if (thresholdMs_ < 1) {
        engine::Log::Warning(fmt::format(
            "[ANRDetector] threshold {0} ms is not a length; using 3500 ms", thresholdMs_));
        thresholdMs_ = 3500;
    }
    engine::Log::Info(fmt::format(
        "[ANRDetector] watching the main thread for version {0}: threshold {1} ms, close app {2}",
        version_, thresholdMs_, closeApp_));
}

ANRDetector::~ANRDetector() {
    {
        // Set under the lock so the watcher cannot miss it between testing stopping_ and going to
        // sleep. The lock is released before join, because the watcher needs mutex_ to wake up and
        // leave.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    if (watcher_.joinable()) watcher_.join();
}

void ANRDetector::UpdateConfig(int thresholdMs, bool closeApp) {
    std::lock_guard lock(mutex_);
    if (thresholdMs < 1) {
        engine::Log::Warning(
            fmt::format("[ANRDetector] threshold {0} ms is not a length; keeping {1} ms",
                        thresholdMs, thresholdMs_));
    } else {
        thresholdMs_ = thresholdMs;
    }
    closeApp_ = closeApp;
    engine::Log::Info(
        fmt::format("[ANRDetector] threshold {0} ms, close app {1}", thresholdMs_, closeApp_));
}

void ANRDetector::Beat() {
    const double now = clock_();
    double length = 0;
    {
        std::lock_guard lock(mutex_);
        length = now - lastBeat_;
        lastBeat_ = now;
        reported_ = false;
        // With a threshold of 3500, beats at 1000 and 5000 give a length of 4000, which is
        // counted; a gap of 3499 returns here. lastBeat_ and reported_ are already reset by then,
        // so each beat opens a new gap.
        if (length < thresholdMs_) return;
        ++recorded_;
        lastFreezeMs_ = length;
    }
    // The preference write and the log run without mutex_, so the watcher is not held up by the
    // save.
    const std::string key = CountKey(version_);
    const int count = engine::PrefCounter::Increase(key);
    engine::PlayerPrefs::Save();
    engine::Log::Warning(fmt::format(
        "[ANRDetector] the main thread was frozen for {0:.0f} ms; freezes of version {1}: {2}",
        length, version_, count));
}

bool ANRDetector::Check() {
    std::lock_guard lock(mutex_);
    const double frozen = clock_() - lastBeat_;
    // reported_ stays set until the next Beat clears it, so one freeze gives one warning however
    // many polls pass.
    if (reported_ || frozen < thresholdMs_) return false;
    reported_ = true;
    engine::Log::Warning(fmt::format(
        "[ANRDetector] the main thread has not answered for {0:.0f} ms (threshold {1} ms); its "
        "stack is not taken on this platform",
        frozen, thresholdMs_));
    return true;
}

void ANRDetector::StartWatching(int pollMs) {
    if (watcher_.joinable()) return;
    watcher_ = std::thread([this, pollMs] { Watch(pollMs); });
}

void ANRDetector::Watch(int pollMs) {
    std::unique_lock lock(mutex_);
    while (!stop_.wait_for(lock, std::chrono::milliseconds{pollMs}, [this] { return stopping_; })) {
        // Check locks mutex_ itself and std::mutex is not recursive, so it must not be called with
        // the lock held.
        lock.unlock();
        Check();
        lock.lock();
    }
}

int ANRDetector::ThresholdMs() const {
    std::lock_guard lock(mutex_);
    return thresholdMs_;
}

bool ANRDetector::CloseApp() const {
    std::lock_guard lock(mutex_);
    return closeApp_;
}

int ANRDetector::RecordedFreezes() const {
    std::lock_guard lock(mutex_);
    return recorded_;
}

double ANRDetector::LastFreezeMs() const {
    std::lock_guard lock(mutex_);
    return lastFreezeMs_;
}

std::string ANRDetector::CountKey(std::string_view version) {
    return std::string(CountKeyPrefix) + std::string(version);
}

void ANRDetector::configureAndStart(const std::string& version, int thresholdMs, bool closeApp) {
    std::unique_ptr<ANRDetector>& slot = Slot();
    if (slot) {
        engine::Log::Warning("[ANRDetector] already running; only its settings change");
        // The version argument is not used here: freezes stay counted under the version of the
        // running detector.
        slot->UpdateConfig(thresholdMs, closeApp);
        return;
    }
    if (wallTime) {
        slot = std::make_unique<ANRDetector>(version, thresholdMs, closeApp, WallMs);
        slot->StartWatching(kWatchPollMs);
    } else {
        slot = std::make_unique<ANRDetector>(version, thresholdMs, closeApp, EngineMs);
    }
}

void ANRDetector::UseWallTime() {
    wallTime = true;
}

void ANRDetector::updateConfig(int thresholdMs, bool closeApp) {
    if (ANRDetector* running = Running())
        running->UpdateConfig(thresholdMs, closeApp);
    else
        engine::Log::Warning("[ANRDetector] updateConfig before configureAndStart; ignored");
}

void ANRDetector::Heartbeat() {
    if (ANRDetector* running = Running()) running->Beat();
}

ANRDetector* ANRDetector::Running() {
    return Slot().get();
}

void ANRDetector::Shutdown() {
    Slot().reset();
}

}  // namespace platform
