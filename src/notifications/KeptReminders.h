#pragma once
// The reminders the desktop keeps until they are due: one JSON array in the
// preferences, written by the running game and read by the program's
// reminder-only run that the per-user scheduler starts while the game is
// closed. The text is read from disk, so it is checked entry by entry: a
// broken entry is dropped with a line in the log, never the others.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/NotificationService.h"

namespace StandardModules::Notifications {

struct KeptReminder {
    int id = 0;
    std::string title, body, channel;
    /// When it is due, whole seconds since 1970-01-01 UTC.
    std::int64_t at = 0;
    std::uint8_t urgency = 1;
    bool silent = false;
    /// The timer the scheduler was handed; empty when none was.
    std::string unit;

    bool operator==(const KeptReminder&) const = default;
};

class KeptReminders {
public:
    /// The preference key of the list.
    static constexpr const char* kPrefKey = "DesktopScheduledNotifications";
    /// The preference key of the last id given out.
    static constexpr const char* kLastIdKey = "DesktopNotificationLastId";

    /// The entries of `text`; `problems` gets one line per entry or document refused.
    static std::vector<KeptReminder> Parse(std::string_view text,
                                           std::vector<std::string>& problems);
    static std::string Write(const std::vector<KeptReminder>& reminders);
    static std::optional<KeptReminder> Find(const std::vector<KeptReminder>& reminders, int id);
};

}  // namespace StandardModules::Notifications
