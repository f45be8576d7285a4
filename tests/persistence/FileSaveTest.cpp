// Encrypted save files: what is written reads back, what must not be written
// never is, and a file that failed to load is never overwritten in that run.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "persistence/Base64.h"
#include "persistence/Crypto.h"
#include "persistence/FileLoad.h"
#include "persistence/FileSave.h"
#include "persistence/FileSerializer.h"
#include "persistence/SaveCryptoSettings.h"
#include "tests/persistence/SaveFilesFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace StandardModules::Utils::ZoltFiles;
using persistencetest::Chest;
using StandardModule::Utils::Constants::FileType;
using StandardModule::Utils::Constants::FileTypeCount;
using StandardModule::Utils::Constants::FileTypeName;
using StandardModules::Utils::SaveGrabber;

// Runs the save and load code against real files and checks the bytes on disk, the loaded text,
// the log lines and the per-kind locks. SaveEncrypted writes straight to a given path, while Save
// queues a text per kind that reaches the disk only through Frame(), with WaitForSaves() needed
// before the file is examined. The queue, the locks, the free-space query and the integrity check
// are static state that outlives a single call, so tests use Launch() to begin a new run and drop
// the locks. A load that fails on damaged bytes locks its kind as a side effect, which several
// tests use as their set-up.
class FileSaveTest : public persistencetest::SaveFilesTest {
protected:
    // With true the name is joined to the data folder; with false the bare name comes back, such
    // as "gde.save".
    std::string PathOf(FileType kind) const { return FileSerializer::GetFilePath(kind, true); }
    std::optional<std::string> Load(FileType kind, const std::string& path) {
        bool success = false;
        auto text = FileLoad::LoadEncrypted(kind, path, success);
        // Each load also checks that the success flag and the returned text agree, so callers need
        // only compare the text.
        EXPECT_EQ(success, text.has_value());
        return text;
    }
    /// A file of `kind` at `path`, made from `text`, and its bytes.
    std::string Write(FileType kind, const std::string& path, const std::string& text) {
        // SaveEncrypted skips a locked kind silently and only logs a failed write, so the bytes
        // returned are whatever the path holds afterwards. Use it with a kind that is not locked.
        FileSave::SaveEncrypted(kind, text, path);
        return Bytes(path);
    }
};

// The valid kinds are 0 to FileTypeCount - 1, but the cast also lets a test pass values outside
// that range, such as 12 or -1.
FileType Kind(int i) {
    return static_cast<FileType>(i);
}

// No member has its default value, since defaults are left out of the saved text; a member lost on
// the way to disk and back then breaks the comparison.
const Chest kChest{"chest-7", 12, true, 2.5, "rare", {3, 1, 4}};

TEST_F(FileSaveTest, EveryKindReadsBackItsRecordAtItsStandardPath) {
    const struct {
        FileType kind;
        const char* fileName;
    } kinds[] = {
        {FileType::Save, "gde.save"},
        {FileType::Inventory, "players.json"},
        {FileType::Chests, "user_chests.json"},
        {FileType::Deals, "user_deals.json"},
        {FileType::History, "user_match_history.json"},
        {FileType::Quests, "user_quests.json"},
        {FileType::Sales, "user_sales.json"},
        {FileType::EmoteDeals, "user_emotedeals.json"},
        {FileType::LimitedSales, "user_sales.json"},
        {FileType::Dummy, "testdata"},
        {FileType::Minigolf, "minigolf.save"},
        {FileType::ZoltAnalytics, "zolt_analytics.save"},
    };
    // A new kind fails here until it gets a row in the table.
    ASSERT_EQ(std::size(kinds), static_cast<std::size_t>(FileTypeCount));
    for (const auto& [kind, fileName] : kinds) {
        SCOPED_TRACE(FileTypeName(kind));
        EXPECT_EQ(PathOf(kind), Data() + "/" + fileName);
        Chest record = kChest;
        // The id ties each record to its kind. Sales and LimitedSales share user_sales.json, so a
        // record must be read back before the next row is written, and a leftover from the other
        // kind would not compare equal.
        record.id = FileTypeName(kind);
        FileSave::SaveImmediate(kind, record);
        bool success = false;
        const auto text = FileLoad::LoadString(kind, success);
        ASSERT_TRUE(success);
        EXPECT_EQ(StandardModules::Utils::SaveDataJson::FromJson<Chest>(*text, false), record);
        EXPECT_EQ(Bytes(PathOf(kind)).size() % 16, 0u);
    }
    // A kind outside the enum has an empty file name, which leaves just the folder with its slash,
    // or nothing at all without the folder.
    EXPECT_EQ(FileSerializer::GetFilePath(Kind(12), true), Data() + "/");
    EXPECT_EQ(FileSerializer::GetFilePath(Kind(-1), false), "");
    EXPECT_EQ(FileSerializer::GetFilePath(FileType::Save, false), "gde.save");
}

