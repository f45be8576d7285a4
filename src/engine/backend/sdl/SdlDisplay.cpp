#include "engine/backend/sdl/SdlDisplay.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include <SDL_image.h>

#include "engine/backend/sdl/WindowIcon.h"
#include "engine/core/Log.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"

namespace engine::sdl {
namespace {

// Clamping comes first because a value above 1 would wrap in the cast to eight bits. Rounding is
// to the nearest step: 0.5 gives 127.5, which becomes 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

/// Headless runs never reach for a display, whatever the environment says, and
/// draw into plain memory: without this SDL would back the offscreen window
/// with a GPU (EGL) renderer, loading graphics drivers a test machine may lack.
void UseOffscreenDriver() {
    // Override priority beats the SDL_VIDEODRIVER environment variable. SDL picks its driver while
    // video starts, so both hints must be set before SDL_InitSubSystem.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
}

/// SDL names the window's class (X11) and application id (Wayland) from these
/// variables, else from the executable's file name; a value the user set wins.
void NameWindowClass(const std::string& desktopId) {
    setenv("SDL_VIDEO_X11_WMCLASS", desktopId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", desktopId.c_str(), 0);
}

}  // namespace

SdlDisplay::SdlDisplay(const DisplayOptions& options)
    : headless_(options.headless),
      windowState_(options.headless ? std::filesystem::path() : options.windowStateFile) {
    if (!options.desktopId.empty()) NameWindowClass(options.desktopId);
    if (!InitVideo()) return;
    if (!CreateWindowAndRenderer(options)) {
        renderer_.reset();
        window_.reset();
        return;
    }
    UpdateScreen();
}

SdlDisplay::~SdlDisplay() {
    windowState_.Save();
    target_.reset();
    renderer_.reset();
    window_.reset();
    if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last subsystem out also drops SDL's hints, so a later display starts clean.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool SdlDisplay::InitVideo() {
    if (headless_) UseOffscreenDriver();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return videoReady_ = true;
    if (!headless_) {
        Log::Warningf("[SDL] no display ({}); running without a visible window", SDL_GetError());
        // From here on the display behaves as if headless had been asked for: hidden window,
        // software renderer, no copying to the window.
        headless_ = true;
        UseOffscreenDriver();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return videoReady_ = true;
    }
    Log::Errorf("[SDL] cannot start video: {}", SDL_GetError());
    return false;
}

WindowPlacement SdlDisplay::InitialPlacement(const DisplayOptions& options) {
    const WindowSize requested{options.width, options.height};
    if (headless_) return {requested, std::nullopt, false};
    return windowState_.Place(requested, !options.fitToDisplay);
}

bool SdlDisplay::CreateWindowAndRenderer(const DisplayOptions& options) {
    const Uint32 visibility = headless_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    const WindowPlacement place = InitialPlacement(options);
    const Uint32 fullscreen = place.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | visibility | fullscreen;
    const int x = place.position ? place.position->x : SDL_WINDOWPOS_CENTERED;
    const int y = place.position ? place.position->y : SDL_WINDOWPOS_CENTERED;
    window_.reset(SDL_CreateWindow(options.title.c_str(), x, y, std::max(1, place.size.width),
                                   std::max(1, place.size.height), flags));
    if (!window_) {
        Log::Errorf("[SDL] cannot create the window: {}", SDL_GetError());
        return false;
    }
    if (!headless_) {
        windowState_.Attach(window_.get());
        if (!options.iconFile.empty()) SetWindowIcon(window_.get(), options.iconFile);
    }
    // Queue draw calls and send them to the GPU together at the frame's end.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (!headless_) {
        // Drawing in software (asked for, or for want of a GPU renderer), the
        // window's own surface (shared memory on X11) is enough to show it: by
        // default SDL would probe for OpenGL and put a GL texture under the
        // surface, loading a GPU driver (without a GPU, a software rasteriser
        // with a compiler, over 60 MB resident) for nothing. GPU renderers do
        // not use that surface. A value the user set wins.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        const Uint32 accelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync;
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, accelerated));
        if (!renderer_)
            Log::Warningf("[SDL] no accelerated renderer ({}); drawing in software",
                          SDL_GetError());
    }
    if (!renderer_) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                           SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
    }
    if (!renderer_) {
        Log::Errorf("[SDL] cannot create a renderer: {}", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    Log::Infof("[SDL] {} window {}x{}, renderer {}", headless_ ? "headless" : "visible",
               place.size.width, place.size.height, info.name ? info.name : "?");
    return true;
}

void SdlDisplay::UpdateScreen() {
    if (!IsOpen()) return;
    int drawW = 0, drawH = 0, winW = 0, winH = 0;
    // With a texture as target, SDL reports that texture's size as the output size, so the window
    // must be the target before asking.
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    SDL_GetRendererOutputSize(renderer_.get(), &drawW, &drawH);
    SDL_GetWindowSize(window_.get(), &winW, &winH);
    if (drawW <= 0 || drawH <= 0) return;  // minimised: keep the last real size
    Screen::SetSize(drawW, drawH);
    // A 1080 pixel wide drawable in a 540 wide window gives a density of 2; a display reporting 96
    // dpi then counts as 192. When no DPI is known, Screen::dpi keeps its earlier value.
    Screen::pixelDensity = winW > 0 ? static_cast<float>(drawW) / static_cast<float>(winW) : 1.0f;
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
        Screen::dpi = ddpi * Screen::pixelDensity;
    }
}

