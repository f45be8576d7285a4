#pragma once
// Test builds only: the environment variable TESSIVO_TEST_CRASH ("segv",
// "abort", "fpe" or "throw") makes the program crash a moment after the main
// scene, so the end-to-end tests can check the crash report. A build for
// players has no such switch (the program's CMake defines
// TESSIVO_TEST_CRASH_SWITCH only where the tests are built).

/// Crashes as TESSIVO_TEST_CRASH asks once `sinceMainScene` reaches 0.2 s.
void MaybeCrashForTest(double sinceMainScene);