TEST_F(FileSaveTest, ARecordIsSavedWithoutItsNullAndDefaultMembers) {
    // Zero, false and the empty optional are dropped, but an empty list is not a default here: it
    // stays as "rolls":[].
    FileSave::SaveEncrypted(FileType::Save, Chest{"c", 0, false, 0, std::nullopt, {}},
                            PathOf(FileType::Save));
    EXPECT_EQ(Load(FileType::Save, PathOf(FileType::Save)), R"({"id":"c","rolls":[]})");
    // Text is taken as finished JSON, so the zero that would be dropped from a record survives.
    FileSave::SaveEncrypted(FileType::Save, std::string(R"({"gems":0})"), PathOf(FileType::Save));
    EXPECT_EQ(Load(FileType::Save, PathOf(FileType::Save)), R"({"gems":0})")
        << "a string is saved unchanged";
}

TEST_F(FileSaveTest, EachKindHasItsKeyAndTheFileIsPaddedToWholeBlocks) {
    const auto& s = SaveCryptoSettings::BuiltIn();
    // Position i holds the key for kind i, so the order must follow the enum. Five keys serve the
    // twelve kinds.
    const std::string* expected[] = {&s.defaultKey, &s.inventoryKey, &s.chestKey,
                                     &s.dealKey,    &s.defaultKey,   &s.questKey,
                                     &s.defaultKey, &s.defaultKey,   &s.defaultKey,
                                     &s.defaultKey, &s.defaultKey,   &s.analyticsKey};
    for (int i = 0; i < FileTypeCount; ++i) {
        SCOPED_TRACE(FileTypeName(Kind(i)));
        // Compares addresses, not text, so GetFileKey must return a reference to the settings' own
        // member; a copy with equal text would fail.
        EXPECT_EQ(&Crypto::GetFileKey(Kind(i)), expected[i]);
        const auto key = Crypto::CipherKey(Crypto::GetFileKey(Kind(i)));
        const auto decoded = StandardModules::Utils::Base64::Decode(Crypto::GetFileKey(Kind(i)));
        // Stops before the optional is dereferenced below if a key is not valid Base64 for 24
        // bytes.
        ASSERT_TRUE(decoded && decoded->size() == 24);
        EXPECT_EQ(std::string(key.begin(), key.begin() + 24), *decoded);
        // The cipher key is 32 bytes: the 24 decoded ones followed by 8 zero bytes. Files already
        // saved depend on this filling.
        EXPECT_EQ(std::string(key.begin() + 24, key.end()), std::string(8, '\0'));
    }
    const std::string path = Data() + "/sizes";
    // Padding adds at least one byte: 15 bytes of text grow to 16, but 16 bytes already fill a
    // block and take a whole extra one, giving 32.
    EXPECT_EQ(Write(FileType::Save, path, R"({"a":"0123456"})").size(), 16u) << "15 bytes of text";
    EXPECT_EQ(Write(FileType::Save, path, R"({"a":"01234567"})").size(), 32u) << "16 bytes of text";
}

