/*
 * Builds image meshes and judges them by geometry instead of by fixed vertex lists, so the way a
 * shape is cut into triangles may change freely. Cover sums the triangle areas and compares their
 * winding, which reveals gaps, overlaps and folds. Texture coordinates are checked by mapping them
 * back to positions, and FitAspect by comparing corners.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/ImageMesh.h"

namespace {

using engine::FillMethod;
using engine::ImageDraw;
using engine::ImageMesh;
using engine::MeshVertex;
using engine::Vector2;

using Corners = std::array<Vector2, 4>;
// Corners run around the rectangle: index 3 is the sprite's top-left, 2 its top-right, 0 its
// bottom-left and 1 its bottom-right.
constexpr Corners kUnit{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};

// Twice the signed area of the triangle spanned by a and b; the sign tells which way it winds.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

/// Covered area, and whether every triangle winds the same way (no folds).
struct Coverage {
    float area = 0;
    bool consistent = true;
};

Coverage Cover(const std::vector<MeshVertex>& mesh) {
    Coverage c;
    int sign = 0;
    // Three vertices in a row make a triangle. Writing the bound as i + 2 < size also keeps an
    // empty mesh from wrapping the unsigned size below zero.
    for (std::size_t i = 0; i + 2 < mesh.size(); i += 3) {
        const float a = Cross(mesh[i + 1].position - mesh[i].position,
                              mesh[i + 2].position - mesh[i].position) /
                        2;
        // Absolute areas add up even when triangles fold over each other, so a fold cannot cancel
        // itself out.
        c.area += std::fabs(a);
        // Slivers with almost no area have no reliable winding; they count as zero and leave the
        // remembered sign alone.
        const int s = a > 1e-7f ? 1 : a < -1e-7f ? -1 : 0;
        if (s != 0 && sign != 0 && s != sign) c.consistent = false;
        if (s != 0) sign = s;
    }
    return c;
}

ImageDraw Fill(FillMethod method, float amount, int origin) {
    ImageDraw d;
    d.fillMethod = method;
    d.fillAmount = amount;
    d.fillOrigin = origin;
    return d;
}

TEST(ImageMeshTest, FilledAreaMatchesTheFillOnTheUnitSquare) {
    // The sweep goes by angle, not area. Eighths of a turn cut a square into equal areas, so 0.125
    // covers 0.125, but a tenth covers only 0.125 x 0.7265, about 0.091.
    const float tan36 = std::tan(36.0f * std::numbers::pi_v<float> / 180.0f);
    struct Case {
        const char* what;
        ImageDraw image;
        float area;
    } cases[] = {
        {"whole", Fill(FillMethod::Horizontal, 1, 0), 1},
        {"horizontal 0.3", Fill(FillMethod::Horizontal, 0.3f, 0), 0.3f},
        {"horizontal 0.3 from the right", Fill(FillMethod::Horizontal, 0.3f, 1), 0.3f},
        {"vertical 0.7", Fill(FillMethod::Vertical, 0.7f, 0), 0.7f},
        {"radial one eighth", Fill(FillMethod::Radial360, 0.125f, 0), 0.125f},
        {"radial three eighths", Fill(FillMethod::Radial360, 0.375f, 3), 0.375f},
        {"radial seven eighths", Fill(FillMethod::Radial360, 0.875f, 1), 0.875f},
        // 36 degrees from straight up: a triangle of height 1/2 and base tan(36)/2.
        {"radial one tenth", Fill(FillMethod::Radial360, 0.1f, 0), 0.125f * tan36},
        {"nothing", Fill(FillMethod::Radial360, 0, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MeshVertex> mesh;
        ImageMesh::Build(kUnit, c.image, mesh);
        EXPECT_EQ(mesh.size() % 3, 0u);
        const Coverage cover = Cover(mesh);
        EXPECT_NEAR(cover.area, c.area, 1e-4);
        EXPECT_TRUE(cover.consistent);
    }
}

TEST(ImageMeshTest, TextureCoordinatesFollowThePositionsWithTheSpriteUpright) {
    const Corners turned{
        {{10, 0}, {10, 20}, {0, 20}, {0, 0}}};  // a quarter turn, 10 x 20 on screen
    struct Case {
        const char* what;
        ImageDraw image;
    } cases[] = {
        {"whole", Fill(FillMethod::Horizontal, 1, 0)},
        {"right part", Fill(FillMethod::Horizontal, 0.4f, 1)},
        {"top part", Fill(FillMethod::Vertical, 0.4f, 1)},
        {"radial", Fill(FillMethod::Radial360, 0.6f, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MeshVertex> mesh;
        ImageMesh::Build(turned, c.image, mesh);
        // An empty mesh would pass the loop below without checking anything.
        ASSERT_FALSE(mesh.empty());
        // Each position is rebuilt from its uv: (1,0) must land on turned[2], which is (0,20), and
        // (0,1) on turned[0], which is (10,0).
        for (const MeshVertex& v : mesh) {
            // uv (0,0) is the sprite's top-left, which sits at the top-left corner.
            const Vector2 expected =
                turned[3] + (turned[2] - turned[3]) * v.uv.x + (turned[0] - turned[3]) * v.uv.y;
            EXPECT_NEAR(v.position.x, expected.x, 1e-4);
            EXPECT_NEAR(v.position.y, expected.y, 1e-4);
        }
    }
    std::vector<MeshVertex> right;
    ImageMesh::Build(kUnit, Fill(FillMethod::Horizontal, 0.4f, 1), right);
    // Filling 0.4 from the right keeps the sprite's u from 0.6 to 1, so the picture is cut and not
    // squeezed.
    for (const MeshVertex& v : right) EXPECT_GE(v.uv.x, 0.6f - 1e-5f);
}

TEST(ImageMeshTest, PreservedAspectCentresTheSpriteInsideTheRect) {
    const Corners wide{{{0, 0}, {400, 0}, {400, 100}, {0, 100}}};
    struct Case {
        const char* what;
        Corners corners;
        Vector2 native;
        Corners expected;
    } cases[] = {
        {"square sprite in a wide rect",
         wide,
         {50, 50},
         {{{150, 0}, {250, 0}, {250, 100}, {150, 100}}}},
        {"wide sprite in a square",
         kUnit,
         {200, 100},
         {{{0, 0.25f}, {1, 0.25f}, {1, 0.75f}, {0, 0.75f}}}},
        {"unknown size keeps the rect", wide, {0, 0}, wide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The smaller of the two scales wins. For 50 x 50 in 400 x 100 that is 2, giving 100 x 100
        // with 150 left on either side; a size of zero has no aspect and leaves the corners as
        // they are.
        const Corners got = ImageMesh::FitAspect(c.corners, c.native);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-4);
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-4);
        }
    }
}

}  // namespace
