#pragma once
// Where frame time comes from. The application uses the real clock; tests and
// headless runs use a stepped clock, so "0.1 s later" is exact and nothing sleeps.

#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds since the clock was made, sampled once at the start of a frame.
    virtual double BeginFrame() = 0;
    /// Seconds since the clock was made, right now (for real-time measurements).
    virtual double Now() const = 0;
    /// True for a clock that only moves when a frame is stepped.
    virtual bool IsStepped() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    double BeginFrame() override { return Now(); }
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    bool IsStepped() const override { return false; }

private:
    std::chrono::steady_clock::time_point start_;
};

/// Advances by a fixed step at every frame. Times are computed as frame index
/// times step (no accumulated rounding), so 6 frames of 1/60 s are exactly 0.1 s.
class SteppedClock final : public Clock {
public:
    explicit SteppedClock(double step = 1.0 / 60.0) : step_(step) {}
    double BeginFrame() override {
        ++frames_;
        return Now();
    }
    double Now() const override { return base_ + static_cast<double>(frames_) * step_; }
    bool IsStepped() const override { return true; }

    double Step() const { return step_; }
    /// Changes the step from the next frame on, keeping the current time.
    void SetStep(double step) {
        base_ = Now();
        frames_ = 0;
        step_ = step;
    }
    /// Jumps the clock forward without a frame (a device that slept).
    void Skip(double seconds) { base_ += seconds; }

private:
    double step_;
    double base_ = 0;
    long long frames_ = 0;
};

}  // namespace engine
