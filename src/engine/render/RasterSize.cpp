#include "engine/render/RasterSize.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int Step(double quarterOctaves) {
    return static_cast<int>(std::ceil(std::exp2(quarterOctaves / 4.0) - 1e-9));
}

}  // namespace

int RasterSize::StepUp(float pixels) {
    if (!(pixels > 1.0f)) return 1;
    if (pixels >= static_cast<float>(Largest)) return Largest;
    // Rounding in the logarithm may land one step short; then take the next.
    const double quarterOctaves = std::ceil(4.0 * std::log2(static_cast<double>(pixels)) - 1e-9);
    int step = Step(quarterOctaves);
    if (static_cast<float>(step) < pixels) step = Step(quarterOctaves + 1);
    return std::clamp(step, 1, Largest);
}

}  // namespace engine
