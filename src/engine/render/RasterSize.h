#pragma once
// Pixel sizes at which vector art is rasterised. A drawn size is rounded up
// to the next step (steps grow by a quarter octave, about 19 %), so a sprite
// that is resized or tweened reuses one raster until it crosses a step, and
// is never drawn from a raster more than a step smaller than it (no blur).

namespace engine {

class RasterSize {
public:
    static constexpr int Largest = 4096;

    /// The step at or above `pixels`: at least 1, at most Largest.
    static int StepUp(float pixels);
};

}  // namespace engine