void SdlDisplay::SetWindowSize(int width, int height) {
    if (window_) SDL_SetWindowSize(window_.get(), std::max(1, width), std::max(1, height));
}

bool SdlDisplay::EnsureTarget() {
    if (target_ && targetWidth_ == Screen::width && targetHeight_ == Screen::height) return true;
    target_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_TARGET, Screen::width, Screen::height));
    // A new texture's contents are undefined, so Present and Screenshot refuse it until EndFrame
    // has run.
    hasFrame_ = false;
    if (!target_) {
        Log::Errorf("[SDL] cannot create a {}x{} frame: {}", Screen::width, Screen::height,
                    SDL_GetError());
        return false;
    }
    // Copying to the window then replaces its pixels, whatever alpha drawing left in the frame.
    SDL_SetTextureBlendMode(target_.get(), SDL_BLENDMODE_NONE);
    targetWidth_ = Screen::width;
    targetHeight_ = Screen::height;
    return true;
}

SDL_Rect SdlDisplay::CanvasRect() const {
    const Vector2 offset = Camera::CanvasOffset();
    const Vector2 size = Camera::referenceResolution * Camera::CanvasScale();
    const int x = static_cast<int>(std::lround(offset.x)),
              y = static_cast<int>(std::lround(offset.y));
    return {x, y, static_cast<int>(std::lround(offset.x + size.x)) - x,
            static_cast<int>(std::lround(offset.y + size.y)) - y};
}

SDL_Rect SdlDisplay::FrameRect() const {
    return {0, 0, Screen::width, Screen::height};
}

SDL_Rect SdlDisplay::FramePart(const SDL_Rect& area) const {
    const SDL_Rect frame = FrameRect();
    SDL_Rect clip{0, 0, 0, 0};
    if (!SDL_IntersectRect(&area, &frame, &clip)) clip = {0, 0, 0, 0};
    return clip;
}

void SdlDisplay::FillBackdrop(Color canvasColor, const SDL_Rect& area) {
    SDL_Renderer* r = renderer_.get();
    const SDL_Rect canvas = CanvasRect();
    SDL_Rect inside{0, 0, 0, 0};
    const bool meets = SDL_IntersectRect(&area, &canvas, &inside);
    // The bars around the canvas are black unless something is drawn over them.
    if (!meets || !SDL_RectEquals(&inside, &area)) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderFillRect(r, &area);
    }
    if (!meets) return;
    // The canvas colour is shown over black, so a translucent one darkens.
    const float a = Mathf::Clamp01(canvasColor.a);
    SDL_SetRenderDrawColor(r, Byte(canvasColor.r * a), Byte(canvasColor.g * a),
                           Byte(canvasColor.b * a), 255);
    SDL_RenderFillRect(r, &inside);
}

