/*
 * Fills the backend options that concern the desktop window, before Session builds the SDL backend
 * from them.
 */
#include "app/DesktopWindow.h"

#include "app/CommandLine.h"
#include "engine/app/Application.h"

void DesktopWindow::Configure(const CommandLine& options, const std::filesystem::path& contentDir,
                              engine::sdl::SdlBackendOptions& backend) {
    // Worked out here because the application, which settles the data folder for the rest of the
    // run, is built after the backend.
    const std::filesystem::path dataDir = options.dataDir.empty()
                                              ? engine::Application::DefaultPersistentDataPath()
                                              : std::filesystem::path(options.dataDir);
    backend.windowStateFile = dataDir / kStateFile;
    backend.iconFile = contentDir / kIconFile;
    backend.desktopId = TESSIVO_DESKTOP_ID;
}
