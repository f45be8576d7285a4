// The desktop window's default size against the display's usable area.
#include <gtest/gtest.h>

#include "engine/backend/sdl/WindowFit.h"

#include <algorithm>

namespace {

using engine::sdl::FitWindowToUsableArea;
using engine::sdl::WindowSize;

TEST(WindowFitTest, ShrinksToTheUsableAreaKeepingPortraitProportions) {
    struct Case {
        WindowSize requested, usable, expected;
    };
    for (const Case c : {
             Case{{540, 960}, {1920, 1040}, {540, 960}},   // fits: unchanged
             Case{{1080, 1920}, {1280, 984}, {527, 936}},  // 1280x1024 with a task bar
             Case{{1080, 1920}, {400, 2000}, {400, 711}},  // narrow display: width decides
             Case{{540, 960}, {0, 0}, {540, 960}},         // unknown area: unchanged
         }) {
        SCOPED_TRACE(testing::Message() << c.requested.width << "x" << c.requested.height << " on "
                                        << c.usable.width << "x" << c.usable.height);
        const WindowSize got = FitWindowToUsableArea(c.requested, c.usable);
        EXPECT_EQ(got, c.expected);
        EXPECT_LE(got.width, std::max(c.usable.width, c.requested.width));
        EXPECT_GT(got.height, got.width) << "stays portrait";
    }
}

}  // namespace
