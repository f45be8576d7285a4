#pragma once
// A running application on a stepped clock (1/60 s frames unless a test
// sets another step), with no window and no sound, a fresh temporary data
// folder and the shipped content folder. Time moves only when a test steps it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(double step = 1.0 / 60.0,
                        std::filesystem::path content = TESSIVO_CONTENT_DIR) {
        auto clock = std::make_unique<engine::SteppedClock>(step);
        auto backend = std::make_unique<engine::NullBackend>();
        clock_ = clock.get();
        backend_ = backend.get();
        engine::AppConfig config;
        config.clock = std::move(clock);
        config.backend = std::move(backend);
        config.dataDir = temp_.Path() / "data";
        config.cacheDir = temp_.Path() / "cache";
        config.contentDir = std::move(content);
        config.seed = 12345;
        app_ = std::make_unique<engine::Application>(std::move(config));
    }
    ~EngineTest() override { app_.reset(); }

    engine::Application& App() { return *app_; }
    engine::SteppedClock& Clock() { return *clock_; }
    engine::NullBackend& Backend() { return *backend_; }
    const std::filesystem::path& DataDir() const { return temp_.Path(); }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) app_->Step();
    }
    /// Steps frames until scaled-or-unscaled time has advanced by `seconds`
    /// (unscaled, so it also ends while the time scale is 0).
    void RunFor(double seconds) {
        const double end = engine::Time::unscaledTime + seconds - 1e-9;
        while (engine::Time::unscaledTime < end) app_->Step();
    }
    /// Recreates the application on the same data folder (a restart of the program).
    void Restart() {
        auto content = engine::Application::contentPath();
        const double step = clock_->Step();
        app_.reset();
        auto clock = std::make_unique<engine::SteppedClock>(step);
        auto backend = std::make_unique<engine::NullBackend>();
        clock_ = clock.get();
        backend_ = backend.get();
        engine::AppConfig config;
        config.clock = std::move(clock);
        config.backend = std::move(backend);
        config.dataDir = temp_.Path() / "data";
        config.cacheDir = temp_.Path() / "cache";
        config.contentDir = content;
        config.seed = 12345;
        app_ = std::make_unique<engine::Application>(std::move(config));
    }

    LogCapture logs;

private:
    TempDir temp_;
    engine::SteppedClock* clock_ = nullptr;
    engine::NullBackend* backend_ = nullptr;
    std::unique_ptr<engine::Application> app_;
};

}  // namespace testsupport
