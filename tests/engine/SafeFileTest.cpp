// The one write path and the bounded read: links planted beside or above a
// target never redirect a write, the result is private, nothing is left
// behind, and a read takes only a regular file of a bounded size.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/SafeFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::SafeFile;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, the same
// as an empty file.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is destroyed at the end of the statement, so the text is flushed and closed
// before the caller looks at the file. An existing file is truncated.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Looks only at the direct entries of the folder, not at subfolders.
int TemporaryFiles(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        count += SafeFile::IsTemporaryName(entry.path().filename().string()) ? 1 : 0;
    return count;
}

// Permission bits of the path itself: lstat does not follow a link. The struct starts zeroed, so a
// path that cannot be examined gives 0, which matches neither 0600 nor 0700.
unsigned Mode(const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// Two sibling folders in one temporary directory: Root is the folder that writes must stay in,
// Outside is where the planted links lead. The victim file has known content, so a write that
// escapes through a link shows up as a change to it or as an extra entry beside it.
class SafeFileTest : public ::testing::Test {
protected:
    fs::path Root() const { return dir.Path() / "data"; }
    fs::path Outside() const { return dir.Path() / "outside"; }
    void SetUp() override {
        fs::create_directories(Root());
        fs::create_directories(Outside());
        Write(Outside() / "victim", "the user's file");
    }
    testsupport::TempDir dir;
};

TEST_F(SafeFileTest, AReplacementIsCompletePrivateAndLeavesNothingBehind) {
    const fs::path target = Root() / "a.save";
    Write(target, "old");
    // The old file is made readable by others on purpose, so that 0600 afterwards can only come
    // from the replacement and not from a mode carried over.
    fs::permissions(target, fs::perms(0644));
    SafeFile::Replace(target, "new content", Root());
    EXPECT_EQ(Read(target), "new content");
    EXPECT_EQ(Mode(target), 0600u) << "the new file is the user's alone, whatever the old was";
    EXPECT_EQ(TemporaryFiles(Root()), 0);
    SafeFile::Replace(target, "", Root());
    EXPECT_EQ(Read(target), "") << "an empty content is a content";
}

TEST_F(SafeFileTest, LinksPlantedBesideOrAboveTheTargetNeverRedirectTheWrite) {
    // The old temporary name beside the target, the target itself, a folder on the way.
    fs::create_symlink(Outside() / "victim", Root() / "a.savetemp");
    // The target is itself a link. Opening it for writing would overwrite the victim, while
    // putting a new file in its place removes only the link.
    fs::create_symlink(Outside() / "victim", Root() / "b.save");
    fs::create_directory_symlink(Outside(), Root() / "sub");

    SafeFile::Replace(Root() / "a.save", "a", Root());
    SafeFile::Replace(Root() / "b.save", "b", Root());
    EXPECT_EQ(Read(Outside() / "victim"), "the user's file");
    EXPECT_TRUE(fs::is_symlink(Root() / "a.savetemp")) << "a planted link is left alone";
    EXPECT_FALSE(fs::is_symlink(Root() / "b.save")) << "the link itself was replaced";
    EXPECT_EQ(Read(Root() / "b.save"), "b");

    // In the first three rows the path passes through the link "sub", so the file would land in
    // Outside. The last row climbs out of Root with "..". Asking for folders to be created must
    // not change the answer, and "deeper" must not appear behind the link.
    struct Case {
        fs::path target;
        bool createFolders;
    } refused[] = {
        {Root() / "sub" / "c.save", false},
        {Root() / "sub" / "c.save", true},
        {Root() / "sub" / "deeper" / "c.save", true},
        {Root() / ".." / "outside" / "d.save", true},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.target.string());
        std::string error;
        EXPECT_FALSE(SafeFile::TryReplace(c.target, "x", Root(), &error));
        // A refusal has to name the full target path, so that a caller can report which write
        // failed.
        EXPECT_NE(error.find(c.target.string()), std::string::npos) << error;
    }
    // The distance between a directory iterator and the end iterator is the number of entries,
    // here the victim alone.
    EXPECT_EQ(std::distance(fs::directory_iterator(Outside()), fs::directory_iterator()), 1)
        << "only the victim is there";
}

TEST_F(SafeFileTest, MissingFoldersAreCreatedPrivatelyOnlyWhenAsked) {
    const fs::path target = Root() / "x" / "y" / "z.save";
    std::string error;
    // Without the fourth argument missing folders are an error, and the failed attempt must not
    // leave even the first folder "x" behind.
    EXPECT_FALSE(SafeFile::TryReplace(target, "z", Root(), &error));
    EXPECT_NE(error.find("cannot create " + target.string()), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(Root() / "x"));
    SafeFile::Replace(target, "z", Root(), true);
    EXPECT_EQ(Read(target), "z");
    // Every folder made on the way is checked, since a private last folder under an open parent
    // would pass a check of the last one alone.
    EXPECT_EQ(Mode(Root() / "x"), 0700u);
    EXPECT_EQ(Mode(Root() / "x" / "y"), 0700u);

    ASSERT_TRUE(SafeFile::CreateFolders(dir.Path() / "p" / "q"));
    EXPECT_EQ(Mode(dir.Path() / "p"), 0700u);
    EXPECT_EQ(Mode(dir.Path() / "p" / "q"), 0700u);
    // The victim is a regular file, so no folder can exist beneath it and the call reports
    // failure.
    EXPECT_FALSE(SafeFile::CreateFolders(Outside() / "victim" / "under", &error));
}

