// A save file is replaced whole or not at all. A child process writes records
// through SaveEncrypted and reports each step after the call returned; it is
// killed with SIGKILL at random moments (seeded), and every load afterwards
// must give the record of the last reported step or of the one after it,
// complete: never a torn file, never an older record.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "persistence/FileLoad.h"
#include "persistence/SaveDataJson.h"
#include "persistence/child/SaveCrashWorkload.h"
#include "tests/persistence/CrashChild.h"
#include "tests/persistence/SaveFilesFixture.h"

namespace {

namespace fs = std::filesystem;
using StandardModule::Utils::Constants::FileType;
using StandardModules::Utils::SaveDataJson;
using StandardModules::Utils::ZoltFiles::FileLoad;

struct Folder {
    fs::path path;
    std::int32_t step = 0;  // the record the folder holds
};

struct KillStats {
    int folders = 1, duringStartUp = 0, beforeAnyFile = 0, aheadOfReport = 0;
    std::int32_t furthestStep = 0;
};

class SaveFileCrashTest : public persistencetest::SaveFilesTest {
protected:
    void Verify(Folder& folder, std::int32_t reported, KillStats& stats) {
        const std::int32_t lower = std::max(folder.step, reported);
        const std::string file = (folder.path / "gde.save").string();
        if (!fs::exists(file)) {
            EXPECT_EQ(lower, 0) << "the save file is gone";
            ++stats.beforeAnyFile;
            return;
        }
        bool success = false;
        const auto text = FileLoad::LoadEncrypted(FileType::Save, file, success);
        ASSERT_TRUE(success) << "the file does not decrypt: torn";
        const auto record = SaveDataJson::FromJson<crashtest::SaveRecord>(*text, false);
        // SaveEncrypted may have returned for one more step whose report the kill cut off.
        ASSERT_GE(record.step, lower) << "a record whose save had returned was lost";
        ASSERT_LE(record.step, lower + 1);
        ASSERT_TRUE(record == crashtest::SaveRecordFor(record.step)) << "a torn record";
        stats.aheadOfReport += record.step > lower ? 1 : 0;
        stats.furthestStep = std::max(stats.furthestStep, record.step);
        folder.step = record.step;
    }
};

// Children on separate folders are killed side by side, so that many kills fit
// in a short test even where every sync of the disk takes milliseconds.
TEST_F(SaveFileCrashTest, EveryLoadAfterAKillGivesTheLastOrTheNextRecordWhole) {
    constexpr int kWorkers = 4, kRunsEach = 130;
    constexpr unsigned kSeed = 0x5a7efa11;
    std::vector<KillStats> stats(kWorkers);
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([this, w, &stats] {
            crashtest::RandomKiller killer(TESSIVO_SAVE_CRASH_CHILD, kSeed + w);
            const std::string name = "worker" + std::to_string(w);
            const fs::path childLog = Root() / (name + ".log");
            Folder folder{Root() / (name + "-run0")};
            for (int run = 0; run < kRunsEach; ++run) {
                SCOPED_TRACE(name + " run " + std::to_string(run) + " of seed " +
                             std::to_string(kSeed + w));
                if (run > 0 && killer.Chance(8)) {
                    folder = Folder{Root() / (name + "-run" + std::to_string(run))};
                    ++stats[w].folders;
                }
                const crashtest::RandomKiller::Kill kill = killer.RunOnce(folder.path, childLog);
                ASSERT_EQ(kill.failure, "");
                stats[w].duringStartUp += kill.duringStartUp ? 1 : 0;
                ASSERT_NO_FATAL_FAILURE(Verify(folder, kill.lastStep, stats[w]));
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    KillStats total{0};
    for (const KillStats& s : stats) {
        total.folders += s.folders;
        total.duringStartUp += s.duringStartUp;
        total.beforeAnyFile += s.beforeAnyFile;
        total.aheadOfReport += s.aheadOfReport;
        total.furthestStep = std::max(total.furthestStep, s.furthestStep);
    }
    std::cout << "[ crash    ] " << kWorkers * kRunsEach << " kills over " << total.folders
              << " folders: " << total.duringStartUp << " timed from start-up ("
              << total.beforeAnyFile << " before any file), " << total.aheadOfReport
              << " with the record being saved already in place; furthest step "
              << total.furthestStep << "\n";
}

}  // namespace
