/*
 * Carries the window's plain, non-fullscreen rectangle from one run to the next and switches
 * desktop fullscreen. The calls come in order: Place before the window is made, Attach once it
 * exists, Handle for each event, and Save before it is destroyed. windowed_ is the rectangle that
 * gets saved; Place fills it and Snapshot refreshes it. settleAt_ is a place the window still has
 * to be moved to, and is cleared once it has got there or the move was made.
 */
#include "engine/backend/sdl/SdlWindowState.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine::sdl {
namespace {

/// Window events that may come before the window manager has told its frame.
constexpr int kMostSettleTries = 8;

// One rectangle per display that reports its usable bounds; displays that fail are left out, so
// the list can be shorter than the number of displays, or empty.
std::vector<ScreenRect> UsableAreas() {
    std::vector<ScreenRect> areas;
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) areas.push_back({r.x, r.y, r.w, r.h});
    }
    if (areas.empty()) Log::Warningf("[SDL] no usable display area known: {}", SDL_GetError());
    return areas;
}

/// Where SDL puts a centred window of `size` on the first display.
ScreenPoint Centred(WindowSize size) {
    // For a 540x960 window on a 1920x1080 display at 0,0 this gives x = (1920 - 540) / 2 = 690 and
    // y = (1080 - 960) / 2 = 60.
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) != 0) return {};
    return {bounds.x + (bounds.w - size.width) / 2, bounds.y + (bounds.h - size.height) / 2};
}

bool IsFullscreen(SDL_Window* window) {
    // SDL's desktop fullscreen flag includes this bit, so the test holds for both kinds of
    // fullscreen.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

}  // namespace

SdlWindowState::SdlWindowState(std::filesystem::path file) : file_(std::move(file)) {
    if (!file_.empty()) remembered_ = WindowState::Load(file_);
}

WindowPlacement SdlWindowState::Place(WindowSize requested, bool sizeGiven) {
    const WindowPlacement placement = PlaceWindow(requested, sizeGiven, remembered_, UsableAreas());
    if (!remembered_ && !(placement.size == requested))
        Log::Infof("[SDL] window {}x{} to fit the display", placement.size.width,
                   placement.size.height);
    if (remembered_)
        Log::Infof("[SDL] the last window was {}x{} at {},{}{}; opening {}x{} {}{}",
                   remembered_->window.width, remembered_->window.height, remembered_->window.x,
                   remembered_->window.y, remembered_->fullscreen ? ", fullscreen" : "",
                   placement.size.width, placement.size.height,
                   placement.position ? "there" : "centred",
                   placement.fullscreen ? ", fullscreen" : "");
    // Empty when the window is to be centred: there is then no remembered place to settle at.
    settleAt_ = placement.position;
    const ScreenPoint at = placement.position.value_or(Centred(placement.size));
    // Filled in before the window exists, so that a window which opens fullscreen, and is closed
    // without leaving it, still has a plain rectangle to save.
    windowed_ = {at.x, at.y, placement.size.width, placement.size.height};
    return placement;
}

// With a null window, Handle, ToggleFullscreen and Save do nothing from then on.
void SdlWindowState::Attach(SDL_Window* window) {
    window_ = window;
    if (!window_) return;
    if (IsFullscreen(window_)) {
        // SDL goes back to the size and place the window was made with.
        settleAt_.reset();
        return;
    }
    Snapshot();
}

bool SdlWindowState::IsShortcut(const SDL_Event& e) const {
    const SDL_Scancode key = e.key.keysym.scancode;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    return key == SDL_SCANCODE_F11 ||
           (alt && (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER));
}

bool SdlWindowState::Handle(const SDL_Event& e) {
    if (!window_) return false;
    switch (e.type) {
        case SDL_KEYDOWN:
            if (!IsShortcut(e)) return false;
            // The release is matched by scancode alone, so letting go of Alt before Enter still
            // swallows Enter's release.
            swallowedKey_ = e.key.keysym.scancode;
            // Repeats of a held key are swallowed without toggling, or the window would flip for
            // as long as F11 is down.
            if (!e.key.repeat) ToggleFullscreen();
            return true;
        case SDL_KEYUP:
            if (e.key.keysym.scancode != swallowedKey_) return false;
            swallowedKey_ = 0;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MOVED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                // A pending move is made before the window's place is noted.
                SettlePosition();
                Snapshot();
            }
            // These events are just looked at here; the backend must still see them.
            return false;
        default:
            return false;
    }
}

// Moves the window at most once per target, so later moves by the user are left alone. While the
// frame is unknown the first seven calls return and wait; the eighth moves the window anyway, for
// window systems that do not report a frame. The border sizes themselves are not used.
void SdlWindowState::SettlePosition() {
    if (!settleAt_) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    if (x == settleAt_->x && y == settleAt_->y) {
        settleAt_.reset();
        return;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    const bool frameKnown = SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0;
    if (!frameKnown && ++settleTries_ < kMostSettleTries) return;
    SDL_SetWindowPosition(window_, settleAt_->x, settleAt_->y);
    settleAt_.reset();
}

void SdlWindowState::Snapshot() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    // A fullscreen, minimised or maximised window leaves windowed_ alone, so it keeps the last
    // plain place and size.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    ScreenRect now;
    SDL_GetWindowPosition(window_, &now.x, &now.y);
    SDL_GetWindowSize(window_, &now.width, &now.height);
    if (now == windowed_) return;
    windowed_ = now;
    Log::Debugf("[SDL] window {}x{} at {},{}", now.width, now.height, now.x, now.y);
}

void SdlWindowState::ToggleFullscreen() {
    if (!window_) return;
    const bool full = IsFullscreen(window_);
    // Has to come before the switch: afterwards the window is fullscreen and Snapshot would note
    // nothing.
    if (!full) Snapshot();
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Warningf("[SDL] cannot switch fullscreen {}: {}", full ? "off" : "on", SDL_GetError());
        return;
    }
    Log::Infof("[SDL] fullscreen {}", full ? "off" : "on");
    // A window that opened fullscreen was framed there: the window manager puts the
    // frame, not the window, where the window was asked to be.
    if (full) {
        settleAt_ = ScreenPoint{windowed_.x, windowed_.y};
        settleTries_ = 0;
    }
}

void SdlWindowState::Save() {
    if (!window_ || file_.empty()) return;
    // The window system's latest word on the window's place and size.
    SDL_PumpEvents();
    Snapshot();
    WindowState state{windowed_, IsFullscreen(window_)};
    // An empty rectangle is not written, so the file keeps its earlier state.
    if (state.window.width <= 0 || state.window.height <= 0) return;
    if (state.Save(file_))
        Log::Debugf("[SDL] window state {}x{} at {},{}{} written to {}", state.window.width,
                    state.window.height, state.window.x, state.window.y,
                    state.fullscreen ? ", fullscreen" : "", file_.string());
}

}  // namespace engine::sdl
