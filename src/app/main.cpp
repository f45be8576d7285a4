// Tessivo: starts the engine with the SDL backend (windowed, or headless for
// tests and screenshots), registers the game, and runs the frame loop, with
// scripted input, screenshots and scene dumps on request.

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/CommandLine.h"
#include "app/ContentLocation.h"
#include "app/DesktopReminders.h"
#include "app/Session.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "platform/ANRDetector.h"
#include "platform/DesktopPowerSaving.h"

int main(int argc, char** argv) {
    CommandLine options;
    if (auto exitCode = options.Parse(argc, argv)) return *exitCode;
    engine::LogLevel level = engine::LogLevel::Info;
    engine::Log::ParseLevel(options.logLevel, level);
    engine::Log::SetLevel(level);
    if (options.showReminder > 0) {
        const std::filesystem::path data = options.dataDir.empty()
                                               ? engine::Application::DefaultPersistentDataPath()
                                               : std::filesystem::path(options.dataDir);
        return ShowKeptReminder(data, options.showReminder, ContentLocation::Of(options));
    }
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