TEST_F(FileSaveTest, EmptyOrNullRecordsAreRefusedAndNothingIsWritten) {
    const std::string path = PathOf(FileType::Inventory);
    const std::string before = Write(FileType::Inventory, path, R"({"kept":1})");
    // The tag argument only carries the expected exception type; its value is unused. An exception
    // of another type is not caught here and fails the test.
    auto refused = [&](auto record, const std::string& message, auto exceptionTag) {
        using Expected = decltype(exceptionTag);
        try {
            FileSave::SaveEncrypted(FileType::Inventory, record, path);
            ADD_FAILURE() << "no error for: " << message;
        } catch (const Expected& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        // A refusal must come before the target is touched, so the earlier content stays and no
        // temporary file is left beside it.
        EXPECT_EQ(Bytes(path), before);
        EXPECT_EQ(TemporaryFilesIn(fs::path(path).parent_path()), 0);
    };
    const std::string empty =
        "Tried to save data, but data was empty! File Type: Inventory, Path: " + path;
    const std::string null =
        "Tried to save data, but data was null! File Type: Inventory, Path: " + path;
    refused(std::string("{}"), empty, InvalidDataException(""));
    refused(std::string("[]"), empty, InvalidDataException(""));
    // Text without characters counts as empty, not null, as do "{}", "[]" and containers that
    // serialize to them.
    refused(std::string(), empty, InvalidDataException(""));
    refused(std::vector<int>{}, empty, InvalidDataException(""));
    refused(StandardModules::Utils::RecordJson::Json::object(), empty, InvalidDataException(""));
    // Null input is a different error from empty input: a null pointer, an optional without a
    // value and a JSON null all raise std::invalid_argument.
    refused(nullptr, null, std::invalid_argument(""));
    refused(std::optional<Chest>{}, null, std::invalid_argument(""));
    refused(static_cast<const Chest*>(nullptr), null, std::invalid_argument(""));
    refused(StandardModules::Utils::RecordJson::Json(), null, std::invalid_argument(""));
}

// Damaged files of one kind, each of which must fail to load.
struct Damage {
    const char* name;
    // Takes the bytes of a good file and returns those to put in its place. A plain function
    // pointer is enough because the lambdas below capture nothing.
    std::string (*make)(const std::string& good);
};
const Damage kDamages[] = {
    {"another kind's key",
     [](const std::string&) {
         // Well-formed ciphertext of full blocks, so only the wrong key can make the load fail.
         return Crypto::GetEncryptor(Crypto::GetFileKey(FileType::Chests))
             .TransformFinalBlock(R"({"written":"for chests"})");
     }},
    {"a changed last block",
     [](const std::string& good) {
         std::string bad = good;
         // Flips one bit and keeps the length, so the damage cannot be noticed from the file size.
         bad.back() = static_cast<char>(bad.back() ^ 0x01);
         return bad;
     }},
    {"a cut-off block", [](const std::string& good) { return good.substr(0, good.size() - 5); }},
    {"no bytes at all", [](const std::string&) { return std::string(); }},
};

TEST_F(FileSaveTest, AFileThatFailsToLoadLocksItsKindUntilTheNextRun) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        Launch("device");
        logs.Clear();
        const std::string path = PathOf(FileType::Save);
        // The good text has 11 bytes and becomes one 16-byte block; the cut-off case removes 5 and
        // leaves 11, which is no whole block.
        const std::string damaged = damage.make(Write(FileType::Save, path, R"({"level":3})"));
        Put(path, damaged);

        EXPECT_EQ(Load(FileType::Save, path), std::nullopt);
        EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "[CAUGHT] Load Save failed : "));
        EXPECT_TRUE(FileSerializer::FileLocks().IsFileLocked(FileType::Save));
        // The locked kind makes this call return without writing or throwing, so the damaged bytes
        // stay available.
        FileSave::SaveEncrypted(FileType::Save, std::string(R"({"level":4})"), path);
        EXPECT_EQ(Bytes(path), damaged) << "the damaged file was overwritten";

        Launch("device");
        EXPECT_FALSE(FileSerializer::FileLocks().IsFileLocked(FileType::Save));
        // Nothing has loaded the damaged file in this new run, so its kind is unlocked and the
        // save may replace it. Loading it first would lock the kind again.
        FileSave::SaveEncrypted(FileType::Save, std::string(R"({"level":5})"), path);
        EXPECT_EQ(Load(FileType::Save, path), R"({"level":5})");
    }
}

TEST_F(FileSaveTest, ALockedKindIsWrittenNowhereWhileOtherKindsAre) {
    // Two existing files in different folders and one new path show that the lock belongs to the
    // kind, not to the file that failed.
    const std::string a = Data() + "/a.save", b = Cache() + "/b.save", fresh = Data() + "/new.save";
    const std::string bytesA = Write(FileType::Quests, a, R"({"q":1})");
    const std::string bytesB = Write(FileType::Quests, b, R"({"q":2})");
    // This text is 17 bytes long, not a multiple of 16, so decryption fails and locks Quests.
    Put(Data() + "/broken.save", "not sixteen bytes");
    EXPECT_EQ(Load(FileType::Quests, Data() + "/broken.save"), std::nullopt);
    // Drops the error from the failed load, so that the later check for an empty log covers the
    // skipped writes alone.
    logs.Clear();

    for (const std::string& path : {a, b, fresh, PathOf(FileType::Quests)})
        FileSave::SaveEncrypted(FileType::Quests, std::string(R"({"q":9})"), path);
    // The queued route must respect the lock as well; the frame and the wait give the writer its
    // chance to break it.
    FileSave::Save(FileType::Quests, R"({"q":10})");
    Frame();
    FileSave::WaitForSaves();
    EXPECT_EQ(Bytes(a), bytesA);
    EXPECT_EQ(Bytes(b), bytesB);
    for (const std::string& path : {fresh, PathOf(FileType::Quests)}) {
        EXPECT_FALSE(fs::exists(path)) << path;
        EXPECT_EQ(TemporaryFilesIn(fs::path(path).parent_path()), 0) << path;
    }
    EXPECT_TRUE(logs.Lines().empty()) << "a skipped write says nothing";

    // The same path accepts another kind, since only Quests is locked.
    FileSave::SaveEncrypted(FileType::Deals, std::string(R"({"d":1})"), fresh);
    EXPECT_EQ(Load(FileType::Deals, fresh), R"({"d":1})");
}