void SdlDisplay::ClipTo(const SDL_Rect& area, bool overScreen) {
    SDL_Rect clip = FramePart(area);
    if (!overScreen) {
        const SDL_Rect canvas = CanvasRect();
        if (!SDL_IntersectRect(&clip, &canvas, &clip)) clip = {0, 0, 0, 0};
    }
    SDL_Rect current{};
    SDL_RenderGetClipRect(renderer_.get(), &current);
    if (!SDL_RectEquals(&current, &clip)) SDL_RenderSetClipRect(renderer_.get(), &clip);
}

bool SdlDisplay::BeginFrame(Color canvasColor, bool fill) {
    if (!IsOpen() || !EnsureTarget()) return false;
    SDL_Renderer* r = renderer_.get();
    SDL_SetRenderTarget(r, target_.get());
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    const SDL_Rect frame = FrameRect();
    if (fill) FillBackdrop(canvasColor, frame);
    SDL_RenderSetClipRect(r, &frame);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return true;
}

bool SdlDisplay::BeginPartialFrame(Color canvasColor, const SDL_Rect& area, bool fill) {
    if (!IsOpen() || !hasFrame_ || !EnsureTarget()) return false;
    const SDL_Rect clip = FramePart(area);
    SDL_Renderer* r = renderer_.get();
    SDL_SetRenderTarget(r, target_.get());
    SDL_RenderSetClipRect(r, &clip);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    if (fill) FillBackdrop(canvasColor, clip);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return true;
}

void SdlDisplay::EndFrame() {
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    // Must be set before Present, which does nothing without a complete frame.
    hasFrame_ = true;
    Present();
}

// Can be called again without new drawing, since the picture comes from the kept texture.
void SdlDisplay::Present() {
    if (!IsOpen() || !hasFrame_) return;
    SDL_Renderer* r = renderer_.get();
    SDL_SetRenderTarget(r, nullptr);
    // Nothing shows the window headless: the frame stays in its target for screenshots.
    if (headless_) return;
    // Null rectangles stretch the whole frame over the whole window, even if their sizes differ
    // for a moment after a resize.
    SDL_RenderCopy(r, target_.get(), nullptr, nullptr);
    SDL_RenderPresent(r);
}

bool SdlDisplay::Screenshot(const std::filesystem::path& file) const {
    if (!hasFrame_) {
        Log::Errorf("[SDL] no frame to write to {}", file.string());
        return false;
    }
    SurfacePtr pixels(
        SDL_CreateRGBSurfaceWithFormat(0, targetWidth_, targetHeight_, 32, SDL_PIXELFORMAT_RGBA32));
    if (!pixels) {
        Log::Errorf("[SDL] cannot hold a {}x{} screenshot: {}", targetWidth_, targetHeight_,
                    SDL_GetError());
        return false;
    }
    // SDL reads pixels from the current target, so the frame texture has to be selected first. The
    // window is put back before the result is checked, so a failed read leaves no stale target.
    SDL_SetRenderTarget(renderer_.get(), target_.get());
    const int read = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                          pixels->pixels, pixels->pitch);
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    if (read != 0) {
        Log::Errorf("[SDL] cannot read the frame for {}: {}", file.string(), SDL_GetError());
        return false;
    }
    // An error making the folders is not reported here; it surfaces when the PNG cannot be
    // written. A bare file name has no parent and skips this step.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (IMG_SavePNG(pixels.get(), file.c_str()) != 0) {
        Log::Errorf("[SDL] cannot write screenshot {}: {}", file.string(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine::sdl
