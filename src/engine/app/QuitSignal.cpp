#include "engine/app/QuitSignal.h"

#include <atomic>
#include <csignal>

namespace engine {
namespace {

// Lock-free, so the handler may store into it.
std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnQuitSignal(int signal) {
    g_received.store(signal, std::memory_order_relaxed);
    // A second signal ends the process at once, should the orderly quit hang.
    std::signal(signal, SIG_DFL);
}

constexpr int kSignals[] = {SIGINT, SIGTERM};

}  // namespace

void QuitSignal::Install() {
    for (int s : kSignals) std::signal(s, OnQuitSignal);
}

void QuitSignal::Uninstall() {
    for (int s : kSignals) std::signal(s, SIG_DFL);
}

int QuitSignal::Received() {
    return g_received.load(std::memory_order_relaxed);
}

void QuitSignal::Clear() {
    g_received.store(0, std::memory_order_relaxed);
}

}  // namespace engine
