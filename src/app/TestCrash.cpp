/*
 * Ends the process in the way an environment variable names, or compiles to an empty function
 * without the build switch, so callers need no condition of their own.
 */
#include "app/TestCrash.h"

#ifdef TESSIVO_TEST_CRASH_SWITCH

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// A real invalid write, which the undefined-behaviour checks of a test build would stop first.
__attribute__((noinline, no_sanitize("undefined"))) void CrashWithNullWrite() {
    // Volatile keeps the compiler from dropping the write.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

[[gnu::noinline]] void CrashWithUncaughtException() {
    throw std::runtime_error("the test asked for an uncaught exception");
}

}  // namespace

void MaybeCrashForTest(double sinceMainScene) {
    // Read once, at the first call; later changes have no effect.
    static const char* kind = std::getenv("TESSIVO_TEST_CRASH");
    if (!kind || sinceMainScene < 0.2) return;
    const std::string what = kind;
    if (what == "segv") CrashWithNullWrite();
    if (what == "abort") std::abort();
    if (what == "fpe") std::raise(SIGFPE);
    if (what == "throw") CrashWithUncaughtException();
}

#else

// Keeps the call in Session linking.
void MaybeCrashForTest(double) {}

#endif
