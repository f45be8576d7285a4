// Players forgive a lost life, never a lost save. A child process writes steps
// of preferences through ZoltPrefs and reports each step after its Save()
// returned; it is killed with SIGKILL at random moments (seeded), and the
// store it leaves must be intact and hold at least the last reported step,
// exactly as written: no torn step, no lost step, no stray value.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "persistence/child/CrashWorkload.h"
#include "support/TempDir.h"
#include "tests/persistence/CrashChild.h"

namespace {

namespace fs = std::filesystem;
using StoredMap = std::map<std::string, engine::PreferenceStore::Value, std::less<>>;

// A data folder and what its store must hold after the steps done so far.
struct Folder {
    fs::path path;
    std::int32_t steps = 0;
    StoredMap expected;

    void AdvanceTo(std::int32_t step) {
        for (; steps < step; ++steps)
            for (const crashtest::Write& w : crashtest::WritesFor(steps + 1)) {
                if (w.value) {
                    expected.insert_or_assign(w.key, *w.value);
                } else {
                    expected.erase(w.key);
                }
            }
    }
};

std::string Describe(const std::optional<engine::PreferenceStore::Value>& v) {
    if (!v) return "absent";
    if (auto* i = std::get_if<std::int32_t>(&*v)) return "int " + std::to_string(*i);
    if (auto* f = std::get_if<float>(&*v)) return "float " + std::to_string(*f);
    const auto& s = std::get<std::string>(*v);
    return "string of " + std::to_string(s.size()) + " \"" + s.substr(0, 24) + "\"";
}

/// The first key whose stored value differs from the expected one, or "".
std::string FirstDifference(const StoredMap& expected, const StoredMap& stored) {
    auto find = [](const StoredMap& m,
                   const std::string& k) -> std::optional<engine::PreferenceStore::Value> {
        auto it = m.find(k);
        if (it == m.end()) return std::nullopt;
        return it->second;
    };
    std::set<std::string> keys;
    for (auto& [k, v] : expected) keys.insert(k);
    for (auto& [k, v] : stored) keys.insert(k);
    for (const std::string& k : keys) {
        const auto want = find(expected, k), got = find(stored, k);
        if (want != got) return k + ": expected " + Describe(want) + ", stored " + Describe(got);
    }
    return "";
}

std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result = std::string("cannot open: ") + (db ? sqlite3_errmsg(db) : "?");
    } else {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK)
            result = std::string("cannot check: ") + sqlite3_errmsg(db);
        int rc = SQLITE_DONE;
        while (stmt && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
            result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (stmt && rc != SQLITE_DONE) result += std::string(" step failed: ") + sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return result;
}

bool HasSetAsideFile(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

// Where the kills landed, to show the runs covered every phase.
struct KillStats {
    int folders = 1, duringStartUp = 0, beforeAnyStore = 0, aheadOfReport = 0;
    std::int32_t furthestStep = 0;
};

// Checks the store the killed child left against what it had reported.
void Verify(Folder& folder, std::int32_t reported, KillStats& stats) {
    const std::int32_t lower = std::max(folder.steps, reported);
    const fs::path file = folder.path / "prefs.sqlite";
    if (!fs::exists(file)) {
        EXPECT_EQ(lower, 0) << "the store file is gone";
        ++stats.beforeAnyStore;
        return;
    }
    ASSERT_EQ(IntegrityCheck(file), "ok");
    engine::PreferenceStore store(file);
    ASSERT_TRUE(store.RecoveredFrom().empty());
    const std::int32_t stored = store.GetInt(crashtest::CounterKey, 0);
    // Save() may have returned for one more step whose report the kill cut off.
    ASSERT_GE(stored, lower) << "a step whose Save() had returned was lost";
    ASSERT_LE(stored, lower + 1);
    stats.aheadOfReport += stored > lower ? 1 : 0;
    stats.furthestStep = std::max(stats.furthestStep, stored);
    folder.AdvanceTo(stored);
    ASSERT_EQ(FirstDifference(folder.expected, store.All()), "");
    EXPECT_FALSE(HasSetAsideFile(folder.path));
}

TEST(PreferenceCrashTest, EveryReturnedSaveSurvivesAKillAtAnyMoment) {
    constexpr int kRuns = 240;
    constexpr unsigned kSeed = 0x5eed2024;
    crashtest::RandomKiller killer(TESSIVO_PREFS_CRASH_CHILD, kSeed);

    testsupport::TempDir temp;
    const fs::path childLog = temp.Path() / "child.log";
    KillStats stats;
    Folder folder{temp.Path() / "run0"};

    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run) + " of seed " + std::to_string(kSeed));
        if (run > 0 && killer.Chance(4)) {
            folder = Folder{temp.Path() / ("run" + std::to_string(run))};
            ++stats.folders;
        }
        const crashtest::RandomKiller::Kill kill = killer.RunOnce(folder.path, childLog);
        ASSERT_EQ(kill.failure, "");
        stats.duringStartUp += kill.duringStartUp ? 1 : 0;
        ASSERT_NO_FATAL_FAILURE(Verify(folder, kill.lastStep, stats));
    }
    std::cout << "[ crash    ] " << kRuns << " kills over " << stats.folders
              << " folders: " << stats.duringStartUp << " timed from start-up ("
              << stats.beforeAnyStore << " before any store file), " << stats.aheadOfReport
              << " with the step being saved already on disk; furthest step " << stats.furthestStep
              << "\n";
}

}  // namespace
