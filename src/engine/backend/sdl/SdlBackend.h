#pragma once
// The real host: an SDL2 window (portrait, resizable, high-DPI aware) with
// mouse-as-touch and real touch input, drawing of the loaded scenes,
// screenshots and sound. Headless, it uses SDL's offscreen video driver and
// the software renderer (so screenshots are real pixels) and opens no audio
// device. SDL is started when the backend is made and stopped when it goes;
// one backend lives at a time.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Backend.h"
#include "engine/backend/sdl/DrawPathCounts.h"
#include "engine/backend/sdl/PointerTranslator.h"
#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/render/DrawList.h"

union SDL_Event;
struct SDL_Rect;

namespace engine::sdl {

class CommandRenderer;
class SdlAudioOutput;
class SdlDisplay;
class SdlGameControllers;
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
    /// Shrink the window to the display's usable area when it is larger (a visible window only).
    bool fitToDisplay = false;
    /// Open the sound device even when headless (SDL_AUDIODRIVER=disk records it to a file).
    bool audioWhenHeadless = false;
    /// The desktop window's icon, remembered state and class (see DisplayOptions).
    std::filesystem::path windowStateFile;
    std::filesystem::path iconFile;
    std::string desktopId;
};

/// Screen pixels: left, top, width, height.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class SdlBackend final : public Backend {
public:
    explicit SdlBackend(SdlBackendOptions options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void PollEvents(HostEvents& out) override;
    bool Render() override;
    bool Screenshot(const std::filesystem::path& file) override;
    AudioOutput& Audio() override;
    RumbleOutput& Rumble() override;
    bool ShapesComplexScripts() const override;
    /// Sleeps until the application's clock reaches `seconds` (real clock only);
    /// after a frame that drew nothing, input wakes it early.
    void WaitUntil(double seconds) override;

    /// Colour of the canvas area; the letterbox bars around it stay black.
    void SetClearColor(Color color) { clearColor_ = color; }
    Color ClearColor() const { return clearColor_; }
    /// Resizes the window (headless too); Screen follows at the next PollEvents.
    void SetWindowSize(int width, int height);
    /// True when running without a visible window (asked for, or no display was found).
    bool IsHeadless() const;
    /// Queues the event a window system sends when the window loses or regains the focus,
    /// or a phone's host when it sends the program to the background and back: the next
    /// PollEvents handles it as a real one. False when SDL refused it.
    bool QueueFocusChange(bool focused);
    bool QueueBackgroundChange(bool background);
    /// Queues `count` presses of a key as the keyboard's events, handled at the next PollEvents.
    bool QueueKeyPresses(Key key, int count);
    /// Presses a button `count` times on a virtual game controller that SDL plugs in at the
    /// first call; its events arrive through PollEvents, two polls a press.
    bool QueueButtonPresses(PadButton button, int count);
    /// Whether the last frame drawn redrew only where it changed.
    bool LastFramePartial() const { return lastFramePartial_; }
    /// Draws the whole of the next frame, changed or not.
    void RedrawAll() { shown_.clear(); }
    /// Labels rendered since the backend started.
    std::uint64_t TextsRendered() const;
    /// Sprite rasters made since the backend started.
    std::uint64_t SpritesRasterised() const;
    /// Sprite rasters made ahead by the worker thread and taken into the cache.
    std::uint64_t SpritesPrefetched() const;
    /// Finishes every raster asked of the worker and takes them in (tests).
    void FinishPrefetches();
    /// Turned shapes filled as triangles since the backend started (software renderer).
    std::uint64_t TurnedFilled() const;
    /// SDL textures made for sprites and labels since the program started.
    static std::uint64_t TexturesMade();
    /// The paths the commands of the last drawn frame took.
    const DrawPathCounts& LastFramePaths() const;
    /// The labels of the last frame drawn whose text does not fit their rectangle:
    /// the path of each node from its root, a colon, and the text.
    std::vector<std::string> OverflowingTexts();
    /// A label of the last frame drawn and the screen pixels its text covers.
    struct LabelBox {
        const Node* node;
        PixelRect text;
    };
    std::vector<LabelBox> LabelBoxes() const;

private:
    bool DrawFrame();
    void HandleWindowEvent(const SDL_Event& event, HostEvents& out);
    void HandleInputEvent(const SDL_Event& event);
    void HandleKey(const SDL_Event& event);
    void SetPaused(bool paused, HostEvents& out);
    void SetFocused(bool focused, HostEvents& out);
    std::uint64_t Setting() const;
    /// Fills `areas` with disjoint rectangles covering where this frame differs
    /// from the last one drawn; false when the whole frame must be drawn.
    bool ChangedAreas(std::uint64_t setting, std::vector<SDL_Rect>& areas) const;
    /// Marks the commands of this frame and of the last one that both draw, in
    /// the same order: a pixel that no unmarked command touches is unchanged, so
    /// a command added or removed redraws only where it was.
    void MatchCommands(std::vector<bool>& keptNow, std::vector<bool>& keptBefore) const;
    /// True when the first command drawn in `area` paints all of it opaquely, so
    /// the canvas colour need not be filled there first.
    bool FirstPaintsOver(const SDL_Rect& area);
    /// Matches the `a` and `b` commands after the first `head` of this frame and
    /// the last in order, each where the lists meet again within a few commands:
    /// a common run (not always the longest) at a cost that grows with the list.
    void MatchNearby(std::size_t head, std::size_t a, std::size_t b, std::vector<bool>& keptNow,
                     std::vector<bool>& keptBefore) const;
    /// Draws the frame's commands, only those touching `area` when given.
    void DrawCommands(const SDL_Rect* area);
    /// Makes ahead a little of what the screens not open yet will draw: each
    /// frame takes in a few rasters the worker finished, and walks one closed
    /// screen (an inactive child of a root canvas), asking the worker for its
    /// sprites and rendering a couple of its labels. Once a round over every
    /// screen finds nothing to make, screens are walked only now and then.
    void PrepareAhead();

    SdlBackendOptions options_;
    std::unique_ptr<SdlDisplay> display_;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<CommandRenderer> painter_;
    std::unique_ptr<SdlAudioOutput> audio_;
    std::unique_ptr<SdlRumble> rumble_;
    std::unique_ptr<SdlGameControllers> controllers_;
    PointerTranslator pointer_;
    DrawList drawList_;
    DrawList aheadList_;
    std::size_t aheadScreen_ = 0;
    /// Screens walked since one had something to make.
    std::size_t aheadQuiet_ = 0;
    std::uint64_t aheadFrame_ = 0;
    /// What one command of a frame draws, and where.
    struct Drawn {
        std::uint64_t hash;
        PixelRect bounds;
    };
    static bool SameDrawing(const Drawn& a, const Drawn& b);
    /// The commands of the frame being drawn and of the last one drawn: a frame
    /// redraws only where they differ, and not at all when they are the same.
    std::vector<Drawn> planned_, shown_;
    std::vector<SDL_Rect> areas_;
    /// Window size and clear colour of the last frame drawn.
    std::uint64_t shownSetting_ = 0;
    DrawPathCounts paths_;
    bool exposed_ = false;
    Color clearColor_{0.12f, 0.13f, 0.2f, 1.0f};
    bool paused_ = false;
    bool focused_ = true;
    bool lastFrameDrawn_ = false;
    bool lastFramePartial_ = false;
};

}  // namespace engine::sdl
