// The parts of a sprite that an unscaled copy has to draw: every pixel that
// shows is in exactly one part, opaque parts hold only opaque pixels, and a
// clear middle is left out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/backend/sdl/VisibleParts.h"

namespace {

using engine::sdl::VisibleParts;

// Alpha sits in the top eight bits of a pixel, matching the shifts by 24 below.
constexpr std::uint32_t kAlpha = 0xFF000000u;

// A square picture stored row by row, so pixel (x, y) is at y * side + x.
struct Square {
    int side;
    std::vector<std::uint32_t> pixels;
    std::uint32_t Alpha(int x, int y) const {
        return pixels[static_cast<std::size_t>(y * side + x)] >> 24;
    }
    // Hands out a pointer into the vector, so the Square must outlive the view. The fourth value
    // is the length of a row in bytes, at four bytes per pixel.
    VisibleParts::Pixels View() const { return {pixels.data(), side, side, side * 4, kAlpha}; }
};

/// Opaque within `edge` of the border or, when `filled`, everywhere; a soft
/// (half-transparent) line `soft` pixels in from the border; clear elsewhere.
Square Frame(int side, int edge, bool filled, int soft) {
    Square s{side, std::vector<std::uint32_t>(static_cast<std::size_t>(side * side))};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Distance to the nearest border, 0 on the outermost pixels. In a 320-pixel square,
            // (5, 100) gives 5.
            const int in = std::min(std::min(x, y), std::min(side - 1 - x, side - 1 - y));
            // The soft line is tested first, so it cuts through the opaque area. With edge 80 and
            // soft 3, distance 3 is half transparent, 5 is opaque and 80 is clear.
            const std::uint32_t alpha = in == soft ? 0x80u : in < edge || filled ? 0xFFu : 0u;
            // Clear pixels keep their colour bits, so nothing but alpha tells them from showing
            // ones.
            s.pixels[static_cast<std::size_t>(y * side + x)] = alpha << 24 | 0x336699u;
        }
    return s;
}

// The far edges are exclusive, so a pixel on the seam between two touching parts is counted once.
int CountIn(const std::vector<VisibleParts::Part>& parts, int x, int y) {
    return static_cast<int>(std::count_if(parts.begin(), parts.end(), [&](const auto& r) {
        return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
    }));
}

TEST(VisiblePartsTest, EveryShowingPixelIsInOnePartAndOpaquePartsAreOpaque) {
    // The thin frame does have opaque pixels, but in strips one pixel wide; the case expects these
    // to end up in blended parts, with no opaque part at all.
    struct Case {
        const char* what;
        int side, edge;
        bool filled;
        int soft;
        bool middleLeftOut;
        bool hasOpaque;
    } cases[] = {
        {"a frame with a clear middle", 320, 80, false, 3, true, true},
        {"a backdrop with a soft rim", 300, 0, true, 0, false, true},
        {"a thin frame", 200, 2, false, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Square s = Frame(c.side, c.edge, c.filled, c.soft);
        const VisibleParts::Split split = VisibleParts::Of(s.View());
        EXPECT_EQ(!split.opaque.empty(), c.hasOpaque);
        // Tallies bad pixels and checks the total once, since a report for each of up to 102400
        // pixels would swamp the output.
        int wrong = 0;
        for (int y = 0; y < c.side; ++y)
            for (int x = 0; x < c.side; ++x) {
                const int in = CountIn(split.blended, x, y) + CountIn(split.opaque, x, y);
                // A showing pixel must lie in exactly one part: missing it leaves a hole, and
                // drawing a soft one twice would darken or thicken it. A clear pixel may lie in
                // one part or none, but not in two.
                if ((s.Alpha(x, y) != 0 && in != 1) || in > 1) ++wrong;
                if (CountIn(split.opaque, x, y) && s.Alpha(x, y) != 255) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        const int middle = c.side / 2;
        // Without this check, one blended part over the whole square would satisfy the rules for
        // clear pixels.
        EXPECT_EQ(CountIn(split.blended, middle, middle) + CountIn(split.opaque, middle, middle),
                  c.middleLeftOut ? 0 : 1);
    }
}

TEST(VisiblePartsTest, PixelsThatAreAllSoftAreOnePartAndAllClearAreNone) {
    // No pixel is opaque and none is clear, so there is nothing to split off or leave out.
    Square s{64, std::vector<std::uint32_t>(64 * 64, 0x80336699u)};
    const VisibleParts::Split soft = VisibleParts::Of(s.View());
    EXPECT_EQ(soft.blended, (std::vector<VisibleParts::Part>{{0, 0, 64, 64}}));
    EXPECT_TRUE(soft.opaque.empty());
    // Zeroes the same storage in place, so the size stays the same and just the alpha decides the
    // new result.
    std::fill(s.pixels.begin(), s.pixels.end(), 0u);
    const VisibleParts::Split clear = VisibleParts::Of(s.View());
    EXPECT_TRUE(clear.blended.empty() && clear.opaque.empty());
}

}  // namespace
