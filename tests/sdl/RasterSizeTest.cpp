/*
 * Checks that rounding a drawn size up to a raster step covers the size, does not shrink as sizes
 * grow, and stays within its limits.
 */
#include <gtest/gtest.h>

#include "engine/render/RasterSize.h"

namespace {

using engine::RasterSize;

TEST(RasterSizeTest, StepsCoverTheDrawnSizeWithinAQuarterOctave) {
    int previous = 0, distinct = 0;
    for (float px = 1.0f; px <= 4096.0f; px += 0.25f) {
        const int step = RasterSize::StepUp(px);
        ASSERT_GE(static_cast<float>(step), px - 1e-3f) << px;
        // A quarter octave is a factor of 2^(1/4), about 1.19; the extra 1 allows for rounding up
        // to whole pixels, which dominates at small sizes.
        ASSERT_LE(static_cast<float>(step), px * 1.19f + 1.0f) << px;
        ASSERT_GE(step, previous) << px;
        distinct += step != previous ? 1 : 0;
        previous = step;
    }
    // About four steps an octave over twelve octaves, not one per size.
    EXPECT_LE(distinct, 60);
}

TEST(RasterSizeTest, ASmallResizeKeepsTheStepAndOddSizesAreClamped) {
    EXPECT_EQ(RasterSize::StepUp(100), RasterSize::StepUp(104));
    EXPECT_EQ(RasterSize::StepUp(0), 1);
    EXPECT_EQ(RasterSize::StepUp(-5), 1);
    EXPECT_EQ(RasterSize::StepUp(1e9f), RasterSize::Largest);
}

}  // namespace
