/*
 * Runs delayed calls and coroutines from two phases of the frame, comparing each entry's due time
 * or wait with the frame times in Time. Start runs a routine up to its first co_await, where
 * await_transform describes the wait and the awaiter stores it in the promise; later phases test
 * that wait through Ready and continue through Resume. Callbacks may start, stop or cancel entries
 * in the middle of a pass, so cancelling and stopping only mark entries or empty their handles,
 * and Compact erases them once the pass is over.
 */
#include "engine/schedule/Scheduler.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/time/TimeLine.h"

namespace engine {
namespace {

// Frame times are sums of floating-point steps; a wait that is due within
// this margin counts as due, so 6 frames of 1/60 s satisfy a 0.1 s wait.
constexpr double kEpsilon = 1e-7;

// An exception_ptr gives no direct access to its exception, so it is rethrown here to reach
// what().
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

/// The time an owner's waits count: its time line, or the frame's scaled time.
double NowOn(const std::shared_ptr<const TimeLine>& line) {
    return line ? line->Now() : Time::time;
}

// The promise keeps its owner as shared_ptr<void>; the cast holds because Start stores an
// ObjectLife there. Without an owner the wait counts scaled time.
std::shared_ptr<const TimeLine> LineOf(const std::shared_ptr<void>& owner) {
    return owner ? static_cast<const ObjectLife*>(owner.get())->timeLine : nullptr;
}

}  // namespace

namespace detail {

// The line is captured when the wait begins and is used again for the check in Ready. On a line
// that reads 2.0, a 0.5 s wait ends when that line reads 2.5, however long it is held in between.
WaitAwaiter RoutinePromise::await_transform(WaitForSeconds w) {
    RoutineWait rw;
    rw.kind = RoutineWait::Kind::Seconds;
    rw.frame = Time::frameCount;
    rw.line = LineOf(owner);
    rw.until = NowOn(rw.line) + w.seconds;
    return {&wait, std::move(rw)};
}

WaitAwaiter RoutinePromise::await_transform(WaitForSecondsRealtime w) {
    RoutineWait rw;
    rw.kind = RoutineWait::Kind::Realtime;
    rw.frame = Time::frameCount;
    rw.until = Time::unscaledTime + w.seconds;
    return {&wait, std::move(rw)};
}

WaitAwaiter RoutinePromise::await_transform(NextFrame) {
    RoutineWait rw;
    rw.kind = RoutineWait::Kind::Frame;
    rw.frame = Time::frameCount;
    return {&wait, std::move(rw)};
}

WaitAwaiter RoutinePromise::await_transform(WaitForEndOfFrame) {
    RoutineWait rw;
    rw.kind = RoutineWait::Kind::EndOfFrame;
    rw.frame = Time::frameCount;
    return {&wait, std::move(rw)};
}

WaitAwaiter RoutinePromise::await_transform(WaitUntil w) {
    RoutineWait rw;
    rw.kind = RoutineWait::Kind::Until;
    rw.frame = Time::frameCount;
    rw.predicate = std::move(w.predicate);
    return {&wait, std::move(rw)};
}

WaitAwaiter RoutinePromise::await_transform(WaitWhile w) {
    RoutineWait rw;
    rw.kind = RoutineWait::Kind::While;
    rw.frame = Time::frameCount;
    rw.predicate = std::move(w.predicate);
    return {&wait, std::move(rw)};
}

WaitAwaiter RoutinePromise::await_transform(Routine child) {
    RoutineWait rw;
    rw.kind = RoutineWait::Kind::Child;
    rw.frame = Time::frameCount;
    // The child runs to its own first wait inside this call, before the parent suspends.
    rw.child = scheduler->StartChild(owner, std::move(child));
    // A child that ended without waiting, or an empty one that has no state, lets the parent go
    // straight on without suspending.
    const bool ready = !rw.child || rw.child->done || rw.child->stopped;
    return {&wait, std::move(rw), ready};
}

}  // namespace detail

Scheduler::~Scheduler() {
    Clear();
}

void Scheduler::Invoke(const std::shared_ptr<ObjectLife>& owner, std::string name, double delay,
                       std::function<void()> fn) {
    InvokeRepeating(owner, std::move(name), delay, 0, std::move(fn));
}

void Scheduler::InvokeRepeating(const std::shared_ptr<ObjectLife>& owner, std::string name,
                                double delay, double rate, std::function<void()> fn) {
    std::shared_ptr<const TimeLine> line = owner ? owner->timeLine : nullptr;
    // A negative delay counts as zero. Even then the call comes from RunTimersAndRoutines, not
    // from here.
    const double due = NowOn(line) + std::max(0.0, delay);
    invokes_.push_back(InvokeEntry{nextId_++, owner, owner.get(), std::move(name), due, rate,
                                   std::move(fn), std::move(line)});
}

void Scheduler::CancelInvoke(const ObjectLife* owner) {
    for (auto& e : invokes_) {
        // Only marked, because this may be called from a delayed call during the pass, where
        // erasing would shift the indices.
        if (e.ownerKey == owner) e.cancelled = true;
    }
}

void Scheduler::CancelInvoke(const ObjectLife* owner, std::string_view name) {
    for (auto& e : invokes_) {
        if (e.ownerKey == owner && e.name == name) e.cancelled = true;
    }
}

bool Scheduler::IsInvoking(const ObjectLife* owner) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const InvokeEntry& e) { return e.ownerKey == owner && !e.cancelled; });
}