TEST_F(FileSaveTest, AMissingFileIsNoFailureAndDoesNotLock) {
    const std::string path = Data() + "/never.save";
    // A missing file yields no text and a false success flag, just like a damaged one; only the
    // log level and the absent lock tell them apart.
    EXPECT_EQ(Load(FileType::Minigolf, path), std::nullopt);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "Save file does not exist : " + path));
    EXPECT_FALSE(FileSerializer::FileLocks().IsFileLocked(FileType::Minigolf));
    // The path is recorded even though there was no file to read.
    EXPECT_TRUE(SaveGrabber::SavePaths().contains(path));
    FileSave::SaveEncrypted(FileType::Minigolf, std::string(R"({"hole":1})"), path);
    EXPECT_EQ(Load(FileType::Minigolf, path), R"({"hole":1})");
}

TEST_F(FileSaveTest, AReaderSeesItsOwnQueuedTextBeforeTheFrameWritesIt) {
    FileSave::Save(FileType::History, R"({"match":1})");
    // One text is kept per kind, so this replaces the first one and match 1 never reaches the
    // disk.
    FileSave::Save(FileType::History, R"({"match":2})");
    bool success = false;
    EXPECT_EQ(FileLoad::LoadString(FileType::History, success), R"({"match":2})");
    EXPECT_TRUE(success);
    EXPECT_FALSE(fs::exists(PathOf(FileType::History))) << "nothing is written before the frame";

    Frame();
    FileSave::WaitForSaves();
    // Once written, the text leaves the queue, and the load below checks the file itself.
    EXPECT_EQ(FileSave::QueuedText(FileType::History), std::nullopt);
    EXPECT_EQ(Load(FileType::History, PathOf(FileType::History)), R"({"match":2})");
}

// Queues a save from its LateUpdate, the last per-frame update of the frame.
class LateSaver : public engine::Component {
public:
    int frame = 0;

protected:
    void LateUpdate() override {
        // The counter rises before it is used, so the first frame queues 1.
        FileSave::Save(FileType::Sales, R"({"frame":)" + std::to_string(++frame) + "}");
    }
};

TEST_F(FileSaveTest, TheQueueIsWrittenInTheFrameAfterAllUpdates) {
    engine::Node::Create("Saver")->AddComponent<LateSaver>();
    // An empty record is refused only when the queue is written. There is no caller to throw to by
    // then, so the error goes to the log and the Sales text queued beside it is still saved.
    FileSave::Save(FileType::Save, "{}");
    for (int frame = 1; frame <= 3; ++frame) {
        Frame();
        FileSave::WaitForSaves();
        // In frame 2 the file must already say 2. If the queue were written before LateUpdate, it
        // would still say 1.
        EXPECT_EQ(Load(FileType::Sales, PathOf(FileType::Sales)),
                  R"({"frame":)" + std::to_string(frame) + "}");
    }
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error,
                              "[FileSave] the queued Save text was not saved: Tried to save data, "
                              "but data was empty! File Type: Save"));
    EXPECT_FALSE(fs::exists(PathOf(FileType::Save)));
}

TEST_F(FileSaveTest, WhileTheWriterWorksReadersSeeTheNewestTextAndItEndsOnDisk) {
    std::string history;
    for (int frame = 1; frame <= 40; ++frame) {
        const std::string sales = R"({"sale":)" + std::to_string(frame) + "}";
        FileSave::Save(FileType::Sales, sales);
        // History is queued in frames 1, 4, 7 and so on up to 40, so in the frames between, its
        // newest text may be queued, being written or on disk. In frame 3 a reader must still get
        // match 1.
        if (frame % 3 == 1) {
            history = R"({"match":)" + std::to_string(frame) + "}";
            FileSave::Save(FileType::History, history);
        }
        // No wait follows, so the reads below may overlap the writer's work.
        Frame();
        // Written or not yet, the newest text is what a reader gets, never an older file.
        bool success = false;
        EXPECT_EQ(FileLoad::LoadString(FileType::Sales, success), sales) << "frame " << frame;
        EXPECT_EQ(FileLoad::LoadString(FileType::History, success), history) << "frame " << frame;
    }
    FileSave::WaitForSaves();
    EXPECT_EQ(FileSave::QueuedText(FileType::Sales), std::nullopt);
    EXPECT_EQ(Load(FileType::Sales, PathOf(FileType::Sales)), R"({"sale":40})");
    EXPECT_EQ(Load(FileType::History, PathOf(FileType::History)), R"({"match":40})");
}

