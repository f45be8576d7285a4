// The analytics queue file: events keep their order and numbers across a
// reopen, a batch taken for sending keeps its id until it is acknowledged,
// the cap drops the oldest with a log line, the file is its owner's alone,
// and a damaged file or a damaged row is set aside instead of stopping sends.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/EventQueue.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using platform::EventBatch;
using platform::EventQueue;

// A small JSON object, since the queue drops stored bodies of any other form. The number tells the
// events apart.
std::string Body(int n) {
    return "{\"n\":" + std::to_string(n) + "}";
}

// Reduces a batch to its event numbers in their order, so that one comparison checks both which
// events it holds and how they are sorted.
std::vector<std::int64_t> Seqs(const EventBatch& batch) {
    std::vector<std::int64_t> out;
    for (const auto& event : batch.events) out.push_back(event.seq);
    return out;
}

// Each test gets its own directory and log capture. The "data" folder is not made here, so opening
// a queue has to create it. Queues are locals of the tests and therefore close before the
// directory goes away.
class EventQueueTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir.Path() / "data" / "queue.sqlite"; }
    testsupport::TempDir dir;
    testsupport::LogCapture logs;
};

TEST_F(EventQueueTest, ABatchKeepsItsIdAndEventsUntilAcknowledgedEvenAcrossAReopen) {
    std::string firstId;
    {
        // The inner scope closes this queue, so the one opened after it can know the pending batch
        // only from the file.
        EventQueue queue(File(), 100);
        ASSERT_TRUE(queue.IsOpen());
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(queue.Push("a", Body(i)), i);
        // Takes number 6, because all sinks share one sequence. That is why the last push to "a"
        // below returns 7 and not 6.
        queue.Push("b", Body(99));
        const EventBatch first = queue.NextBatch("a", 3);
        firstId = first.id;
        EXPECT_EQ(Seqs(first), (std::vector<std::int64_t>{1, 2, 3}));
        EXPECT_EQ(first.events[0].body, Body(1));
        const EventBatch again = queue.NextBatch("a", 3);
        EXPECT_EQ(again.id, firstId) << "an unanswered batch is sent again as it was";
        EXPECT_EQ(Seqs(again), Seqs(first));
    }
    EventQueue queue(File(), 100);
    // Ten are asked for but three come back: a pending batch returns as it was taken, whatever the
    // new limit, and events 4 and 5 wait until it is acknowledged.
    const EventBatch reopened = queue.NextBatch("a", 10);
    EXPECT_EQ(reopened.id, firstId);
    EXPECT_EQ(Seqs(reopened), (std::vector<std::int64_t>{1, 2, 3}));
    queue.Acknowledge(firstId);
    const EventBatch rest = queue.NextBatch("a", 10);
    EXPECT_NE(rest.id, firstId);
    EXPECT_EQ(Seqs(rest), (std::vector<std::int64_t>{4, 5}));
    queue.Acknowledge(rest.id);
    EXPECT_TRUE(queue.NextBatch("a", 10).events.empty());
    EXPECT_EQ(queue.Size("b"), 1u) << "another sink's events are untouched";
    EXPECT_EQ(queue.Push("a", Body(7)), 7) << "numbers are never reused";
}

TEST_F(EventQueueTest, OverItsCapASinkLosesItsOldestEventsAndSaysSo) {
    EventQueue queue(File(), 4);
    // With a cap of 4, pushes 5, 6 and 7 each go one over and drop one event, hence the three log
    // lines expected below.
    for (int i = 1; i <= 7; ++i) queue.Push("a", Body(i));
    EXPECT_EQ(queue.Size("a"), 4u);
    EXPECT_EQ(Seqs(queue.NextBatch("a", 10)), (std::vector<std::int64_t>{4, 5, 6, 7}));
    EXPECT_EQ(logs.Count("the queue for a is full (4 events): dropped the oldest 1"), 3);
}

TEST_F(EventQueueTest, TheFileAndItsJournalAreReadableByTheOwnerOnly) {
    EventQueue queue(File(), 10);
    queue.Push("a", Body(1));
    // SQLite writes new rows to the -wal file first, so it holds event bodies as well. It is
    // checked while the queue is open because SQLite normally removes it on the last close.
    for (const char* suffix : {"", "-wal"}) {
        std::filesystem::path file = File();
        file += suffix;
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
        // The mask strips the file type bits and leaves the permissions.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }
}

TEST_F(EventQueueTest, AFileThatIsNoQueueIsMovedAsideAndANewQueueStarts) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The damaged header has the 16 bytes SQLite looks for, its NUL kept by the explicit length,
    // and then 4080 bytes of filler, 4096 in all. An empty file is a valid new database to SQLite,
    // so that row expects nothing to be moved aside.
    const Case cases[] = {
        {"text", "this is not a database at all"},
        {"damaged header", std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f')},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(File().parent_path());
        std::filesystem::remove(File());
        std::filesystem::path aside = File();
        aside += ".broken";
        // A copy left by the previous row would otherwise pass the check that this row's file was
        // moved.
        std::filesystem::remove(aside);
        std::ofstream(File(), std::ios::binary) << c.bytes;
        EventQueue queue(File(), 10);
        ASSERT_TRUE(queue.IsOpen());
        EXPECT_EQ(queue.Push("a", Body(1)), 1);
        EXPECT_EQ(Seqs(queue.NextBatch("a", 5)), (std::vector<std::int64_t>{1}));
        if (!c.bytes.empty()) {
            EXPECT_TRUE(std::filesystem::exists(aside));
            EXPECT_TRUE(logs.Contains("is not a usable event queue; moved aside"));
        }
    }
}

TEST_F(EventQueueTest, ARowWhoseBodyIsNoJsonObjectIsDroppedWhenItsBatchIsRead) {
    {
        EventQueue queue(File(), 10);
        queue.Push("a", Body(1));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // The rows are written past Push, with the queue closed. "[1,2" is cut-short JSON, while "42"
    // is valid JSON but no object, so both kinds of bad body are covered.
    sqlite3_exec(db, "INSERT INTO events (sink, body) VALUES ('a', '[1,2'), ('a', '42')", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    EventQueue queue(File(), 10);
    const EventBatch batch = queue.NextBatch("a", 10);
    EXPECT_EQ(Seqs(batch), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(logs.Count("its stored body is not a JSON object"), 2);
    queue.Acknowledge(batch.id);
    // The batch named only event 1, so an empty queue shows that the two bad rows were deleted
    // from the file and not merely skipped.
    EXPECT_EQ(queue.Size("a"), 0u);
}

TEST_F(EventQueueTest, DiscardEmptiesOneSink) {
    EventQueue queue(File(), 10);
    queue.Push("a", Body(1));
    queue.Push("a", Body(2));
    queue.Push("b", Body(3));
    // Returns how many events were removed, here two that were never taken in a batch.
    EXPECT_EQ(queue.Discard("a"), 2u);
    EXPECT_EQ(queue.Size("a"), 0u);
    EXPECT_EQ(queue.Size("b"), 1u);
}

}  // namespace
