/*
 * Checks what preferences keep across a restart and how the store treats a file it cannot use. The
 * first tests go through the static PlayerPrefs calls and use Restart() to read back what was
 * saved. The file tests open PreferenceStore directly on a temporary path, with inner scopes that
 * close one store before the next opens the same file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

class PreferenceStoreTest : public testsupport::EngineTest {};

TEST_F(PreferenceStoreTest, FlushedValuesSurviveARestartAndUnflushedOnesReadAtOnce) {
    engine::PlayerPrefs::SetInt("level", 3);
    engine::PlayerPrefs::SetFloat("volume", 0.25f);
    engine::PlayerPrefs::SetString("name", "Tess");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("level"), 3) << "readable before any flush";
    EXPECT_TRUE(engine::PlayerPrefs::Save());
    // The key is already in the file from the first Save, so the second Save has to carry the
    // deletion there.
    engine::PlayerPrefs::DeleteKey("name");
    engine::PlayerPrefs::Save();

    Restart();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("level"), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("name"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("name", "none"), "none");
}

TEST_F(PreferenceStoreTest, AKeyReadAsAnotherKindGivesTheDefault) {
    engine::PlayerPrefs::SetString("mixed", "text");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("mixed", -4), -4);
    // A key holds one value of one kind: writing the int replaces the text, so reading a string
    // now gives the default.
    engine::PlayerPrefs::SetInt("mixed", 9);
    EXPECT_EQ(engine::PlayerPrefs::GetString("mixed", "d"), "d");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("mixed"), 9);
}

TEST_F(PreferenceStoreTest, DeleteAllErasesTheWholeStoreOnFlush) {
    engine::PlayerPrefs::SetInt("a", 1);
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::DeleteAll();
    // Set after DeleteAll but before the Save, so the flush must erase the old rows first and keep
    // this one.
    engine::PlayerPrefs::SetInt("b", 2);
    engine::PlayerPrefs::Save();
    Restart();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("a"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("b"), 2);
}

TEST(PreferenceStoreFileTest, AnUnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    testsupport::TempDir dir;
    const auto file = dir.Path() / "prefs.sqlite";
    {
        std::ofstream out(file, std::ios::binary);
        // A fixed pattern instead of random bytes. It starts with 0 and then 7919 & 0xff = 239, so
        // it lacks the header text that opens an SQLite database.
        for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919) & 0xff));
    }
    // Set up before the store, because the error is logged while the store is being constructed.
    testsupport::LogCapture logs;
    {
        engine::PreferenceStore store(file);
        EXPECT_FALSE(store.RecoveredFrom().empty());
        EXPECT_TRUE(std::filesystem::exists(store.RecoveredFrom()));
        EXPECT_NE(store.RecoveredFrom().filename().string().find("prefs.sqlite.corrupt-"),
                  std::string::npos);
        store.SetInt("after", 5);
        EXPECT_TRUE(store.Flush());
    }
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "could not be read"));
    engine::PreferenceStore reopened(file);
    // The replacement written by the first store is a valid database, so nothing is recovered this
    // time and the 5 is still there.
    EXPECT_TRUE(reopened.RecoveredFrom().empty());
    EXPECT_EQ(reopened.GetInt("after"), 5);
}

}  // namespace

#include <sqlite3.h>

namespace {

TEST(PreferenceStoreFileTest, AFileThatIsOnlyLockedIsLeftAloneAndNotReset) {
    testsupport::TempDir dir;
    const auto file = dir.Path() / "prefs.sqlite";
    {
        engine::PreferenceStore store(file);
        store.SetInt("kept", 7);
        ASSERT_TRUE(store.Flush());
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The open exclusive transaction keeps other connections from reading or writing the file,
    // while its content stays intact.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    testsupport::LogCapture logs;
    {
        engine::PreferenceStore blocked(file);
        EXPECT_TRUE(blocked.RecoveredFrom().empty()) << "a locked file is not corrupt";
        EXPECT_TRUE(logs.Contains("preferences will not be saved this run"));
    }
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    // In exclusive locking mode SQLite holds the lock beyond the COMMIT; closing the connection
    // releases it for the reopened store.
    sqlite3_close(other);
    engine::PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("kept"), 7);
    // No file may have been moved aside, so the directory is searched for the name part that
    // recovery adds.
    for (auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
            << entry.path();
}

}  // namespace
