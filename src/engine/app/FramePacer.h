#pragma once
// When the next frame is due at a steady rate. Deadlines follow a fixed
// schedule (each one period after the last), so the sleeps' overshoot does
// not add up and lower the rate; after a stall longer than a frame the
// schedule starts again from now instead of rushing frames to catch up.

namespace engine {

class FramePacer {
public:
    /// The time the frame begun at `frameStart` should end, for `period` seconds a frame.
    double Deadline(double frameStart, double period) {
        next_ += period;
        if (next_ < frameStart || next_ > frameStart + 2 * period) next_ = frameStart + period;
        return next_;
    }

private:
    double next_ = 0;
};

}  // namespace engine