bool Scheduler::IsInvoking(const ObjectLife* owner, std::string_view name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
        return e.ownerKey == owner && !e.cancelled && e.name == name;
    });
}

RoutineHandle Scheduler::Start(const std::shared_ptr<ObjectLife>& owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    auto& promise = handle.promise();
    // These fields must be set before the first resume, since await_transform reads the scheduler
    // and owner. The body has not begun yet: initial_suspend always suspends.
    promise.scheduler = this;
    promise.owner = owner;
    promise.id = nextId_++;
    auto state = std::make_shared<RoutineState>();
    routines_.push_back(RoutineEntry{promise.id, owner, handle, state});
    const int id = promise.id;
    // Run to the first wait now. The entry may move while it runs (a nested
    // start appends), so look it up again by id.
    for (auto& e : routines_) {
        if (e.id == id) {
            Resume(e);
            break;
        }
    }
    return {id, state};
}

std::shared_ptr<RoutineState> Scheduler::StartChild(const std::shared_ptr<void>& owner,
                                                    Routine child) {
    auto life = std::static_pointer_cast<ObjectLife>(owner);
    return Start(life, std::move(child)).state;
}

// A suspended routine loses its frame at once. A running one cannot be destroyed from within its
// own body, so it is only flagged, and Resume finishes it when it next suspends. A nested routine
// has its own entry and id, so stopping its parent does not stop it.
void Scheduler::Stop(int id) {
    for (auto& e : routines_) {
        if (e.id != id || !e.handle) continue;
        e.state->stopped = true;
        if (!e.running) Finish(e);
    }
}

void Scheduler::StopAll(const ObjectLife* owner) {
    for (auto& e : routines_) {
        if (e.owner.get() != owner || !e.handle) continue;
        e.state->stopped = true;
        if (!e.running) Finish(e);
    }
}

// A live handle means the routine has not ended, whether it is waiting or running; Finish empties
// it.
std::size_t Scheduler::RunningRoutineCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                  [](const RoutineEntry& e) { return e.handle; }));
}

namespace {

/// Unscaled seconds until the time of `line` reaches `due`; never while it stands still.
double UntilScaled(double due, const std::shared_ptr<const TimeLine>& line) {
    if (Time::timeScale <= 0 || (line && line->IsHeld()))
        return std::numeric_limits<double>::infinity();
    // Converts scaled to unscaled seconds: with due 3, now 1 and timeScale 0.5, the two scaled
    // seconds take about four unscaled ones. The margin matches the one in Ready, so both agree on
    // when a wait is due.
    return std::max(0.0, due - NowOn(line) - kEpsilon) / Time::timeScale;
}

}  // namespace

double Scheduler::SecondsUntilDue() const {
    using K = RoutineWait::Kind;
    double soonest = std::numeric_limits<double>::infinity();
    for (const InvokeEntry& e : invokes_)
        if (!e.cancelled && !e.owner.expired())
            soonest = std::min(soonest, UntilScaled(e.due, e.line));
    for (const RoutineEntry& e : routines_) {
        if (!e.handle) continue;
        // Only timed waits have a computable end. Frame, condition, end-of-frame and child waits
        // all give 0, which no other entry can undercut.
        const RoutineWait& w = e.handle.promise().wait;
        if (w.kind == K::Seconds)
            soonest = std::min(soonest, UntilScaled(w.until, w.line));
        else if (w.kind == K::Realtime)
            soonest = std::min(soonest, std::max(0.0, w.until - Time::unscaledTime - kEpsilon));
        else
            return 0;
    }
    return soonest;
}

