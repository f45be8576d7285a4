#pragma once
// SIGINT and SIGTERM as a request to quit. The handler only records the
// signal; Application::Step reads it and the ordinary quit path runs
// (OnApplicationQuit, preference flush) on the main thread, where all state
// lives. A second signal of the same kind ends the process at once.

namespace engine {

class QuitSignal {
public:
    /// Installs the handlers (after the backend, so they replace any it set).
    static void Install();
    /// Restores the default handlers.
    static void Uninstall();
    /// The number of the last signal received, or 0.
    static int Received();
    /// Forgets a received signal (tests raise several in one process).
    static void Clear();
};

}  // namespace engine
