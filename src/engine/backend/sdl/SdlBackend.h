#pragma once
// The real host: an SDL2 window (portrait, resizable, high-DPI aware) with
// mouse-as-touch and real touch input, drawing of the loaded scenes,
// screenshots and sound. Headless, it uses SDL's offscreen video driver and
// the software renderer (so screenshots are real pixels) and opens no audio
// device. SDL is started when the backend is made and stopped when it goes;
// one backend lives at a time.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Backend.h"
#include "engine/backend/sdl/PointerTranslator.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

union SDL_Event;

namespace engine::sdl {

class CommandRenderer;
class SdlAudioOutput;
class SdlDisplay;
class SdlRumble;
class SpriteCache;
class TextRenderer;

struct SdlBackendOptions {
    /// No visible window and no sound card: the offscreen driver, silent audio.
    bool headless = false;
    /// Window size in window coordinates; the drawable may be larger on high-DPI displays.
    int width = 540;
    int height = 960;
    std::string title = "Tessivo";
    /// A font family or a font file (.ttf/.otf/.ttc path) used for every label instead of its own.
    std::string fontOverride;
    bool vsync = true;
    /// Open the sound device even when headless (SDL_AUDIODRIVER=disk records it to a file).
    bool audioWhenHeadless = false;
};

class SdlBackend final : public Backend {
public:
    explicit SdlBackend(SdlBackendOptions options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void PollEvents(HostEvents& out) override;
    void Render() override;
    bool Screenshot(const std::filesystem::path& file) override;
    AudioOutput& Audio() override;
    RumbleOutput& Rumble() override;
    /// Sleeps until the application's clock reaches `seconds` (real clock only).
    void WaitUntil(double seconds) override;

    /// Colour of the canvas area; the letterbox bars around it stay black.
    void SetClearColor(Color color) { clearColor_ = color; }
    Color ClearColor() const { return clearColor_; }
    /// Resizes the window (headless too); Screen follows at the next PollEvents.
    void SetWindowSize(int width, int height);
    /// True when running without a visible window (asked for, or no display was found).
    bool IsHeadless() const;

private:
    void HandleWindowEvent(const SDL_Event& event, HostEvents& out);
    void HandleInputEvent(const SDL_Event& event);
    void HandleKey(const SDL_Event& event);
    void SetPaused(bool paused, HostEvents& out);
    void SetFocused(bool focused, HostEvents& out);

    SdlBackendOptions options_;
    std::unique_ptr<SdlDisplay> display_;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<CommandRenderer> painter_;
    std::unique_ptr<SdlAudioOutput> audio_;
    std::unique_ptr<SdlRumble> rumble_;
    PointerTranslator pointer_;
    DrawList drawList_;
    Color clearColor_{0.12f, 0.13f, 0.2f, 1.0f};
    bool paused_ = false;
    bool focused_ = true;
};

}  // namespace engine::sdl
