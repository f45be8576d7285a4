// The window state file lies in the data folder, where anything may have been
// written to it: any bytes give either no state or one whose window could be
// shown, and a state read back from its own text is the same state.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/backend/sdl/WindowState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::sdl::WindowState;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto state = WindowState::Parse(text, problem);
    if (!state) {
        if (problem.empty()) __builtin_trap();
        return 0;
    }
    const engine::sdl::ScreenRect& w = state->window;
    if (w.width < 1 || w.width > engine::sdl::kMaxWindowSide || w.height < 1 ||
        w.height > engine::sdl::kMaxWindowSide || w.x < -engine::sdl::kMaxCoordinate ||
        w.x > engine::sdl::kMaxCoordinate || w.y < -engine::sdl::kMaxCoordinate ||
        w.y > engine::sdl::kMaxCoordinate)
        __builtin_trap();
    if (WindowState::Parse(state->Format(), problem) != state) __builtin_trap();
    return 0;
}
