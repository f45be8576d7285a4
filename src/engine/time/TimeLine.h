#pragma once
// Scaled time that stands still while it is held. The delayed calls and timed routines of a
// component that follows a time line count that line's seconds, so holding it stops them
// where they are (a game while its window is in the background) and releasing it lets them
// go on with the time they had left; everything else keeps the frame's time.

namespace engine {

class TimeLine {
public:
    /// Scaled seconds this line has run: the frame's time less the time it was held.
    double Now() const;
    /// Holds the line for `reason`, a bit of the caller's choosing; holding it again for the
    /// same reason changes nothing.
    void Hold(unsigned reason);
    /// Lets go of `reason`; the line runs once no reason holds it.
    void Release(unsigned reason);
    void SetHeld(unsigned reason, bool held) { held ? Hold(reason) : Release(reason); }
    bool IsHeld() const { return reasons_ != 0; }
    bool IsHeldFor(unsigned reason) const { return (reasons_ & reason) != 0; }

private:
    unsigned reasons_ = 0;
    double heldSince_ = 0;  ///< the frame's time when the current hold began
    double heldFor_ = 0;    ///< scaled seconds spent held before it
};

}  // namespace engine
