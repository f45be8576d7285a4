#pragma once
// The test program logs at Debug; the reference solver's per-order debug lines would
// flood the console and cost more than the search. Raises the level while alive.

#include "engine/core/Log.h"

namespace BlockModules::Scripts::searchtest {

class QuietLog {
public:
    QuietLog() : previous(engine::Log::GetLevel()) {
        engine::Log::SetLevel(engine::LogLevel::Info);
    }
    ~QuietLog() { engine::Log::SetLevel(previous); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    engine::LogLevel previous;
};

}  // namespace BlockModules::Scripts::searchtest
