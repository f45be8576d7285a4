#pragma once
// The freeze detector: a watcher thread that expects a heartbeat from the main
// thread once a frame. A beat that comes later than the threshold after the one
// before ends a freeze: its length is logged and the count of freezes of the
// version the detector was started with, the integer preference
// "ANRCount-" + version, goes up by one and is saved at once. The watcher logs
// a freeze while it lasts, once, when it passes the threshold.
//
// The main thread's stack is not taken: doing so means stopping the main thread
// with a signal and walking its stack from the handler, which is not safe in
// general (locks held by the interrupted code). The close flag has nothing to
// race on a desktop, which shows no not-responding report of its own; it is
// kept and logged.
//
// The count is written on the main thread (the preference store is the main
// thread's), so a freeze that never ends is logged but not counted.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

class ANRDetector {
public:
    /// Milliseconds on a monotonic clock.
    using Clock = std::function<double()>;

    static constexpr std::string_view CountKeyPrefix = "ANRCount-";

    /// `clock` is the wall clock in the program and the engine's stepped clock in tests.
    ANRDetector(std::string version, int thresholdMs, bool closeApp, Clock clock);
    ~ANRDetector();
    ANRDetector(const ANRDetector&) = delete;
    ANRDetector& operator=(const ANRDetector&) = delete;

    /// A threshold below 1 ms is refused with a warning (the previous one stays).
    void UpdateConfig(int thresholdMs, bool closeApp);
    /// Main thread, once a frame. Records the freeze that this beat ends, if any.
    void Beat();
    /// Watcher: logs a freeze still going on once it passes the threshold; true then.
    bool Check();
    /// Runs Check every `pollMs` on a thread of its own until the detector goes.
    void StartWatching(int pollMs);

    const std::string& Version() const { return version_; }
    int ThresholdMs() const;
    bool CloseApp() const;
    /// Freezes this detector recorded, and the length of the last one in milliseconds.
    int RecordedFreezes() const;
    double LastFreezeMs() const;

    static std::string CountKey(std::string_view version);

    // The platform's static face: one detector for the process. It follows the engine's
    // clock (so a stepped clock's frames are never freezes) and has no watcher thread,
    // unless the program asked for wall time first: then a watcher thread runs too.
    static void UseWallTime();
    static void configureAndStart(const std::string& version, int thresholdMs, bool closeApp);
    static void updateConfig(int thresholdMs, bool closeApp);
    /// The running detector's beat; nothing before configureAndStart.
    static void Heartbeat();
    /// The running detector, or null.
    static ANRDetector* Running();
    /// Stops and removes the running detector (tests, and the end of the program).
    static void Shutdown();

private:
    void Watch(int pollMs);

    const std::string version_;
    Clock clock_;
    mutable std::mutex mutex_;
    std::condition_variable stop_;
    int thresholdMs_;
    bool closeApp_;
    double lastBeat_;
    bool reported_ = false;
    int recorded_ = 0;
    double lastFreezeMs_ = 0;
    bool stopping_ = false;
    std::thread watcher_;
};

}  // namespace platform
