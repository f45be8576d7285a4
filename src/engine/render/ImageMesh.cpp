/*
 * Builds the mesh in a unit square and maps each point onto the real corners only when a vertex is
 * written. Build clamps the fill amount, shrinks the corners through FitAspect if asked, then
 * emits a full box, a bar or a fan. Position and texture coordinate come from the same unit-square
 * point, so a partial fill crops the picture instead of squeezing it.
 */
#include "engine/render/ImageMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// Maps (s, t) of the unit square (t up) onto the parallelogram of the corners.
struct Frame {
    Vector2 origin, across, up;

    // The third corner is never read. It is taken to lie at c[1] + c[3] - c[0], so the corners
    // must form a parallelogram.
    explicit Frame(const std::array<Vector2, 4>& c)
        : origin(c[0]), across(c[1] - c[0]), up(c[3] - c[0]) {}
    MeshVertex At(Vector2 st) const {
        // t runs upwards but the texture's v runs down from the top, so (0, 0), the bottom-left
        // corner, gets uv (0, 1).
        return {origin + across * st.x + up * st.y, {st.x, 1.0f - st.y}};
    }
};

void AddTriangle(const Frame& f, Vector2 a, Vector2 b, Vector2 c, std::vector<MeshVertex>& out) {
    out.push_back(f.At(a));
    out.push_back(f.At(b));
    out.push_back(f.At(c));
}

void AddBox(const Frame& f, Vector2 min, Vector2 max, std::vector<MeshVertex>& out) {
    AddTriangle(f, min, {max.x, min.y}, max, out);
    AddTriangle(f, min, max, {min.x, max.y}, out);
}

/// Where a ray from the centre, `degrees` clockwise from straight up, leaves the unit square.
Vector2 EdgePoint(float degrees) {
    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    const Vector2 dir{std::sin(rad), std::cos(rad)};
    // Stretches the direction until its larger component is 0.5. At 45 degrees dir is about
    // (0.707, 0.707), reach is 0.707 and the result is the corner (1, 1). The larger component is
    // at least 0.707, so the division is never by zero.
    const float reach = 0.5f / std::max(std::fabs(dir.x), std::fabs(dir.y));
    return Vector2{0.5f, 0.5f} + dir * reach;
}

/// A fan from the centre sweeping clockwise; origin 0 starts at the top, each
/// further origin a quarter turn on (right, bottom, left).
void AddRadial(const Frame& f, float amount, int origin, std::vector<MeshVertex>& out) {
    const Vector2 centre{0.5f, 0.5f};
    // The double remainder also brings negative origins into 0..3: -1 becomes 3, a start of 270
    // degrees.
    const float start = 90.0f * static_cast<float>(((origin % 4) + 4) % 4);
    const float end = start + 360.0f * amount;
    Vector2 previous = EdgePoint(start);
    // Corners of the square sit at 45 degrees past each quarter.
    for (float corner = 45.0f; corner < end + 360.0f; corner += 90.0f) {
        // Each corner inside the sweep needs its own vertex, or the fan's edge would cut straight
        // across it. With start 90 and end 270, 45 is skipped, 135 and 225 each add a triangle,
        // 315 stops the loop, and the last triangle closes at 270.
        if (corner <= start) continue;
        if (corner >= end) break;
        const Vector2 next = EdgePoint(corner);
        AddTriangle(f, centre, previous, next, out);
        previous = next;
    }
    AddTriangle(f, centre, previous, EdgePoint(end), out);
}

}  // namespace

std::array<Vector2, 4> ImageMesh::FitAspect(const std::array<Vector2, 4>& c, Vector2 nativeSize) {
    const float width = Vector2::Distance(c[0], c[1]);
    const float height = Vector2::Distance(c[0], c[3]);
    // Without a positive size on both sides there is no ratio to divide by, so the corners come
    // back unchanged.
    if (nativeSize.x <= 0 || nativeSize.y <= 0 || width <= 0 || height <= 0) return c;
    const float sprite = nativeSize.x / nativeSize.y;
    const float rect = width / height;
    Vector2 keep{1, 1};
    // The axis with room to spare shrinks. A 200x100 sprite in a square rectangle has ratios 2 and
    // 1, so keep.y is 0.5 and t runs from 0.25 to 0.75.
    if (sprite > rect)
        keep.y = rect / sprite;
    else
        keep.x = sprite / rect;
    const Frame f(c);
    const Vector2 min{(1 - keep.x) / 2, (1 - keep.y) / 2};
    const Vector2 max{1 - min.x, 1 - min.y};
    return {f.At(min).position, f.At({max.x, min.y}).position, f.At(max).position,
            f.At({min.x, max.y}).position};
}

void ImageMesh::Build(const std::array<Vector2, 4>& corners, const ImageDraw& image,
                      std::vector<MeshVertex>& out) {
    const float amount = Mathf::Clamp01(image.fillAmount);
    if (amount <= 0) return;
    const Frame f(image.preserveAspect ? FitAspect(corners, image.nativeSize) : corners);
    // A full image skips the fill method: two triangles do, whatever the origin.
    if (amount >= 1) return AddBox(f, {0, 0}, {1, 1}, out);
    // For bars only origin 1 starts at the right or top; other values start at the left or bottom.
    const bool fromFar = image.fillOrigin == 1;
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            return fromFar ? AddBox(f, {1 - amount, 0}, {1, 1}, out)
                           : AddBox(f, {0, 0}, {amount, 1}, out);
        case FillMethod::Vertical:
            return fromFar ? AddBox(f, {0, 1 - amount}, {1, 1}, out)
                           : AddBox(f, {0, 0}, {1, amount}, out);
        case FillMethod::Radial360:
            return AddRadial(f, amount, image.fillOrigin, out);
    }
}

}  // namespace engine
