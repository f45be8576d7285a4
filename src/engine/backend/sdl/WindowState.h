#pragma once
// What the desktop window was when the program last ended: its place and size
// as a window (the size it had before it went fullscreen, when it was) and
// whether it was fullscreen. Kept as a small JSON file in the data folder, and
// turned into where the next window opens. Nothing here includes SDL, so the
// file's codec and the placing rule are tested and fuzzed on their own.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/sdl/WindowFit.h"

namespace engine::sdl {

/// A rectangle in the window system's coordinates (window units, y down).
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
    /// True when `inner` lies wholly inside this rectangle.
    bool Contains(const ScreenRect& inner) const;
};

struct ScreenPoint {
    int x = 0, y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

struct WindowState {
    ScreenRect window;
    bool fullscreen = false;
    bool operator==(const WindowState&) const = default;

    /// The state in `text`, or empty with the reason in `problem` when the text is not one
    /// this program writes: not a JSON object, a field missing or not an integer (a boolean
    /// for "fullscreen"), a side outside 1 to kMaxWindowSide, a corner beyond kMaxCoordinate.
    static std::optional<WindowState> Parse(std::string_view text, std::string& problem);
    std::string Format() const;

    /// The state stored in `file`; empty when there is none, and when it cannot be read
    /// (logged with the file's path: the window then opens as on a first run).
    static std::optional<WindowState> Load(const std::filesystem::path& file);
    /// Writes the state to `file` through a temporary file, so a crash mid-write leaves the
    /// last state whole; false (logged) when it cannot be written.
    bool Save(const std::filesystem::path& file) const;
};

/// Window sides no display shows; also the command line's limit.
constexpr int kMaxWindowSide = 8192;
/// Corners this far out are on no desktop, however many displays it spans.
constexpr int kMaxCoordinate = 65536;

/// Where and how the window opens.
struct WindowPlacement {
    WindowSize size;
    /// The window's top-left corner; empty: centred on the first display.
    std::optional<ScreenPoint> position;
    bool fullscreen = false;
};

/// Where the window opens. `requested` is the command line's size (`sizeGiven` when it
/// named one, which then wins over the remembered size and over fullscreen); `usable` is
/// each display's usable area, the first display first (empty when unknown). The
/// remembered size is kept where it fits the display it opens on, its place where the
/// whole window lies on one display; otherwise the window opens at the requested size,
/// shrunk to fit the first display unless given, and centred.
WindowPlacement PlaceWindow(WindowSize requested, bool sizeGiven,
                            const std::optional<WindowState>& remembered,
                            const std::vector<ScreenRect>& usable);

}  // namespace engine::sdl
