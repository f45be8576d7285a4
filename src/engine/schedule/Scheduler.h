#pragma once
// Named delayed calls and timed routines of the frame loop. Both belong to a
// component (its life record): delayed calls end with the component's
// destruction; routines also end when it is disabled.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/schedule/Routine.h"

namespace engine {

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Named delayed calls, in scaled time.
    void Invoke(const std::shared_ptr<ObjectLife>& owner, std::string name, double delay,
                std::function<void()> fn);
    /// First call after `delay`, then every `rate` seconds (rate <= 0 makes it a single call).
    void InvokeRepeating(const std::shared_ptr<ObjectLife>& owner, std::string name, double delay,
                         double rate, std::function<void()> fn);
    void CancelInvoke(const ObjectLife* owner);
    void CancelInvoke(const ObjectLife* owner, std::string_view name);
    bool IsInvoking(const ObjectLife* owner) const;
    bool IsInvoking(const ObjectLife* owner, std::string_view name) const;

    // Timed routines.
    RoutineHandle Start(const std::shared_ptr<ObjectLife>& owner, Routine routine);
    void Stop(int id);
    void StopAll(const ObjectLife* owner);
    std::size_t RunningRoutineCount() const;
    /// Unscaled seconds from this frame until a delayed call or a routine is
    /// due: 0 when one runs at the next frame whatever the time (a frame or
    /// condition wait), infinity when nothing waits.
    double SecondsUntilDue() const;

    /// Frame phases, called by the application.
    void RunTimersAndRoutines();
    void RunEndOfFrame();
    /// Ends everything at once (application shutdown).
    void Clear();

    /// Used by routine promises for nested routines.
    std::shared_ptr<RoutineState> StartChild(const std::shared_ptr<void>& owner, Routine child);

private:
    struct InvokeEntry {
        int id;
        std::weak_ptr<ObjectLife> owner;
        const ObjectLife* ownerKey;
        std::string name;
        double due;
        double rate;
        std::function<void()> fn;
        std::shared_ptr<const TimeLine> line;  ///< the time `due` is on; none: scaled time
        bool cancelled = false;
    };
    struct RoutineEntry {
        int id;
        std::shared_ptr<ObjectLife> owner;
        Routine::Handle handle;
        std::shared_ptr<RoutineState> state;
        bool running = false;
    };

    void Resume(RoutineEntry& e);
    bool Ready(const RoutineWait& w, bool endOfFramePhase) const;
    void Finish(RoutineEntry& e);
    void Compact();

    std::vector<InvokeEntry> invokes_;
    std::vector<RoutineEntry> routines_;
    int nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
