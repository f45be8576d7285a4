/*
 * Connects the game's reminders to the desktop's notifications. In a game run,
 * InstallDesktopNotifications hands NotificationsManager a factory that builds the platform with a
 * D-Bus service and the command for showing a reminder later. In a reminder-only run,
 * ShowKeptReminder reads the kept reminders from the preferences and shows one itself, unless a
 * running game holds the folder's lock. Both take the name and icon from OptionsFor.
 */
#include "app/DesktopReminders.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/ContentLocation.h"
#include "app/DataFolderLock.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/time/Time.h"
#include "framework/ZoltGameManagerClock.h"
#include "notifications/DesktopGameNotificationsPlatform.h"
#include "notifications/NotificationsManager.h"
#include "platform/DbusNotificationService.h"
#include "platform/RunningLock.h"
#include "services/DeviceInfo.h"

namespace {

using StandardModules::Notifications::DesktopGameNotificationsPlatform;
using StandardModules::Notifications::IGameNotificationsPlatform;
using StandardModules::Notifications::KeptReminders;
using StandardModules::Notifications::NotificationsManager;

/// The timers of one data folder are told apart from another's (a second player, a test).
std::string FolderTag(const std::filesystem::path& dataDir) {
    // The unsigned 32-bit product wraps, as FNV-1a wants. The path's text is hashed, so the same
    // folder spelled relatively and absolutely would get two tags; the caller passes the absolute
    // form.
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const unsigned char c : dataDir.string()) hash = (hash ^ c) * 16777619u;
    // Eight hex digits and the terminator; %08x pads with zeros, so the tag's length is fixed.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

/// The installed icon when there is one, else the content's drawing of it.
std::string IconOf(const std::filesystem::path& contentDir) {
    std::error_code ec;
    const std::filesystem::path installed = contentDir / ".." / "icons" / "hicolor" / "256x256" /
                                            "apps" / (std::string(TESSIVO_DESKTOP_ID) + ".png");
    std::filesystem::path icon =
        std::filesystem::exists(installed, ec) ? installed : contentDir / "icons" / "tessivo.svg";
    icon = std::filesystem::weakly_canonical(std::filesystem::absolute(icon, ec), ec);
    return "file://" + icon.string();
}

// Shared by both kinds of run, so a reminder looks the same whichever shows it. The service,
// command and unit prefix are left for the factory to set.
DesktopGameNotificationsPlatform::Options OptionsFor(const std::filesystem::path& contentDir) {
    DesktopGameNotificationsPlatform::Options options;
    options.appName = StandardModules::DeviceInfo::DeviceInfo::productName;
    options.icon = IconOf(contentDir);
    options.desktopEntry = TESSIVO_DESKTOP_ID;
    return options;
}

}  // namespace

std::filesystem::path RunningLockFile(const std::filesystem::path& dataDir) {
    // The name comes from DataFolderLock, so the lock tested here is the one that Acquire takes.
    return dataDir / DataFolderLock::kFileName;
}

void InstallDesktopNotifications(const std::filesystem::path& dataDir,
                                 const std::filesystem::path& contentDir) {
    std::error_code ec;
    // The path goes into a command that the scheduler runs later, perhaps from another working
    // directory, where a relative path would name a different folder.
    const std::filesystem::path data = std::filesystem::absolute(dataDir, ec);
    // Empty when the executable cannot be found; the factory then leaves reminderCommand at its
    // default.
    const std::filesystem::path program = ContentLocation::RunningProgram();
    // Captures copies, because the factory is called after this function has returned.
    NotificationsManager::PlatformFactory =
        [data, contentDir, program]() -> std::unique_ptr<IGameNotificationsPlatform> {
        // Without a session bus nothing could ever be shown or handed over in this run; the
        // next start plans the reminders afresh.
        if (!platform::DbusNotificationService::SessionBusAvailable()) {
            engine::Log::Info("[Notifications] no session D-Bus; no reminders in this run");
            return nullptr;
        }
        DesktopGameNotificationsPlatform::Options options = OptionsFor(contentDir);
        options.service = std::make_shared<platform::DbusNotificationService>();
        // Only the program's own path, its option names, the data folder and an id, each an
        // argument of its own: the scheduler runs no shell.
        if (!program.empty())
            options.reminderCommand = {program.string(), "--data-dir", data.string()};
        options.unitPrefix = "tessivo-reminder-" + FolderTag(data) + "-";
        return std::make_unique<DesktopGameNotificationsPlatform>(std::move(options));
    };
}