// Resumes one routine and then settles its fate. An exception from the body does not leave
// resume(); the promise stores it, and it is logged here. The routine then counts as done, so a
// parent waiting for it goes on.
void Scheduler::Resume(RoutineEntry& e) {
    const int id = e.id;
    e.running = true;
    auto handle = e.handle;
    ++depth_;
    handle.resume();
    --depth_;
    // `e` may have been invalidated by routines started during the resume.
    for (auto& entry : routines_) {
        if (entry.id != id) continue;
        entry.running = false;
        // The promise still exists here even if the routine stopped itself, because Stop and
        // StopAll leave running entries' frames alone.
        auto& promise = entry.handle.promise();
        if (promise.error) {
            Log::Errorf("[Routine] a routine ended with an exception: {}", Describe(promise.error));
            promise.error = nullptr;
            Finish(entry);
        } else if (entry.handle.done() || entry.state->stopped) {
            Finish(entry);
        }
        break;
    }
}

bool Scheduler::Ready(const RoutineWait& w, bool endOfFramePhase) const {
    using K = RoutineWait::Kind;
    if (w.kind == K::EndOfFrame) return endOfFramePhase;
    if (endOfFramePhase) return false;
    // Has no frame check, so the parent may go on in the frame in which its child ended, if its
    // entry is tested after that.
    if (w.kind == K::Child) return !w.child || w.child->done || w.child->stopped;
    // Keeps a wait from ending in the frame it began, so even WaitForSeconds{0} resumes in the
    // next frame at the earliest.
    if (Time::frameCount <= w.frame) return false;
    switch (w.kind) {
        case K::None:
        case K::Frame:
            return true;
        case K::Seconds:
            return NowOn(w.line) + kEpsilon >= w.until;
        case K::Realtime:
            return Time::unscaledTime + kEpsilon >= w.until;
        case K::Until:
            return !w.predicate || w.predicate();
        case K::While:
            return !w.predicate || !w.predicate();
        default:
            return true;
    }
}

void Scheduler::Finish(RoutineEntry& e) {
    if (!e.handle) return;
    if (!e.state->stopped) e.state->done = true;
    // The entry is emptied before the frame is destroyed: destructors of the routine's locals may
    // call Stop, which then skips this entry instead of destroying the frame twice.
    auto handle = std::exchange(e.handle, {});
    handle.destroy();
}

void Scheduler::RunTimersAndRoutines() {
    // The count is taken up front, so calls added during the pass wait for the next one.
    const std::size_t invokeCount = invokes_.size();
    for (std::size_t i = 0; i < invokeCount && i < invokes_.size(); ++i) {
        // The life record can outlive its component, so a null object ends the call just as an
        // expired record does.
        if (invokes_[i].cancelled || invokes_[i].owner.expired() ||
            !invokes_[i].owner.lock()->object) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (NowOn(invokes_[i].line) + kEpsilon < invokes_[i].due) continue;
        auto fn = invokes_[i].fn;  // the entry vector may grow during the call
        // The entry is updated before the call, so fn sees its new state and can cancel a
        // repetition. The next due time builds on the previous one, not on now, so lateness does
        // not add up: due at 1.0 with rate 0.1 and run at 1.35, it becomes 1.1 and runs once per
        // pass until it has caught up.
        if (invokes_[i].rate > 0)
            invokes_[i].due += invokes_[i].rate;
        else
            invokes_[i].cancelled = true;
        try {
            fn();
        } catch (const std::exception& ex) {
            Log::Errorf("[Invoke] '{}' threw: {}", invokes_[i].name, ex.what());
        }
    }

    const std::size_t routineCount = routines_.size();
    for (std::size_t i = 0; i < routineCount && i < routines_.size(); ++i) {
        auto& e = routines_[i];
        if (!e.handle || e.running) continue;
        // The owner is gone, so the frame is destroyed without resuming the body.
        if (!e.owner->object) {
            Finish(e);
            continue;
        }
        if (Ready(e.handle.promise().wait, false)) Resume(routines_[i]);
    }
    Compact();
}

void Scheduler::RunEndOfFrame() {
    // Each entry is visited once, so a routine that waits for the end of frame again from here
    // resumes in the next frame's phase.
    const std::size_t routineCount = routines_.size();
    for (std::size_t i = 0; i < routineCount && i < routines_.size(); ++i) {
        auto& e = routines_[i];
        if (!e.handle || e.running) continue;
        if (Ready(e.handle.promise().wait, true)) Resume(routines_[i]);
    }
    Compact();
}

void Scheduler::Compact() {
    // A routine is being resumed further up the stack, and erasing would move entries that its
    // caller still indexes.
    if (depth_ > 0) return;
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

void Scheduler::Clear() {
    for (auto& e : routines_) {
        // Marked as stopped so that RoutineHandles still held elsewhere report not running.
        e.state->stopped = true;
        if (e.handle) e.handle.destroy();
        e.handle = {};
    }
    routines_.clear();
    invokes_.clear();
}

}  // namespace engine
