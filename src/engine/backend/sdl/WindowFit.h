#pragma once
// The default window size on a desktop: the requested portrait size, shrunk
// with its proportions kept until it fits the display's usable area (what
// the task bar and menu bar leave) with room for the title bar.

namespace engine::sdl {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

/// `usable` is the display's usable area in window coordinates; a size that
/// already fits is returned unchanged, an unknown area (zero) changes nothing.
WindowSize FitWindowToUsableArea(WindowSize requested, WindowSize usable);

/// Height kept free above the window for its title bar.
constexpr int kTitleBarAllowance = 48;

}  // namespace engine::sdl