// Queues a save when the application quits, after the last frame's end.
class QuitSaver : public engine::Component {
protected:
    void OnApplicationQuit() override { FileSave::Save(FileType::Deals, R"({"deal":"last"})"); }
};

TEST_F(FileSaveTest, ATextQueuedAsTheRunEndsIsOnDiskForTheNextRun) {
    engine::Node::Create("Saver")->AddComponent<QuitSaver>();
    FileSave::Save(FileType::Quests, R"({"q":"unflushed"})");
    Frame();
    FileSave::Save(FileType::Chests, R"({"c":"queued after the last frame"})");
    // Ending the run must flush everything: Quests, whose write was never waited for, Chests,
    // which had no frame after it, and Deals, queued during the quit itself.
    Launch("device");
    EXPECT_EQ(FileSave::QueuedText(FileType::Deals), std::nullopt);
    EXPECT_EQ(Load(FileType::Deals, PathOf(FileType::Deals)), R"({"deal":"last"})");
    EXPECT_EQ(Load(FileType::Quests, PathOf(FileType::Quests)), R"({"q":"unflushed"})");
    EXPECT_EQ(Load(FileType::Chests, PathOf(FileType::Chests)),
              R"({"c":"queued after the last frame"})");
}

TEST_F(FileSaveTest, WithoutSpaceTheTargetKeepsItsContentAndNothingElseIsWritten) {
    const std::string path = PathOf(FileType::Chests);
    const std::string old = Write(FileType::Chests, path, R"({"old":true})");
    const struct {
        double megabytes;
        bool written;
    } cases[] = {{0, false}, {0.99, false}, {-5, false}, {1, true}};
    // The limit is one megabyte, inclusive: 0.99 is refused and 1 is enough. A negative answer
    // counts as no space.
    for (const auto& [megabytes, written] : cases) {
        SCOPED_TRACE("free MB " + std::to_string(megabytes));
        Put(path, old);
        logs.Clear();
        // The query stays installed after this pass, so it holds its own copy of the number.
        FileSave::SetFreeSpaceQuery([mb = megabytes] { return mb; });
        FileSave::SaveEncrypted(FileType::Chests, std::string(R"({"old":false})"), path);
        EXPECT_EQ(Load(FileType::Chests, path), written ? R"({"old":false})" : R"({"old":true})");
        EXPECT_EQ(logs.Contains("[ERROR] Save to " + path + " failed : Not enough disk space"),
                  !written);
        EXPECT_EQ(TemporaryFilesIn(fs::path(path).parent_path()), 0);
    }
}

TEST_F(FileSaveTest, WriteFailuresAreReportedAndLeaveTheCallerAlone) {
    const std::string path = Data() + "/no/such/folder/file.save";
    // Disk errors are logged and swallowed, unlike empty or null data, which throws to the caller.
    EXPECT_NO_THROW(FileSave::SaveEncrypted(FileType::Save, std::string(R"({"x":1})"), path));
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Save Failed : cannot create " + path));
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "[CAUGHT] Save to " + path + " failed : "));

    // A missing source is logged too, and must not leave an empty target behind.
    FileSave::CopyFileIfSpace(Data() + "/gone", Data() + "/target");
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, Data() + "/gone temp file doesn't exist"));
    EXPECT_FALSE(fs::exists(Data() + "/target"));
}

TEST_F(FileSaveTest, ShippedTextFilesLoadAndAMissingOneIsNamed) {
    EXPECT_TRUE(FileLoad::LoadResourceFile("templates/Tile.json").has_value());
    EXPECT_EQ(FileLoad::LoadResourceFile("Data/Missing"), std::nullopt);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "File not found: Data/Missing"));

    // The same file loaded above, so the refusal can only come from this check.
    FileLoad::SetIntegrityCheck([](const std::string&, const std::string&) { return false; });
    EXPECT_EQ(FileLoad::LoadResourceFile("templates/Tile.json"), std::nullopt);
    // The check is static; left in place, it would refuse resource files in later tests of the
    // same process.
    FileLoad::SetIntegrityCheck({});
}

}  // namespace
