#pragma once
// Applications for fuzzing runs: no window, no sound, the shipped content
// folder (so references to real templates and sprites resolve), a private
// temporary folder removed when the run ends, and no log output (bad input
// logs on every run).

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/core/Log.h"
#include "engine/time/Clock.h"

namespace fuzzsupport {

/// A temporary folder `root` holding the data and cache folders of one
/// application, both under `root/appFolder`; everything else under `root`
/// is left for the target to check. Aborts when no folder can be made.
/// `setUp` runs last in the constructor: a static sandbox then ends before any
/// static that its set-up first touched, which its shutdown may still use.
struct FuzzSandbox {
    std::filesystem::path root;
    std::unique_ptr<engine::Application> app;

    explicit FuzzSandbox(const std::string& prefix, const std::filesystem::path& appFolder = {},
                         const std::function<void(FuzzSandbox&)>& setUp = {}) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        engine::Log::SetLevel(engine::LogLevel::Off);
        engine::AppConfig config;
        config.clock = std::make_unique<engine::SteppedClock>(1.0 / 60.0);
        config.backend = std::make_unique<engine::NullBackend>();
        config.dataDir = root / appFolder / "data";
        config.cacheDir = root / appFolder / "cache";
        config.contentDir = TESSIVO_CONTENT_DIR;
        config.seed = 1;
        app = std::make_unique<engine::Application>(std::move(config));
        if (setUp) setUp(*this);
    }
    ~FuzzSandbox() {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    FuzzSandbox(const FuzzSandbox&) = delete;
    FuzzSandbox& operator=(const FuzzSandbox&) = delete;
};

/// The one application of a whole run, with `registerComponents` called once
/// after it exists.
inline engine::Application& FuzzApplication(void (*registerComponents)() = nullptr) {
    static FuzzSandbox box("tessivo-fuzz", {}, [registerComponents](FuzzSandbox&) {
        if (registerComponents) registerComponents();
    });
    return *box.app;
}

}  // namespace fuzzsupport
