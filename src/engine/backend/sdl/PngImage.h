#pragma once
// Pixels of a PNG file, for checking screenshots (tests, tools) without
// touching SDL types.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine::sdl {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

class PngImage {
public:
    /// Null when the file is missing or not an image (logged).
    static std::optional<PngImage> Load(const std::filesystem::path& file);

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// The pixel at column x, row y (row 0 at the top); clamped to the image.
    Rgba At(int x, int y) const;

private:
    PngImage(int width, int height, std::vector<Rgba> pixels)
        : width_(width), height_(height), pixels_(std::move(pixels)) {}

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

}  // namespace engine::sdl
