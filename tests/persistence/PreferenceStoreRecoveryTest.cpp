// A store file that cannot be read is set aside as "<file>.corrupt-<time>" and
// a fresh store takes its place: the application still starts, new values
// persist, the bad bytes are kept for support, and the log says what happened.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/time/Clock.h"
#include "persistence/ZoltPrefs.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so only a comparison with non-empty bytes
// exposes a missing file.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The folder must exist already, because a failed open goes
// unreported; the tests create it first.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The generator's sequence is fixed by the standard for a given seed, so each run sees the same
// bytes.
std::string Garbage(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    return bytes;
}

class PreferenceStoreRecoveryTest : public ::testing::Test {
protected:
    fs::path DataDir() const { return temp_.Path() / "data"; }
    fs::path StoreFile() const { return DataDir() / "prefs.sqlite"; }

    // Each call starts an application over the same data folder, so a later launch finds what an
    // earlier one left on disk. The tests let one application end before they start the next.
    std::unique_ptr<engine::Application> Launch() {
        engine::AppConfig config;
        config.clock = std::make_unique<engine::SteppedClock>();
        config.backend = std::make_unique<engine::NullBackend>();
        config.dataDir = DataDir();
        config.cacheDir = temp_.Path() / "cache";
        config.contentDir = TESSIVO_CONTENT_DIR;
        config.seed = 1;
        return std::make_unique<engine::Application>(std::move(config));
    }

    /// A real store file holding `values` ints, checkpointed into the main file.
    std::string ValidStoreBytes(int values) {
        {
            // The inner block destroys the store before its file is read back, so the bytes are
            // taken after it has closed.
            engine::PreferenceStore store(StoreFile());
            for (int i = 0; i < values; ++i) store.SetInt("key" + std::to_string(i), i);
            EXPECT_TRUE(store.Flush());
        }
        std::string bytes = ReadBytes(StoreFile());
        // Clears the way for the caller, which writes its damaged copy under the same name.
        fs::remove(StoreFile());
        return bytes;
    }

    // The data folder must exist, or the iterator throws. The order of the result is unspecified,
    // and the prefix keeps the live store file out of it.
    std::vector<fs::path> SetAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(DataDir()))
            if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-"))
                found.push_back(entry.path());
        return found;
    }

    testsupport::LogCapture logs;

private:
    testsupport::TempDir temp_;
};

TEST_F(PreferenceStoreRecoveryTest, AnUnreadableFileIsSetAsideAndAFreshStoreWorks) {
    fs::create_directories(DataDir());
    struct Case {
        const char* name;
        // A function rather than ready bytes: ValidStoreBytes creates and removes the live store
        // file, so it must run at its own turn in the loop, not while the table is built.
        std::function<std::string()> bytes;
    };
    const Case cases[] = {
        {"random bytes", [] { return Garbage(8192, 7); }},
        {"a text file", [] { return std::string("{\"score\": 12}\n"); }},
        {"a real header over garbage pages",
         [this] {
             // The SQLite header takes the first 100 bytes. It stays valid while all that follows
             // becomes noise of equal length, so a file of 8192 bytes gets 8092 of noise and keeps
             // its size. The file passes for a database until its pages are read.
             std::string bytes = ValidStoreBytes(200);
             const std::string noise = Garbage(bytes.size() - 100, 8);
             bytes.replace(100, noise.size(), noise);
             return bytes;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous case set aside, so that the count of one below speaks for this
        // case alone.
        for (const fs::path& old : SetAside()) fs::remove(old);
        const std::string bad = c.bytes();
        WriteBytes(StoreFile(), bad);
        logs.Clear();
        {
            auto app = Launch();
            ASSERT_FALSE(app->Prefs().RecoveredFrom().empty());
            EXPECT_TRUE(app->Prefs().All().empty());
            ZoltPrefs::SetInt("score", 12);
            EXPECT_TRUE(ZoltPrefs::Save());
        }
        const std::vector<fs::path> aside = SetAside();
        // Must stop the test on failure, since aside[0] is read next.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadBytes(aside[0]) == bad) << "the unreadable bytes are kept as they were";
        EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "could not be read"));
        EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, StoreFile().string()));
        EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, aside[0].string()));

        // The second launch must be an ordinary one: no recovery, the saved 12 still there, no
        // further file set aside. Clearing the log keeps the first launch's errors out of the last
        // check.
        logs.Clear();
        auto again = Launch();
        EXPECT_TRUE(again->Prefs().RecoveredFrom().empty());
        EXPECT_EQ(ZoltPrefs::GetInt("score", 0), 12);
        EXPECT_EQ(SetAside().size(), 1u);
        EXPECT_FALSE(logs.Contains(engine::LogLevel::Error, "[Prefs]"));
    }
}

TEST_F(PreferenceStoreRecoveryTest, AnEmptyFileIsAnEmptyStoreNotACorruptOne) {
    fs::create_directories(DataDir());
    // SQLite takes a file of zero bytes for a new, empty database, so nothing here calls for
    // recovery.
    WriteBytes(StoreFile(), "");
    {
        auto app = Launch();
        EXPECT_TRUE(app->Prefs().RecoveredFrom().empty());
        // There is no Save() here: the value has to reach the disk when the application is
        // destroyed at the end of the block.
        ZoltPrefs::SetInt("score", 3);
    }
    auto app = Launch();
    EXPECT_EQ(ZoltPrefs::GetInt("score", 0), 3);
    EXPECT_TRUE(SetAside().empty());
    EXPECT_FALSE(logs.Contains(engine::LogLevel::Error, "[Prefs]"));
}

// Two corruptions within one second must not set the second file aside over the first.
TEST_F(PreferenceStoreRecoveryTest, RepeatedCorruptionKeepsEverySetAsideFile) {
    fs::create_directories(DataDir());
    std::vector<std::string> bad;
    for (unsigned i = 0; i < 3; ++i) {
        // Seeds 100, 101 and 102 give different contents, so a set-aside file that was overwritten
        // shows up as a missing hash.
        bad.push_back(Garbage(4096, 100 + i));
        WriteBytes(StoreFile(), bad.back());
        auto app = Launch();
        ASSERT_FALSE(app->Prefs().RecoveredFrom().empty());
    }
    // Compared by hash: a failure then prints numbers, not kilobytes of noise.
    auto hashes = [](const std::vector<std::string>& contents) {
        std::vector<std::size_t> out;
        for (const std::string& c : contents) out.push_back(std::hash<std::string>{}(c));
        // Sorting removes the directory order, so the comparison is about which contents exist and
        // how often.
        std::sort(out.begin(), out.end());
        return out;
    };
    std::vector<std::string> kept;
    for (const fs::path& file : SetAside()) kept.push_back(ReadBytes(file));
    EXPECT_EQ(hashes(kept), hashes(bad));
}

}  // namespace
