#pragma once
// The desktop's side of reminders: showing and closing a notification on the
// notification service, and handing a reminder to the per-user scheduler so it
// appears while the game is closed. Calls return at once; an implementation
// that talks to a bus does so on a thread of its own, in call order. Ids are
// the game's own notification ids, never the service's.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DateTime.h"

namespace platform {

struct NotificationMessage {
    std::string appName;
    std::string title;
    std::string body;
    /// An icon name or a file:// address; empty for none.
    std::string icon;
    /// 0 low, 1 normal, 2 critical, as the freedesktop hint counts.
    std::uint8_t urgency = 1;
    bool silent = false;
    /// The desktop entry the service may group the notification under.
    std::string desktopEntry;
};

/// A scheduled run of the program that shows one reminder: the timer's name and the
/// exact argument vector (no shell between; no text but the program's own).
struct ScheduledRun {
    std::string unit;
    DateTime at;
    std::vector<std::string> argv;
    std::string description;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void Show(int id, NotificationMessage message) = 0;
    /// Removes `id` from the screen if this service showed it; else nothing.
    virtual void Close(int id) = 0;
    virtual void CloseAll() = 0;
    virtual void HandOver(ScheduledRun run) = 0;
    virtual void Withdraw(std::string unit) = 0;
};

}  // namespace platform
