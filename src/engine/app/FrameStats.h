#pragma once
// The cost of frames as a player's machine pays it: the main thread's CPU time
// per frame and whether the frame was drawn, grouped by the phase a script
// marks (idle, drag, clear, ...). Measures only; nothing reads it back into
// the game, so it never changes what a run does.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FrameStats {
public:
    struct Summary {
        std::string phase;
        std::size_t frames = 0;
        double p50 = 0, p99 = 0, max = 0;
        std::size_t drawn = 0;
        /// "phase=NAME frames= cpu_ms_p50= cpu_ms_p99= cpu_ms_max= drawn=".
        std::string Line() const;
    };

    /// Frames after this call count for `phase` (the first phase is "start").
    void SetPhase(std::string_view phase);
    const std::string& Phase() const { return current_; }
    /// Starts timing a frame on the calling thread.
    void BeginFrame();
    /// Ends the frame begun last.
    void EndFrame(bool drawn);
    /// Records a frame measured elsewhere.
    void Add(double cpuMs, bool drawn);

    /// One summary per phase in the order they were first marked, then "all".
    std::vector<Summary> Summaries() const;

    /// The calling thread's CPU time in milliseconds.
    static double ThreadCpuMs();

private:
    struct Bucket {
        std::string phase;
        std::vector<double> cpuMs;
        std::size_t drawn = 0;
    };
    Bucket& Current();
    static Summary Summarise(std::string phase, std::vector<double> cpuMs, std::size_t drawn);

    std::vector<Bucket> buckets_;
    std::string current_ = "start";
    double begunAt_ = 0;
};

}  // namespace engine
