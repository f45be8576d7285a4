#pragma once
// Sends the event queue to its HTTP collectors: one batch at a time, posted
// as JSON by a worker thread through libcurl, taken off the queue only once
// the collector has answered it. A collector that cannot be reached (or says
// it is unwell) is tried again after a back-off that doubles up to a limit.
// Nothing is sent while network use is off for the run or while the gate
// says to wait; when the gate refuses, the waiting events are discarded.
// Tick runs on the main thread with the engine clock, so the back-off follows
// the stepped clock of a test; the worker only performs the post.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/EventQueue.h"
#include "platform/HttpClient.h"

namespace platform {

struct CollectorSink {
    std::string name;  ///< the queue's sink
    std::string url;
    std::size_t batchSize = 20;
    /// True: a batch is posted as {"batch", "installation", "events": [...]}. False: each
    /// event is posted alone as its own body (batches of one).
    bool envelope = true;
    /// An HTTP error status counts as delivered (the collector got it; repeating would not
    /// help). Otherwise 5xx, 408 and 429 are tried again.
    bool errorStatusDelivered = false;
    /// Runs for each event of a post that got no answer (for the sink's own log line).
    std::function<void(const QueuedEvent&)> onUndelivered;
};

struct CollectorOptions {
    double backoffSeconds = 2;
    double backoffMaxSeconds = 300;
    /// How often an idle sender looks at the queue without being woken.
    double idlePollSeconds = 1;
    long timeoutMs = 5000;
    std::string installationId;
    std::string userAgent;
};

enum class SendPermission { Wait, Allow, Refuse };

class CollectorSender {
public:
    using Gate = std::function<SendPermission()>;

    CollectorSender(EventQueue& queue, std::vector<CollectorSink> sinks, CollectorOptions options,
                    Gate gate);
    /// Waits for the post in flight (bounded by the time-out); its answer is applied.
    ~CollectorSender();
    CollectorSender(const CollectorSender&) = delete;
    CollectorSender& operator=(const CollectorSender&) = delete;

    /// Main thread, every frame: applies an answer that arrived, then starts the next post
    /// that is due. `now` is engine seconds.
    void Tick(double now);
    /// An event was queued: look at the queue at the next tick.
    void Wake() { woken_ = true; }
    /// Sends what is due now, batch after batch, until nothing is left, a post fails or
    /// `deadline` passes (a program about to quit gives its events a last chance).
    void Drain(double now, std::chrono::steady_clock::time_point deadline);
    /// True while a post is on the worker.
    bool Busy() const;

    /// Seconds to wait after `failures` failed posts in a row (1 or more).
    static double BackoffDelay(int failures, double base, double max);
    /// The body of an enveloped batch.
    static std::string EnvelopeBody(const EventBatch& batch, const std::string& installationId);

private:
    struct Post {
        std::size_t sink = 0;
        EventBatch batch;
        std::vector<HttpRequest> requests;
    };
    enum class Outcome { Delivered, Rejected, Retry };
    struct Answer {
        Outcome outcome = Outcome::Retry;
        std::string detail;
    };
    struct SinkState {
        int failures = 0;
        double nextAttempt = 0;
    };

    void Worker();
    void Apply(const Post& post, const Answer& answer, double now);
    bool StartPost(std::size_t sink, double now);
    Post Build(std::size_t sink, EventBatch batch) const;
    Answer Perform(const Post& post) const;
    void DiscardAll();

    EventQueue& queue_;
    std::vector<CollectorSink> sinks_;
    CollectorOptions options_;
    Gate gate_;
    std::vector<SinkState> state_;
    double lastLook_ = -1e9;
    bool woken_ = true;
    bool refusedLogged_ = false;
    std::size_t nextSink_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Post> job_;       // handed to the worker
    std::optional<Answer> answer_;  // handed back
    std::optional<Post> inFlight_;  // main thread's copy of the job
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace platform
