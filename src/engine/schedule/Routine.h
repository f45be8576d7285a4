#pragma once
// Timed routines as C++20 coroutines, owned by a component:
//
//   engine::Routine GamePlay::ClearAllBlocks(std::vector<Handle<Block>> cells) {
//       for (...) { cell->Clear(); co_await engine::WaitForSeconds{0.03f}; }
//   }
//   StartCoroutine(ClearAllBlocks(cells));
//
// A started routine runs at once up to its first wait, then resumes in the
// timers-and-routines phase of the frame in which its wait is over (end-of-
// frame waits resume in the end-of-frame phase). No wait ever resumes in the
// same phase it was entered from. A routine stops when its owner is disabled
// or destroyed, or through StopCoroutine; stopping destroys its frame.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
/// Resume in the next frame.
struct NextFrame {};
/// Resume at the end of this frame, after every update, before rendering.
struct WaitForEndOfFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

/// Shared completion record of a started routine.
struct RoutineState {
    bool done = false;
    bool stopped = false;
};

class TimeLine;

struct RoutineWait {
    enum class Kind { None, Frame, Seconds, Realtime, EndOfFrame, Until, While, Child };
    Kind kind = Kind::None;
    std::int64_t frame = 0;  // frame in which the wait began
    double until = 0;
    /// The time a Seconds wait counts (its owner's time line); none: the frame's scaled time.
    std::shared_ptr<const TimeLine> line;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> child;
};

class Scheduler;
class Routine;

namespace detail {
struct RoutinePromise;
}

class Routine {
public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {

/// Records the wait in the promise and suspends.
struct WaitAwaiter {
    RoutineWait* slot;
    RoutineWait wait;
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) noexcept { *slot = std::move(wait); }
    void await_resume() const noexcept {}
};

struct RoutinePromise {
    RoutineWait wait;
    std::exception_ptr error;
    Scheduler* scheduler = nullptr;
    std::shared_ptr<void> owner;  // ObjectLife of the owning component
    int id = 0;

    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForSecondsRealtime w);
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(WaitForEndOfFrame);
    WaitAwaiter await_transform(WaitUntil w);
    WaitAwaiter await_transform(WaitWhile w);
    /// Runs a nested routine under the same owner and waits for it to end.
    WaitAwaiter await_transform(Routine child);
};

}  // namespace detail

/// Names a started routine for StopCoroutine. Default-constructed: none.
struct RoutineHandle {
    int id = 0;
    std::shared_ptr<RoutineState> state;
    bool IsRunning() const { return state && !state->done && !state->stopped; }
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
