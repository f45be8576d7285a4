#pragma once
// The window's icon, drawn from the program's own SVG artwork: the window
// system shows it in the title bar and the task switcher.

#include <filesystem>

struct SDL_Window;

namespace engine::sdl {

/// Side in pixels of the icon handed to the window system, which scales it down
/// for a title bar and shows it whole in a task switcher.
constexpr int kWindowIconSide = 128;

/// Gives `window` the picture in `svg` as its icon; logged and skipped when the file
/// cannot be read or drawn.
void SetWindowIcon(SDL_Window* window, const std::filesystem::path& svg);

}  // namespace engine::sdl
