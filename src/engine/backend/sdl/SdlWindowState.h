#pragma once
// The desktop window's life between runs and its fullscreen switch: decides
// where the window opens from the state the last run left (WindowState), puts
// it back there once the window manager has framed it, toggles desktop
// fullscreen on F11 and Alt+Enter, and writes the state when the program ends.
// It neither makes nor owns the window (SdlDisplay does).

#include <filesystem>
#include <optional>

#include "engine/backend/sdl/WindowState.h"

struct SDL_Window;
union SDL_Event;

namespace engine::sdl {

class SdlWindowState {
public:
    /// `file` is where the state is kept; empty: nothing is read or written.
    explicit SdlWindowState(std::filesystem::path file);

    /// Where the window opens; SDL's video must be running, the window not made yet.
    WindowPlacement Place(WindowSize requested, bool sizeGiven);
    /// The window made from the last placement; called once, before any event.
    void Attach(SDL_Window* window);
    /// Reads one event before the backend does: true when it was a window shortcut
    /// (F11, Alt+Enter, or the release of either), which the game must not see.
    bool Handle(const SDL_Event& event);
    /// Switches between desktop fullscreen and the window it came from.
    void ToggleFullscreen();
    /// Writes the window's state; called once, while the window still exists.
    void Save();

private:
    bool IsShortcut(const SDL_Event& event) const;
    /// Notes the window's place and size while it is a plain window.
    void Snapshot();
    /// Moves the window to its remembered place once the window manager's frame
    /// is known (a window made at a place opens that frame's size off it).
    void SettlePosition();

    std::filesystem::path file_;
    std::optional<WindowState> remembered_;
    SDL_Window* window_ = nullptr;
    /// The window's last place and size as a plain window.
    ScreenRect windowed_;
    std::optional<ScreenPoint> settleAt_;
    int settleTries_ = 0;
    /// The key whose press was a shortcut: its release is swallowed too.
    int swallowedKey_ = 0;
};

}  // namespace engine::sdl
