// Google Benchmark cases for the game code around the search: a full deal into the
// tray (search, draws, size correction and the shapes' instantiation) and the tray's
// game-over test, on the real main scene with the shipped content.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>

#include "core/Block.h"
#include "core/BlockShape.h"
#include "core/BlockShapePlacementChecker.h"
#include "core/BlockShapesController.h"
#include "core/GamePlay.h"
#include "core/ShapeContainer.h"
#include "engine/app/Application.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "supply/BlockSettingsController.h"
#include "ui/GameComponents.h"
#include "ui/ModeLauncher.h"

namespace {

/// One running game of a mode on a stepped clock, with no window.
class Game {
public:
    explicit Game(GameMode mode)
        : data_(std::filesystem::temp_directory_path() /
                ("tessivo-bench-" + std::to_string(getpid()))) {
        engine::Log::SetLevel(engine::LogLevel::Warning);
        engine::AppConfig config;
        config.clock = std::make_unique<engine::SteppedClock>(1.0 / 60.0);
        config.backend = std::make_unique<engine::NullBackend>();
        config.dataDir = data_ / "data";
        config.cacheDir = data_ / "cache";
        config.contentDir = TESSIVO_CONTENT_DIR;
        config.seed = 99;
        app_ = std::make_unique<engine::Application>(std::move(config));
        RegisterGameComponents();
        engine::SceneManager::LoadScene("Main");
        app_->Step();
        // The measured game starts at once, without the first-time lesson.
        engine::PlayerPrefs::SetInt("tutorialShown", 1);
        ModeLauncher::Instance()->StartMode(mode);
        for (int i = 0; i < 60; ++i) app_->Step();
    }
    ~Game() {
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }

    /// Occupies about `percent` of the board's cells at random.
    void Fill(int percent) {
        for (auto& row : GamePlay::Instance()->allRows)
            for (auto& cell : row)
                if (cell->isAvailable && engine::Random::Range(0, 100) < percent)
                    cell->PlaceBlock("Red");
    }
    void EmptyTray() {
        for (auto& slot : BlockShapesController::Instance()->allShapeContainers) slot->Reset();
        app_->Step();  // destruction is deferred to the frame's end
    }

private:
    std::filesystem::path data_;
    std::unique_ptr<engine::Application> app_;
};

GameMode ModeOf(std::int64_t side) {
    switch (side) {
        case 6:
            return GameMode::Mode_6X6;
        case 8:
            return GameMode::Mode_8X8;
        case 12:
            return GameMode::Mode_12X12;
        default:
            return GameMode::Mode_9X9;
    }
}

/// range(0): board side; range(1): percent of cells filled.
void FullDeal(benchmark::State& state) {
    Game game(ModeOf(state.range(0)));
    game.Fill(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        game.EmptyTray();
        state.ResumeTiming();
        BlockSettingsController::Instance()->FillAllShapeContainers();
    }
}

/// range(0): board side; range(1): percent filled; range(2): 1 for the probe reference.
void GameOverTest(benchmark::State& state) {
    Game game(ModeOf(state.range(0)));
    game.Fill(static_cast<int>(state.range(1)));
    BlockShapesController* tray = BlockShapesController::Instance();
    BlockShapePlacementChecker* checker = tray->blockShapePlacementChecker.Get();
    const bool probe = state.range(2) != 0;
    for (auto _ : state) {
        bool fits = false;
        for (auto& slot : tray->allShapeContainers) {
            if (BlockShape* shape = slot->blockShape.Get())
                fits = (probe ? checker->CheckShapeCanbePlacedByProbe(*shape)
                              : checker->CheckShapeCanbePlaced(*shape)) ||
                       fits;
        }
        benchmark::DoNotOptimize(fits);
    }
}

}  // namespace

BENCHMARK(FullDeal)->ArgsProduct({{6, 8, 9, 12}, {0, 50, 75}})->Unit(benchmark::kMicrosecond);
BENCHMARK(GameOverTest)->ArgsProduct({{9, 12}, {0, 75}, {0, 1}})->Unit(benchmark::kMicrosecond);