void UninstallDesktopNotifications() {
    NotificationsManager::PlatformFactory = nullptr;
}

int ShowKeptReminder(const std::filesystem::path& dataDir, int id,
                     const std::filesystem::path& contentDir) {
    // Tested before the preferences are opened, so this run leaves them alone while a game is
    // using the folder.
    if (platform::RunningLock::HeldElsewhere(RunningLockFile(dataDir))) {
        engine::Log::Info("[Notifications] the game is running on " + dataDir.string() +
                          " and shows reminder " + std::to_string(id) + " itself");
        return 0;
    }
    std::vector<StandardModules::Notifications::KeptReminder> kept;
    {
        // The block ends the store's life before the notification is sent. Entries that cannot be
        // parsed are logged and do not stop the search for the wanted id.
        engine::PreferenceStore store(dataDir / "prefs.sqlite");
        std::vector<std::string> problems;
        kept = KeptReminders::Parse(store.GetString(KeptReminders::kPrefKey), problems);
        for (const std::string& problem : problems)
            engine::Log::Warning("[Notifications] " + problem);
    }
    const auto reminder = KeptReminders::Find(kept, id);
    // A timer can outlive its reminder, so a missing id is a normal end and returns 0.
    if (!reminder) {
        engine::Log::Info("[Notifications] reminder " + std::to_string(id) +
                          " is no longer kept (shown or cancelled); nothing to show");
        return 0;
    }
    const DesktopGameNotificationsPlatform::Options options = OptionsFor(contentDir);
    platform::DbusNotificationService service;
    service.Show(id, DesktopGameNotificationsPlatform::MessageOf(
                         *reminder, options.appName, options.icon, options.desktopEntry));
    // Has to come after Show and before the return, which destroys the local service.
    service.Drain();
    engine::Log::Info("[Notifications] showed reminder " + std::to_string(id));
    return 0;
}

// Does nothing unless the build defines the test switch.
void MaybeSetTestClock() {
#if defined(TESSIVO_TEST_CRASH_SWITCH)
    const char* text = std::getenv("TESSIVO_TEST_UTC");
    if (!text || !*text) return;
    char* end = nullptr;
    const long long seconds = std::strtoll(text, &end, 10);
    // strtoll stops at the first character it cannot use, so "12x" leaves end at the x and is
    // refused, as is a negative count.
    if (*end != '\0' || seconds < 0) {
        engine::Log::Warning(std::string("TESSIVO_TEST_UTC is not a count of seconds: ") + text);
        return;
    }
    const platform::DateTime start = platform::UnixEpoch + std::chrono::seconds{seconds};
    // Time runs on from the given start with the game's unscaled time, not the machine's clock:
    // with 86400, it is 2.5 seconds past midnight on 2 January 1970 when unscaledTime is 2.5.
    StandardModule::ZoltGameManagerClock::SetTimeSource([start] {
        return start + std::chrono::round<platform::Ticks>(
                           std::chrono::duration<double>{engine::Time::unscaledTime});
    });
    // A zero offset makes local time equal UTC, so the machine's time zone has no effect.
    StandardModule::ZoltGameManagerClock::SetLocalOffsetSource(
        [](platform::DateTime) { return std::chrono::seconds{0}; });
#endif
}
