// Tessivo: starts the engine with the SDL backend (windowed, or headless for
// tests and screenshots), registers the game, and runs the frame loop, with
// scripted input, screenshots and scene dumps on request.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/stat.h>

#include "app/CommandLine.h"
#include "app/ContentLocation.h"
#include "app/DataFolderLock.h"
#include "app/DesktopReminders.h"
#include "app/ExitCode.h"
#include "app/Session.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "platform/ANRDetector.h"
#include "platform/DesktopPowerSaving.h"

int main(int argc, char** argv) {
    // Everything the program creates (the store and its journal, saves, folders) is the
    // player's alone.
    ::umask(077);
    CommandLine options;
    if (auto exitCode = options.Parse(argc, argv)) return *exitCode;
    const std::filesystem::path dataFolder = options.dataDir.empty()
                                                 ? engine::Application::DefaultPersistentDataPath()
                                                 : std::filesystem::path(options.dataDir);
    if (options.showReminder > 0) {
        // Only reads the folder, and must run while a game holds it: before the lock.
        engine::LogLevel level = engine::LogLevel::Info;
        engine::Log::ParseLevel(options.logLevel, level);
        engine::Log::SetLevel(level);
        return ShowKeptReminder(dataFolder, options.showReminder, ContentLocation::Of(options));
    }
    DataFolderLock lock;
    std::string lockError;
    switch (lock.Acquire(dataFolder, &lockError)) {
        case DataFolderLock::Result::Locked:
            // Holding the folder, no other copy is writing: a temporary file there is what a
            // replacement killed half-way left behind.
            engine::SafeFile::RemoveLeftovers(dataFolder);
            break;
        case DataFolderLock::Result::HeldByAnother:
            std::fprintf(stderr,
                         "tessivo: another copy of the program is running on the data folder "
                         "%s; quit it first\n",
                         dataFolder.c_str());
            return kExitDataFolderInUse;
        case DataFolderLock::Result::Failed:
            // A folder that cannot be locked (read-only) can still be played from.
            std::fprintf(stderr, "tessivo: %s; running without the data folder's lock\n",
                         lockError.c_str());
            break;
    }
    engine::LogLevel level = engine::LogLevel::Info;
    engine::Log::ParseLevel(options.logLevel, level);
    engine::Log::SetLevel(level);
    // A freeze is a stop of the real main thread, whatever clock the frames follow.
    platform::ANRDetector::UseWallTime();
    platform::PowerSaving::SetCurrent(std::make_unique<platform::DesktopPowerSaving>());
    int exitCode = 0;
    {
        Session session(options);
        exitCode = session.Run();
    }
    platform::ANRDetector::Shutdown();
    platform::PowerSaving::SetCurrent(nullptr);
    return exitCode;
}

#if defined(__SANITIZE_ADDRESS__)
// Sanitised builds (tests) run the real program too: fontconfig's start-up
// configuration lives for the whole process by design and is not a leak.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
