/*
 * Groups the CPU cost of frames into one bucket per phase and turns the buckets into percentile
 * summaries. BeginFrame stores the thread's CPU clock and EndFrame hands the difference to Add, so
 * the two must run in that order on the same thread. Summaries sorts copies, so the recorded
 * samples keep their order.
 */
#include "engine/app/FrameStats.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

/// Nearest rank: the smallest sample that `share` of the samples do not exceed.
double Percentile(const std::vector<double>& sorted, double share) {
    if (sorted.empty()) return 0;
    const auto rank =
        static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    // Ranks count from 1. With 5 samples a share of 0.50 gives ceil(2.5) = 3, so index 2; with 10
    // samples 0.99 gives rank 10, the largest sample.
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

std::string Ms(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

}  // namespace

std::string FrameStats::Summary::Line() const {
    return "phase=" + phase + " frames=" + std::to_string(frames) + " cpu_ms_p50=" + Ms(p50) +
           " cpu_ms_p99=" + Ms(p99) + " cpu_ms_max=" + Ms(max) + " drawn=" + std::to_string(drawn);
}

void FrameStats::SetPhase(std::string_view phase) {
    current_ = std::string(phase);
}

FrameStats::Bucket& FrameStats::Current() {
    for (Bucket& b : buckets_)
        if (b.phase == current_) return b;
    // A bucket appears with the first frame added in its phase, so a phase that was set but saw no
    // frames gets no summary. Returning to an earlier phase goes on filling its old bucket.
    return buckets_.emplace_back(Bucket{current_, {}, 0});
}

void FrameStats::BeginFrame() {
    begunAt_ = ThreadCpuMs();
}

// The whole frame counts for the phase current at this moment, even if SetPhase was called after
// BeginFrame.
void FrameStats::EndFrame(bool drawn) {
    Add(ThreadCpuMs() - begunAt_, drawn);
}

void FrameStats::Add(double cpuMs, bool drawn) {
    Bucket& b = Current();
    b.cpuMs.push_back(cpuMs);
    b.drawn += drawn ? 1 : 0;
}

FrameStats::Summary FrameStats::Summarise(std::string phase, std::vector<double> cpuMs,
                                          std::size_t drawn) {
    std::sort(cpuMs.begin(), cpuMs.end());
    Summary s;
    s.phase = std::move(phase);
    s.frames = cpuMs.size();
    s.p50 = Percentile(cpuMs, 0.50);
    s.p99 = Percentile(cpuMs, 0.99);
    s.max = cpuMs.empty() ? 0 : cpuMs.back();
    s.drawn = drawn;
    return s;
}

std::vector<FrameStats::Summary> FrameStats::Summaries() const {
    std::vector<Summary> out;
    std::vector<double> all;
    std::size_t drawn = 0;
    for (const Bucket& b : buckets_) {
        out.push_back(Summarise(b.phase, b.cpuMs, b.drawn));
        // Percentiles of the phases cannot be combined into one for the run, so the samples
        // themselves are pooled.
        all.insert(all.end(), b.cpuMs.begin(), b.cpuMs.end());
        drawn += b.drawn;
    }
    out.push_back(Summarise("all", std::move(all), drawn));
    return out;
}

double FrameStats::ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace engine
