/*
 * Moves batches from the event queue to the collectors through a hand-off between two threads.
 * Tick, on the main thread, applies a finished answer, checks network and gate, then lets
 * StartPost place one job in job_; Worker takes it, runs Perform without holding the mutex and
 * leaves the result in answer_ for a later Tick. The mutex covers job_, answer_, inFlight_ and
 * stop_, while back-off state, round-robin position and wake flags belong to the main thread. A
 * batch is acknowledged only in Apply, so a post that fails leaves its events queued.
 */
#include "platform/CollectorSender.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "platform/NetworkAccess.h"

namespace platform {
namespace {

constexpr const char* kPrefix = "[Collector] ";

// These statuses can pass with time: server errors, 408 (request timeout) and 429 (too many
// requests). Another 4xx, such as 400, would meet the same answer again, so Perform reports it as
// rejected.
bool Retryable(long status) {
    return status >= 500 || status == 408 || status == 429;
}

}  // namespace

CollectorSender::CollectorSender(EventQueue& queue, std::vector<CollectorSink> sinks,
                                 CollectorOptions options, Gate gate)
    : queue_(queue),
      sinks_(std::move(sinks)),
      options_(std::move(options)),
      gate_(std::move(gate)),
      state_(sinks_.size()) {
    // The sinks are put in order before the thread starts, because Perform reads them without the
    // lock. A sink without an envelope is forced to batches of one, and a batch size of 0 becomes
    // 1.
    for (CollectorSink& sink : sinks_) {
        if (!sink.envelope) sink.batchSize = 1;
        sink.batchSize = std::max<std::size_t>(sink.batchSize, 1);
    }
    worker_ = std::thread([this] { Worker(); });
}

CollectorSender::~CollectorSender() {
    {
        std::unique_lock lock(mutex_);
        // A post already on the worker finishes; one not yet taken is left queued.
        if (job_) {
            // Clearing the job lets the worker's wait end with nothing to do. inFlight_ goes with
            // it so that no answer is applied to a post that was never made.
            job_.reset();
            inFlight_.reset();
        }
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
    std::optional<Answer> answer;
    {
        std::lock_guard lock(mutex_);
        answer = std::move(answer_);
    }
    // After the join no other thread is left. Applying the answer here takes a delivered batch off
    // the queue before the sender goes; the time 0 only feeds a retry time that nobody will read.
    if (answer && inFlight_) Apply(*inFlight_, *answer, 0);
}

double CollectorSender::BackoffDelay(int failures, double base, double max) {
    if (failures <= 0) return 0;
    // With base 2 and max 300 the delays run 2, 4, 8 and so on to 256 at the eighth failure; the
    // ninth gives 512, cut to 300. Capping the exponent at 30 keeps the power finite however long
    // an outage lasts.
    const double delay = base * std::pow(2.0, std::min(failures - 1, 30));
    return std::min(delay, max);
}

std::string CollectorSender::EnvelopeBody(const EventBatch& batch,
                                          const std::string& installationId) {
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const QueuedEvent& event : batch.events) {
        nlohmann::ordered_json item = {{"seq", event.seq}};
        // Parsing with exceptions off yields a discarded value for malformed text. Such an event,
        // or one whose body is not an object, is still sent, with its seq alone.
        const auto body = nlohmann::ordered_json::parse(event.body, nullptr, false);
        if (body.is_object()) item.update(body);
        events.push_back(std::move(item));
    }
    nlohmann::ordered_json envelope = {
        {"batch", batch.id}, {"installation", installationId}, {"events", std::move(events)}};
    // The replace handler substitutes invalid UTF-8, where the default handler would throw.
    return envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void CollectorSender::Drain(double now, std::chrono::steady_clock::time_point deadline) {
    while (std::chrono::steady_clock::now() < deadline) {
        // Setting the flag makes Tick skip the idle poll interval, which would otherwise hold it
        // back because now does not advance during the drain. The fixed now also keeps a sink that
        // has just failed behind its back-off.
        woken_ = true;
        Tick(now);
        if (!Busy()) return;  // nothing more is due (sent, held back by a back-off, or gated)
        while (std::chrono::steady_clock::now() < deadline) {
            {
                std::lock_guard lock(mutex_);
                if (answer_) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

bool CollectorSender::Busy() const {
    std::lock_guard lock(mutex_);
    return inFlight_.has_value();
}

void CollectorSender::Tick(double now) {
    std::optional<Answer> answer;
    {
        std::lock_guard lock(mutex_);
        // One post at a time: while the worker has not answered, nothing else is started and the
        // back-off state stays untouched.
        if (inFlight_ && !answer_) return;
        answer = std::move(answer_);
        answer_.reset();
    }
    if (answer && inFlight_) {
        Apply(*inFlight_, *answer, now);
        inFlight_.reset();
        // An answer frees the worker, so the queue is looked at again in this same tick and a
        // backlog does not wait for the idle poll.
        woken_ = true;
    }
    if (sinks_.empty() || !NetworkAccess::Allowed()) return;
    // A healthy sink has nextAttempt 0, which is already past, so the failure count is needed to
    // tell a due retry from a sink that is merely idle.
    const bool retryDue = std::any_of(state_.begin(), state_.end(), [now](const SinkState& s) {
        return s.failures > 0 && now >= s.nextAttempt;
    });
    if (!woken_ && !retryDue && now - lastLook_ < options_.idlePollSeconds) return;
    lastLook_ = now;
    // Cleared before the gate is asked, so a gate that says wait is asked again at the idle poll
    // interval and not every frame, unless a wake or a due retry comes first.
    woken_ = false;
    const SendPermission permission = gate_ ? gate_() : SendPermission::Allow;
    if (permission == SendPermission::Refuse) {
        DiscardAll();
        return;
    }
    if (permission == SendPermission::Wait) return;
    refusedLogged_ = false;
    // Round robin from the sink after the last one served, so a busy sink cannot starve the
    // others. With three sinks and nextSink_ at 2 the order is 2, 0, 1; the modulo also wraps a
    // nextSink_ equal to the size.
    for (std::size_t i = 0; i < sinks_.size(); ++i) {
        const std::size_t sink = (nextSink_ + i) % sinks_.size();
        if (now < state_[sink].nextAttempt) continue;
        if (StartPost(sink, now)) {
            nextSink_ = sink + 1;
            return;
        }
    }
}

void CollectorSender::DiscardAll() {
    std::size_t discarded = 0;
    for (const CollectorSink& sink : sinks_) discarded += queue_.Discard(sink.name);
    // A refusal is logged once, then again only when events were really discarded. Tick clears the
    // flag when the gate allows sending, so a later refusal is logged anew.
    if (discarded > 0 || !refusedLogged_)
        engine::Log::Info(std::string(kPrefix) + "consent refused: nothing is sent" +
                          (discarded
                               ? ", discarded " + std::to_string(discarded) + " waiting events"
                               : std::string()));
    refusedLogged_ = true;
}

bool CollectorSender::StartPost(std::size_t sink, double now) {
    (void)now;
    if (sinks_[sink].url.empty()) return false;
    EventBatch batch = queue_.NextBatch(sinks_[sink].name, sinks_[sink].batchSize);
    if (batch.events.empty()) return false;
    Post post = Build(sink, std::move(batch));
    {
        std::lock_guard lock(mutex_);
        // The worker moves the job out of job_, so the main thread keeps its own copy for the
        // batch id and events that Apply needs.
        inFlight_ = post;
        job_ = std::move(post);
    }
    wake_.notify_all();
    return true;
}

CollectorSender::Post CollectorSender::Build(std::size_t sink, EventBatch batch) const {
    Post post;
    post.sink = sink;
    const CollectorSink& target = sinks_[sink];
    // The lambda holds batch by reference, so every request must be built before the batch is
    // moved into the post below.
    auto request = [&](std::string body) {
        HttpRequest r;
        r.method = "POST";
        r.url = target.url;
        r.body = std::move(body);
        r.headers = {"Content-Type: application/json", "Idempotency-Key: " + batch.id};
        r.userAgent = options_.userAgent;
        r.timeoutMs = options_.timeoutMs;
        r.bodyLimit = 4096;
        return r;
    };
    if (target.envelope) {
        post.requests.push_back(request(EnvelopeBody(batch, options_.installationId)));
    } else {
        for (const QueuedEvent& event : batch.events) post.requests.push_back(request(event.body));
    }
    post.batch = std::move(batch);
    return post;
}

void CollectorSender::Worker() {
    for (;;) {
        Post post;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || job_.has_value(); });
            // Reached without a job only when stopping.
            if (!job_) return;
            post = std::move(*job_);
            job_.reset();
        }
        Answer answer = Perform(post);
        std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
        if (stop_) return;
    }
}

CollectorSender::Answer CollectorSender::Perform(const Post& post) const {
    const CollectorSink& sink = sinks_[post.sink];
    // The first request that fails decides the answer for the whole post and the rest are not
    // sent. No response at all means a retry, even for a sink that counts error statuses as
    // delivered.
    for (const HttpRequest& request : post.requests) {
        const HttpResponse response = HttpClient::Send(request);
        if (!response.ok) return {Outcome::Retry, response.error};
        const long status = response.status;
        if (status >= 200 && status < 300) continue;
        if (sink.errorStatusDelivered) continue;
        if (Retryable(status)) return {Outcome::Retry, "HTTP " + std::to_string(status)};
        return {Outcome::Rejected, "HTTP " + std::to_string(status)};
    }
    return {Outcome::Delivered, {}};
}

void CollectorSender::Apply(const Post& post, const Answer& answer, double now) {
    const CollectorSink& sink = sinks_[post.sink];
    SinkState& state = state_[post.sink];
    // front and back need a batch with events; StartPost never posts an empty one.
    const std::string what = "batch " + post.batch.id + " (" +
                             std::to_string(post.batch.events.size()) + " events, seq " +
                             std::to_string(post.batch.events.front().seq) + "-" +
                             std::to_string(post.batch.events.back().seq) + ") for " + sink.name;
    if (answer.outcome == Outcome::Retry) {
        ++state.failures;
        const double delay =
            BackoffDelay(state.failures, options_.backoffSeconds, options_.backoffMaxSeconds);
        state.nextAttempt = now + delay;
        // Runs after each failed attempt, so the same event can be reported several times.
        if (sink.onUndelivered)
            for (const QueuedEvent& event : post.batch.events) sink.onUndelivered(event);
        engine::Log::Warning(std::string(kPrefix) + "could not deliver " + what + " to " +
                             sink.url + ": " + answer.detail + "; trying again in " +
                             fmt::format("{}", delay) + " s");
        return;
    }
    // Delivered and rejected batches both leave the queue; keeping a rejected one would block the
    // events behind it.
    queue_.Acknowledge(post.batch.id);
    state.failures = 0;
    state.nextAttempt = 0;
    if (answer.outcome == Outcome::Rejected)
        engine::Log::Warning(std::string(kPrefix) + sink.url + " refused " + what + " (" +
                             answer.detail + "); dropped");
    else
        engine::Log::Info(std::string(kPrefix) + "delivered " + what);
}

}  // namespace platform
