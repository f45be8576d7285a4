#pragma once
// The program's side of reminders on the desktop: the notifications platform
// the manager creates (over the session D-Bus, with the game's icon and a
// scheduled run of this program for each reminder), and that scheduled run
// itself, which shows one kept reminder and exits.

#include <filesystem>

/// Makes the notifications manager create the desktop platform for `dataDir`.
void InstallDesktopNotifications(const std::filesystem::path& dataDir,
                                 const std::filesystem::path& contentDir);
/// Removes what InstallDesktopNotifications installed.
void UninstallDesktopNotifications();

/// The file the running game holds locked in `dataDir` (its DataFolderLock).
std::filesystem::path RunningLockFile(const std::filesystem::path& dataDir);

/// The reminder-only run: shows kept reminder `id` of `dataDir` unless the game runs there
/// (it shows its own) or the reminder is no longer kept. The process exit code.
int ShowKeptReminder(const std::filesystem::path& dataDir, int id,
                     const std::filesystem::path& contentDir);

/// Test builds: TESSIVO_TEST_UTC (seconds since 1970, UTC) starts the application clock
/// there, moving with the engine clock. Players' builds ignore it.
void MaybeSetTestClock();