TEST_F(SafeFileTest, AReadTakesOnlyARegularFileWithinItsCap) {
    Write(Root() / "small", "12345");
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that opened
    // it in the plain way would hang here instead of failing.
    ASSERT_EQ(::mkfifo((Root() / "fifo").c_str(), 0600), 0);
    // This device never reaches an end of file, so the kind of file has to be checked as well as
    // the size.
    fs::create_symlink("/dev/zero", Root() / "zero");
    // A link is accepted for reading when it leads to a regular file: the kind that counts is that
    // of the link's destination. Writes treat links differently.
    fs::create_symlink(Root() / "small", Root() / "link-to-small");
    // The cap is inclusive: the five bytes of "small" are read with a cap of 5 and refused with a
    // cap of 4.
    struct Case {
        fs::path file;
        std::uintmax_t cap;
        const char* error;  // null: read
    } cases[] = {
        {Root() / "small", 5, nullptr},
        {Root() / "link-to-small", 5, nullptr},
        {Root() / "small", 4, "larger than 4 bytes"},
        {Root() / "fifo", 1 << 20, "not a regular file"},
        {Root() / "zero", 1 << 20, "not a regular file"},
        {Root(), 1 << 20, "not a regular file"},
        {Root() / "missing", 1 << 20, "No such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string error;
        const auto bytes = SafeFile::ReadRegular(c.file, c.cap, &error);
        if (!c.error) {
            EXPECT_EQ(bytes, "12345");
            continue;
        }
        EXPECT_FALSE(bytes.has_value());
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the path and a colon.
        EXPECT_EQ(error.rfind(c.file.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace

namespace {

// The first append creates the file with mode 0600 and the second adds to its end. A link in the
// file's place makes Append return false and OpenToAppend return -1, with the victim unchanged.
TEST_F(SafeFileTest, AnAppendGrowsTheFilePrivatelyAndNeverThroughALink) {
    const fs::path log = Root() / "alerts.jsonl";
    std::string error;
    ASSERT_TRUE(SafeFile::Append(log, "one\n", &error)) << error;
    ASSERT_TRUE(SafeFile::Append(log, "two\n", &error)) << error;
    EXPECT_EQ(Read(log), "one\ntwo\n");
    EXPECT_EQ(Mode(log), 0600u);

    fs::create_symlink(Outside() / "victim", Root() / "planted.jsonl");
    EXPECT_FALSE(SafeFile::Append(Root() / "planted.jsonl", "x", &error));
    EXPECT_NE(error.find(Root().string() + "/planted.jsonl: "), std::string::npos) << error;
    EXPECT_EQ(SafeFile::OpenToAppend(Root() / "planted.jsonl", true), -1);
    EXPECT_EQ(Read(Outside() / "victim"), "the user's file");
}

// Two leftovers, one of them in a subfolder, give the count of 2. The name "tmp-not-ours" lacks
// the leading dot and stays. The leftover in Outside can be reached from Root only through "link",
// so its survival shows that the walk does not enter linked folders.
TEST_F(SafeFileTest, LeftoversOfAnInterruptedReplacementAreRemovedAndNothingElse) {
    fs::create_directories(Root() / "sub");
    Write(Root() / ".tmp-0123456789abcdef-a.save", "half");
    Write(Root() / "sub" / ".tmp-fedcba9876543210-b.save", "half");
    Write(Root() / "a.save", "kept");
    Write(Root() / "sub" / "tmp-not-ours", "kept");
    fs::create_directory_symlink(Outside(), Root() / "link");
    Write(Outside() / ".tmp-0000000000000000-outside", "not in the folder");
    EXPECT_EQ(SafeFile::RemoveLeftovers(Root()), 2);
    EXPECT_FALSE(fs::exists(Root() / ".tmp-0123456789abcdef-a.save"));
    EXPECT_FALSE(fs::exists(Root() / "sub" / ".tmp-fedcba9876543210-b.save"));
    EXPECT_EQ(Read(Root() / "a.save"), "kept");
    EXPECT_EQ(Read(Root() / "sub" / "tmp-not-ours"), "kept");
    EXPECT_TRUE(fs::exists(Outside() / ".tmp-0000000000000000-outside")) << "links not followed";
}

}  // namespace
