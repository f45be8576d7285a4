/*
 * Holds one process-wide atomic switch, on at start; a thread that sees a change also sees the
 * writes made before it.
 */
#include "platform/NetworkAccess.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<bool>& Flag() {
    static std::atomic<bool> allowed{true};
    return allowed;
}

}  // namespace

bool NetworkAccess::Allowed() {
    return Flag().load(std::memory_order_acquire);
}

void NetworkAccess::Forbid() {
    Flag().store(false, std::memory_order_release);
}

void NetworkAccess::Allow() {
    Flag().store(true, std::memory_order_release);
}

}  // namespace platform
