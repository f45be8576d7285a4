#pragma once
// A running application on a stepped clock over the folders of one "device"
// under a fresh temporary folder. Launch() starts a new run, on the same
// device (a restart) or on another one (a fresh install). The free-space query
// and the export clock are put back after every test.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/core/SafeFile.h"
#include "engine/time/Clock.h"
#include "persistence/AtomicFile.h"
#include "persistence/FileSave.h"
#include "persistence/RecordJson.h"
#include "persistence/SaveDataJson.h"
#include "persistence/SaveGrabber.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace persistencetest {

/// A record with a member of every kind the files carry.
struct Chest {
    std::string id;
    int gems = 0;
    bool opened = false;
    double weight = 0;
    std::optional<std::string> note;
    std::vector<int> rolls;

    template <class Self, class F>
    static void Fields(Self& self, F&& field) {
        field("id", self.id);
        field("gems", self.gems);
        field("opened", self.opened);
        field("weight", self.weight);
        field("note", self.note);
        field("rolls", self.rolls);
    }
    bool operator==(const Chest&) const = default;
};

class SaveFilesTest : public ::testing::Test {
protected:
    SaveFilesTest() { Launch("device"); }
    ~SaveFilesTest() override {
        app_.reset();
        StandardModules::Utils::ZoltFiles::FileSave::SetFreeSpaceQuery({});
        StandardModules::Utils::SaveGrabber::SetUtcNowMilliseconds({});
    }

    /// Ends the current run and starts a new one on the folders of `device`.
    void Launch(const std::string& device) {
        app_.reset();
        const std::filesystem::path root = temp_.Path() / device;
        engine::AppConfig config;
        config.clock = std::make_unique<engine::SteppedClock>();
        config.backend = std::make_unique<engine::NullBackend>();
        config.dataDir = root / "data";
        config.cacheDir = root / "cache";
        config.contentDir = TESSIVO_TEST_CONTENT_DIR;
        config.seed = 1;
        app_ = std::make_unique<engine::Application>(std::move(config));
    }
    void Frame() { app_->Step(); }
    engine::Application& App() { return *app_; }

    std::string Data() const { return engine::Application::persistentDataPath().string(); }
    std::string Cache() const { return engine::Application::temporaryCachePath().string(); }
    std::filesystem::path Root() const { return temp_.Path(); }

    static std::string Bytes(const std::string& path) {
        return StandardModules::Utils::AtomicFile::ReadAll(path);
    }
    static void Put(const std::string& path, const std::string& bytes) {
        StandardModules::Utils::AtomicFile::Replace(path, bytes);
    }

    /// Files of the folder that a replacement left behind.
    static int TemporaryFilesIn(const std::filesystem::path& folder) {
        int count = 0;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            count += engine::SafeFile::IsTemporaryName(entry.path().filename().string()) ? 1 : 0;
        return count;
    }

    testsupport::LogCapture logs;

private:
    testsupport::TempDir temp_;
    std::unique_ptr<engine::Application> app_;
};

}  // namespace persistencetest
