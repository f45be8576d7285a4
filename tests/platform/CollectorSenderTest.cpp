// The collector sender against a real nginx on loopback: batches arrive as
// JSON with their ids, each event once; a failing collector is tried again
// only after the back-off, on the engine clock; an error answer counts as
// delivered where the sink says so, a refusal drops the batch; nothing is
// posted while the gate waits, while network use is off, or after consent is
// refused (which also empties the queue).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <set>
#include <thread>

#include "e2e/NginxServer.h"
#include "platform/CollectorSender.h"
#include "platform/NetworkAccess.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using platform::CollectorSender;
using platform::CollectorSink;
using platform::SendPermission;

// Follows events from EventQueue through CollectorSender to a local server and back. Push fills
// the queue, Settle ticks the sender at a chosen engine time until the answer has been applied,
// and the tests then compare three views: what is left in the queue, what the server logged, and
// what the sender logged. The first test checks the back-off formula alone, which the retry test
// later meets as real waiting times. Time for the sender is just the number passed to Tick, so no
// test sleeps through a back-off.
TEST(CollectorBackoffTest, DoublesFromTheBaseUpToTheLimit) {
    const struct {
        int failures;
        double expected;
    } cases[] = {{0, 0}, {1, 2}, {2, 4}, {3, 8}, {8, 256}, {9, 300}, {60, 300}};
    // The delay is 2 s doubled for every failure after the first: 8 failures give 256, and 9 would
    // give 512 but stop at 300. At 60 failures the doubling must not run out of range either.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures);
        EXPECT_DOUBLE_EQ(CollectorSender::BackoffDelay(c.failures, 2, 300), c.expected);
    }
}

class CollectorSenderTest : public ::testing::Test {
protected:
    CollectorSenderTest() : server(dir.Path() / "nginx"), queue(dir.Path() / "q.sqlite", 1000) {}

    std::unique_ptr<CollectorSender> Sender(std::vector<CollectorSink> sinks) {
        platform::CollectorOptions options;
        options.installationId = "install-1";
        options.timeoutMs = 20000;
        // The gate reads the member whenever it is asked, so a test can change permission while
        // the sender is alive.
        return std::make_unique<CollectorSender>(queue, std::move(sinks), options,
                                                 [this] { return permission; });
    }
    /// Ticks at `now` until no post is in flight (the answer applied).
    void Settle(CollectorSender& sender, double now) {
        // The deadline is in real time because the server answers in real time, while now stays
        // fixed, so waiting here does not bring a retry any closer.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        sender.Tick(now);
        while (sender.Busy() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sender.Tick(now);
        }
        // An ASSERT in a helper leaves only the helper; the test itself goes on with its next
        // line.
        ASSERT_FALSE(sender.Busy()) << "no answer within a minute";
    }
    /// Posts the sender saw fail, by its own log (the server's log may trail the answer).
    int Failures() const { return logs.Count("[Collector] could not deliver batch"); }
    /// Posts the server logged, once every post the sender made has been logged.
    int Posts(const std::string& path, int expected) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int n = 0;
        // The log is read at least once. With an expected count of 0 the loop ends after that
        // first look and returns what it found.
        do {
            n = 0;
            for (const auto& line : server.Requests()) n += line.starts_with("POST " + path + " ");
            if (n >= expected) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (std::chrono::steady_clock::now() < deadline);
        return n;
    }
    void Push(int count, const std::string& sink = "a") {
        for (int i = 0; i < count; ++i)
            queue.Push(sink, json{{"name", "e" + std::to_string(i)}}.dump());
    }

    // The order of these members matters: the server and the queue keep their files in dir, so it
    // is built before them and removed after them.
    testsupport::TempDir dir;
    e2e::NginxServer server;
    platform::EventQueue queue;
    SendPermission permission = SendPermission::Allow;
    testsupport::LogCapture logs;
};

TEST_F(CollectorSenderTest, BatchesArriveAsJsonWithTheirIdsAndEveryEventOnce) {
    ASSERT_EQ(server.Problem(), "");
    Push(45);
    // At most 20 events go into a post, so 45 events need three: 20, 20 and 5.
    auto sender = Sender({{"a", server.Url("/collect"), 20, true, false}});
    // The limit of ten ticks ends the test with a failed check instead of looping for ever when
    // events stay in the queue.
    for (int tick = 0; tick < 10 && queue.Size("a") > 0; ++tick) Settle(*sender, tick);
    EXPECT_EQ(queue.Size("a"), 0u);
    const auto bodies = server.Bodies("collect");
    ASSERT_EQ(bodies.size(), 3u);
    std::vector<std::int64_t> seqs;
    std::set<std::string> ids;
    for (const auto& text : bodies) {
        const json body = json::parse(text);
        EXPECT_EQ(body["installation"], "install-1");
        ids.insert(body["batch"].get<std::string>());
        for (const auto& event : body["events"]) {
            seqs.push_back(event["seq"].get<std::int64_t>());
            // Sequence numbers start at 1 and names at e0, so the event with seq 45 is e44.
            EXPECT_EQ(event["name"], "e" + std::to_string(seqs.back() - 1));
        }
    }
    std::vector<std::int64_t> expected(45);
    for (int i = 0; i < 45; ++i) expected[i] = i + 1;
    // Comparing the whole list catches a lost event, a repeated one and a changed order at once.
    EXPECT_EQ(seqs, expected);
    EXPECT_EQ(ids.size(), 3u);
    for (const std::string& id : ids) {
        int logged = 0;
        for (const auto& line : server.Requests())
            logged += line.starts_with("POST /collect ") && line.ends_with("key=" + id);
        EXPECT_EQ(logged, 1) << "the id travels as the idempotency key";
    }
}

