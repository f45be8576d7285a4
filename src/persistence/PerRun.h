#pragma once
// A value that lives for one run of the application: the first use after a
// new engine::Application was made starts it afresh. Safe from any thread.

#include <cstdint>
#include <mutex>

#include "engine/app/Application.h"

namespace StandardModules::Utils {

template <class T>
class PerRun {
public:
    T& Get() {
        std::lock_guard lock(mutex_);
        const std::uint64_t generation = engine::Application::Generation();
        if (generation != generation_) {
            value_ = T{};
            generation_ = generation;
        }
        return value_;
    }

private:
    std::mutex mutex_;
    T value_{};
    std::uint64_t generation_ = 0;
};

}  // namespace StandardModules::Utils
