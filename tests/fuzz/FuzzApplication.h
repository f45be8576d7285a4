#pragma once
// One application for a whole fuzzing run: no window, no sound, the shipped
// content folder (so references to real templates and sprites resolve), a
// private data folder, and no log output (bad input logs on every run).

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/core/Log.h"
#include "engine/time/Clock.h"

namespace fuzzsupport {

inline engine::Application& FuzzApplication(void (*registerComponents)() = nullptr) {
    static std::unique_ptr<engine::Application> app = [registerComponents] {
        engine::Log::SetLevel(engine::LogLevel::Off);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tessivo-fuzz-XXXXXX").string();
        const char* dir = mkdtemp(pattern.data());
        engine::AppConfig config;
        config.clock = std::make_unique<engine::SteppedClock>(1.0 / 60.0);
        config.backend = std::make_unique<engine::NullBackend>();
        config.dataDir = std::filesystem::path(dir ? dir : "/tmp") / "data";
        config.cacheDir = std::filesystem::path(dir ? dir : "/tmp") / "cache";
        config.contentDir = TESSIVO_CONTENT_DIR;
        config.seed = 1;
        auto made = std::make_unique<engine::Application>(std::move(config));
        if (registerComponents) registerComponents();
        return made;
    }();
    return *app;
}

}  // namespace fuzzsupport