TEST_F(CollectorSenderTest, AFailingCollectorIsTriedAgainOnlyAfterTheBackoff) {
    ASSERT_EQ(server.Problem(), "");
    Push(3);
    auto sender = Sender({{"a", server.Url("/error"), 20, true, false}});
    // The failure at 100 sets the next try to 102, the one at 102 adds 4 s and gives 106, and the
    // one at 106 leads to the wait of 8 s named in the log. Each try is checked just before it is
    // due and exactly when it is due.
    Settle(*sender, 100.0);
    EXPECT_EQ(Failures(), 1);
    Settle(*sender, 101.9);  // within the first 2 s
    EXPECT_EQ(Failures(), 1);
    Settle(*sender, 102.0);
    EXPECT_EQ(Failures(), 2);
    Settle(*sender, 105.9);  // the second wait is 4 s
    EXPECT_EQ(Failures(), 2);
    Settle(*sender, 106.0);
    EXPECT_EQ(Failures(), 3);
    EXPECT_EQ(Posts("/error", 3), 3);
    EXPECT_EQ(queue.Size("a"), 3u) << "nothing is lost while the collector fails";
    EXPECT_TRUE(logs.Contains("HTTP 500; trying again in 8"));
}

TEST_F(CollectorSenderTest, AnErrorAnswerIsDeliveredWhereTheSinkSaysSoAndARefusalIsDropped) {
    ASSERT_EQ(server.Problem(), "");
    Push(2, "monitoring");
    Push(2, "refused");
    // The two sinks differ in their flags. The first posts its events one by one despite the limit
    // of 5 and takes an error answer as delivered; the second sends both events in a single post,
    // which the server refuses.
    auto sender = Sender({{"monitoring", server.Url("/error"), 5, false, true},
                          {"refused", server.Url("/missing"), 5, true, false}});
    for (int tick = 0; tick < 6; ++tick) Settle(*sender, tick);
    EXPECT_EQ(queue.Size("monitoring"), 0u);
    EXPECT_EQ(Posts("/error", 2), 2) << "one event a post";
    EXPECT_EQ(logs.Count("delivered batch"), 2);
    // The queue is empty here as well, but because the batch was dropped: a refused batch is not
    // tried again.
    EXPECT_EQ(queue.Size("refused"), 0u);
    EXPECT_EQ(Posts("/missing", 1), 1);
    EXPECT_TRUE(logs.Contains("refused batch"));
}

TEST_F(CollectorSenderTest, NothingIsPostedWhileTheGateWaitsOrTheNetworkIsOffOrAfterARefusal) {
    ASSERT_EQ(server.Problem(), "");
    Push(2);
    auto sender = Sender({{"a", server.Url("/collect"), 20, true, false}});
    permission = SendPermission::Wait;
    for (int tick = 0; tick < 3; ++tick) Settle(*sender, tick);
    EXPECT_EQ(queue.Size("a"), 2u);
    permission = SendPermission::Allow;
    // This switch belongs to the process, not to the sender, so it is turned back on before the
    // next phase and does not reach other tests.
    platform::NetworkAccess::Forbid();
    for (int tick = 3; tick < 6; ++tick) Settle(*sender, tick);
    platform::NetworkAccess::Allow();
    // Waiting and a closed network both leave the two events in the queue; only the refusal below
    // discards them.
    EXPECT_EQ(queue.Size("a"), 2u);
    permission = SendPermission::Refuse;
    for (int tick = 6; tick < 9; ++tick) Settle(*sender, tick);
    EXPECT_EQ(queue.Size("a"), 0u) << "a refusal discards what waits";
    // This looks at the server's log once without waiting, so the next two checks use the sender's
    // own log, which does not trail behind.
    EXPECT_EQ(Posts("/collect", 0), 0);
    EXPECT_EQ(Failures(), 0);
    EXPECT_EQ(logs.Count("delivered batch"), 0);
    EXPECT_TRUE(logs.Contains("consent refused: nothing is sent, discarded 2 waiting events"));
}

}  // namespace
