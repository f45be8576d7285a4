#pragma once
// What the program tells its desktop window: the icon drawn from its content,
// the name the desktop knows it by (that of its .desktop file), and the file
// in its data folder that keeps the window's place, size and fullscreen switch
// between runs.

#include <filesystem>

#include "engine/backend/sdl/SdlBackend.h"

struct CommandLine;

class DesktopWindow {
public:
    /// Where the window state is kept, in the data folder.
    static constexpr const char* kStateFile = "window.json";
    /// The icon within the content folder.
    static constexpr const char* kIconFile = "icons/tessivo.svg";

    static void Configure(const CommandLine& options, const std::filesystem::path& contentDir,
                          engine::sdl::SdlBackendOptions& backend);
};
