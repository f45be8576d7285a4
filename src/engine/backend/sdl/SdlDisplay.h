#pragma once
// The window and its renderer, and the frame they show. Every frame is drawn
// into an off-screen target of the drawable size first, so the last frame
// can be read back for screenshots on any renderer, and then shown. Keeps
// engine::Screen in step with the drawable size. Owns SDL's video subsystem
// for as long as it lives.

#include <filesystem>
#include <string>

#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/SdlWindowState.h"
#include "engine/backend/sdl/WindowFit.h"
#include "engine/core/Math.h"

namespace engine::sdl {

struct DisplayOptions {
    bool headless = false;
    int width = 540;
    int height = 960;
    std::string title;
    bool vsync = true;
    /// Shrink the window to the display's usable area when it is larger.
    bool fitToDisplay = false;
    /// Where a visible window's place, size and fullscreen switch are kept between runs;
    /// empty: not kept.
    std::filesystem::path windowStateFile;
    /// An SVG drawn as the window's icon; empty: none.
    std::filesystem::path iconFile;
    /// The name the desktop knows the program by (its .desktop file's name without
    /// ".desktop"), given to the window system as the window's class; empty: SDL's default.
    std::string desktopId;
};

class SdlDisplay {
public:
    explicit SdlDisplay(const DisplayOptions& options);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    /// False when no window could be made at all; nothing is drawn then.
    bool IsOpen() const { return renderer_ != nullptr; }
    bool IsHeadless() const { return headless_; }
    SDL_Renderer* Renderer() const { return renderer_.get(); }
    /// The window's remembered state and fullscreen switch.
    SdlWindowState& WindowState() { return windowState_; }

    /// Reads the drawable and window sizes into Screen (size, density, safe area).
    void UpdateScreen();
    void SetWindowSize(int width, int height);

    /// Starts a frame: black everywhere, `canvasColor` over the letterboxed
    /// canvas (unless `fill` is false: what is drawn first covers the whole
    /// frame), and drawing clipped to the frame; ClipTo narrows it per command.
    bool BeginFrame(Color canvasColor, bool fill = true);
    /// Starts a frame that redraws only `area` of the last one: the area is
    /// filled as BeginFrame fills it (unless `fill` is false) and drawing is
    /// clipped to it. False when there is no last frame to draw into.
    bool BeginPartialFrame(Color canvasColor, const SDL_Rect& area, bool fill = true);
    /// The pixels of the letterboxed canvas, of the whole frame, and of `area` within the frame.
    SDL_Rect CanvasRect() const;
    SDL_Rect FrameRect() const;
    SDL_Rect FramePart(const SDL_Rect& area) const;
    /// Clips what is drawn next to `area`, and to the canvas unless `overScreen`.
    void ClipTo(const SDL_Rect& area, bool overScreen);
    /// Shows the frame in the window.
    void EndFrame();
    /// Shows the last frame again (the window was uncovered); nothing when there is none.
    void Present();
    /// True while the last frame drawn is still held (so it can be shown or read again).
    bool HasFrame() const { return hasFrame_; }
    /// The frame's target was lost (renderer reset): no frame to read until the next.
    void ForgetFrame() { hasFrame_ = false; }
    /// Writes the last frame as PNG; false (logged) when there is none or writing fails.
    bool Screenshot(const std::filesystem::path& file) const;

private:
    bool InitVideo();
    bool CreateWindowAndRenderer(const DisplayOptions& options);
    WindowPlacement InitialPlacement(const DisplayOptions& options);
    bool EnsureTarget();
    /// Black over `area`, then `canvasColor` where it meets the canvas.
    void FillBackdrop(Color canvasColor, const SDL_Rect& area);

    bool headless_;
    bool videoReady_ = false;
    SdlWindowState windowState_;
    WindowPtr window_;
    RendererPtr renderer_;
    TexturePtr target_;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    bool hasFrame_ = false;
};

}  // namespace engine::sdl
