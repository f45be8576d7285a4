// The save writer's thread: batches are written in the order they were
// handed over, by another thread than the one handing them, and a text stays
// readable as pending until it is written.

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "persistence/SaveWriter.h"

namespace {

using StandardModule::Utils::Constants::FileType;
using StandardModule::Utils::Constants::FileTypeName;
using StandardModules::Utils::ZoltFiles::SaveWriter;

// Lets a test see what SaveWriter does on its own thread. The write functions handed over with
// each batch append to one Recorder, under its mutex, and the test compares the lists once
// WaitUntilWritten has returned. Those functions keep a pointer to the Recorder, so it has to
// outlive every batch that uses it.
struct Recorder {
    std::mutex mutex;
    std::vector<std::string> writes;
    std::vector<std::thread::id> threads;
    SaveWriter::WriteFn Fn() {
        return [this](FileType fileType, const SaveWriter::Text& text) {
            std::lock_guard lock(mutex);
            writes.push_back(FileTypeName(fileType) + "=" + text.json + "@" + text.path);
            threads.push_back(std::this_thread::get_id());
        };
    }
};

SaveWriter::Batch BatchOf(std::initializer_list<std::pair<FileType, std::string>> texts) {
    SaveWriter::Batch batch;
    // The path is made from the text, "s1" giving "/s1", so a record shows whether text and path
    // stayed together.
    for (const auto& [fileType, json] : texts) batch[fileType] = {json, "/" + json};
    return batch;
}

TEST(SaveWriterTest, BatchesAreWrittenInOrderOffTheCallerAndPendingUntilWritten) {
    SaveWriter& writer = SaveWriter::Instance();
    // The writer is shared by the process, so earlier work is drained before its count is taken as
    // the baseline.
    writer.WaitUntilWritten();
    const auto writtenBefore = writer.Written();

    // The first batch holds the writer until the test has handed over the rest.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    Recorder recorder;
    writer.Hand(BatchOf({{FileType::Sales, "s1"}}), [&, released](FileType f, const auto& t) {
        released.wait();
        recorder.Fn()(f, t);
    });
    writer.Hand(BatchOf({{FileType::Sales, "s2"}, {FileType::History, "h2"}}), recorder.Fn());
    writer.Hand({}, recorder.Fn());
    writer.Hand(BatchOf({{FileType::History, "h3"}, {FileType::Quests, "q3"}}), recorder.Fn());

    // Sales waits in two batches, and s2, the text handed over last, is the one reported.
    EXPECT_EQ(writer.Pending(FileType::Sales), "s2");
    EXPECT_EQ(writer.Pending(FileType::History), "h3");
    EXPECT_EQ(writer.Pending(FileType::Quests), "q3");
    EXPECT_EQ(writer.Pending(FileType::Deals), std::nullopt);

    release.set_value();
    writer.WaitUntilWritten();
    EXPECT_EQ(writer.Written(), writtenBefore + 3) << "an empty batch is no batch";
    // Within the second batch History comes before Sales although the test listed Sales first: the
    // batch's own key order decides, not the order of the list.
    EXPECT_EQ(recorder.writes,
              (std::vector<std::string>{"Sales=s1@/s1", "History=h2@/h2", "Sales=s2@/s2",
                                        "History=h3@/h3", "Quests=q3@/q3"}));
    for (const std::thread::id id : recorder.threads) EXPECT_NE(id, std::this_thread::get_id());
    for (const FileType kind : {FileType::Sales, FileType::History, FileType::Quests})
        EXPECT_EQ(writer.Pending(kind), std::nullopt) << FileTypeName(kind);
}

}  // namespace
