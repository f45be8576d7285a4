#pragma once
// Wall-clock duration of a piece of work, for performance figures only
// (deal times, benchmarks). Never use it to drive game logic: that reads Time.

#include <chrono>

namespace engine {

class Stopwatch {
public:
    Stopwatch() : start_(std::chrono::steady_clock::now()) {}
    double ElapsedMilliseconds() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
            .count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace engine
