/*
 * Joins SDL's window, events, sound and drawing to the engine. PollEvents turns the host's events
 * into input and pause or focus changes; Render draws a frame and then prepares closed screens a
 * little at a time. DrawFrame plans the whole command list first, compares it with the list last
 * shown and repaints only the rectangles that differ, the whole frame when too much does, or
 * nothing at all. planned_ runs parallel to the draw list by index, and becomes shown_ only after
 * a frame is finished. WaitUntil then uses whether anything was drawn to choose how to sleep.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/backend/sdl/CommandRenderer.h"
#include "engine/backend/sdl/PixelTexture.h"
#include "engine/backend/sdl/SdlAudioOutput.h"
#include "engine/backend/sdl/SdlDisplay.h"
#include "engine/backend/sdl/SdlGameControllers.h"
#include "engine/backend/sdl/SdlKeys.h"
#include "engine/backend/sdl/SdlRumble.h"
#include "engine/backend/sdl/SpriteCache.h"
#include "engine/backend/sdl/TextRenderer.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneGraph.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace engine::sdl {
namespace {

Vector2 Drawable() {
    return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

}  // namespace

SdlBackend::SdlBackend(SdlBackendOptions options) : options_(std::move(options)) {
    // The display comes first because the caches and the painter need its renderer, and the sound
    // and controllers ask it whether the run is headless.
    display_ = std::make_unique<SdlDisplay>(DisplayOptions{
        options_.headless, options_.width, options_.height, options_.title, options_.vsync,
        options_.fitToDisplay, options_.windowStateFile, options_.iconFile, options_.desktopId});
    SDL_Renderer* renderer = display_->Renderer();
    sprites_ = std::make_unique<SpriteCache>(renderer);
    text_ = std::make_unique<TextRenderer>(renderer, options_.fontOverride);
    painter_ = std::make_unique<CommandRenderer>(renderer, *sprites_, *text_);
    audio_ =
        std::make_unique<SdlAudioOutput>(!display_->IsHeadless() || options_.audioWhenHeadless);
    rumble_ = std::make_unique<SdlRumble>();
    controllers_ = std::make_unique<SdlGameControllers>(display_->IsHeadless());
    pointer_.SetPixelDensity(Screen::pixelDensity);
    // Touches arrive as finger events; SDL's mouse copies of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

SdlBackend::~SdlBackend() {
    Log::Infof("[SDL] most raster memory held: sprites {:.1f} MB, labels {:.1f} MB",
               static_cast<double>(sprites_->PeakBytes()) / (1u << 20),
               static_cast<double>(text_->PeakBytes()) / (1u << 20));
    // Torn down in reverse order of making: the painter was given the sprite and text caches, and
    // their textures must go before the renderer that made them.
    controllers_.reset();
    rumble_.reset();
    audio_.reset();
    painter_.reset();
    text_.reset();
    sprites_.reset();
    display_.reset();
}

bool SdlBackend::IsHeadless() const {
    return display_->IsHeadless();
}

AudioOutput& SdlBackend::Audio() {
    return *audio_;
}

RumbleOutput& SdlBackend::Rumble() {
    return *rumble_;
}

bool SdlBackend::ShapesComplexScripts() const {
    return text_ && text_->ShapesComplexScripts();
}

void SdlBackend::SetWindowSize(int width, int height) {
    display_->SetWindowSize(width, height);
}

void SdlBackend::PollEvents(HostEvents& out) {
    // Headless frames are stepped as fast as the machine allows; the sound keeps their pace.
    if (display_->IsHeadless()) audio_->FollowGameTime(Time::unscaledTime);
    rumble_->Pump(SDL_GetTicks64());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // An event claimed here goes no further, so the cases below see only what the window state
        // leaves.
        if (display_->WindowState().Handle(e)) continue;
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                out.quit = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                SetPaused(true, out);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetPaused(false, out);
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(e, out);
                break;
            case SDL_RENDER_TARGETS_RESET:
                // Render targets lost their contents, so there is no earlier frame to repaint
                // parts of; ordinary textures survive.
                display_->ForgetFrame();
                break;
            case SDL_RENDER_DEVICE_RESET:
                // A device reset loses the textures too, so both caches are emptied along with the
                // frame.
                display_->ForgetFrame();
                sprites_->Clear();
                text_->Clear();
                break;
            default:
                if (!controllers_->Handle(e)) HandleInputEvent(e);
                break;
        }
    }
    controllers_->AfterPoll();
}

void SdlBackend::HandleWindowEvent(const SDL_Event& e, HostEvents& out) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The screen is updated first, so that the pointer takes the new density and not the
            // one from before the resize.
            display_->UpdateScreen();
            pointer_.SetPixelDensity(Screen::pixelDensity);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // Only noted here: DrawFrame presents the kept frame again if nothing else has
            // changed.
            exposed_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            SetPaused(true, out);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            SetPaused(false, out);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetFocused(true, out);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SetFocused(false, out);
            break;
        default:
            break;
    }
}

void SdlBackend::HandleInputEvent(const SDL_Event& e) {
    using Phase = PointerTranslator::Phase;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return HandleKey(e);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse copies of touches are dropped here as well as by the hint, since the finger
            // events already report them. Only the left button acts as a pointer.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            return Input::Push(
                pointer_.Mouse(e.type == SDL_MOUSEBUTTONDOWN ? Phase::Down : Phase::Up,
                               {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            return Input::Push(pointer_.Mouse(
                Phase::Move, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Phase phase = e.type == SDL_FINGERDOWN ? Phase::Down
                                : e.type == SDL_FINGERUP ? Phase::Up
                                                         : Phase::Move;
            // SDL gives finger positions as 0..1 of the window, unlike the mouse's window
            // coordinates, so they are scaled by the drawable size.
            if (auto event = pointer_.Finger(phase, e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y},
                                             Drawable())) {
                Input::Push(*event);
            }
            return;
        }
        default:
            return;
    }
}

void SdlBackend::HandleKey(const SDL_Event& e) {
    const Key key = KeyOf(e.key.keysym);
    // The system's key repeat passes only for keys that want it; for others, holding the key
    // counts as one press.
    if (key == Key::None || (e.key.repeat && !RepeatsWhenHeld(key))) return;
    InputEvent event;
    event.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    event.key = key;
    event.repeat = e.key.repeat != 0;
    Input::Push(event);
}

bool SdlBackend::QueueKeyPresses(Key key, int count) {
    // The qualifier picks the free function; the bare name would call this method again without
    // end.
    return sdl::QueueKeyPresses(key, count);
}

bool SdlBackend::QueueButtonPresses(PadButton button, int count) {
    return controllers_->QueuePress(button, count);
}

// Goes through SDL's own queue, so a later PollEvents handles it just like a real change of focus.
// False when SDL filtered the event out or could not queue it.
bool SdlBackend::QueueFocusChange(bool focused) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return SDL_PushEvent(&e) == 1;
}

bool SdlBackend::QueueBackgroundChange(bool background) {
    SDL_Event e{};
    e.type = background ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    return SDL_PushEvent(&e) == 1;
}

void SdlBackend::SetPaused(bool paused, HostEvents& out) {
    // Minimising and going to the background both lead here, so a second report of the same state
    // is dropped. A pause and a resume within one poll leave pauseChanged set and paused false.
    if (paused == paused_) return;
    paused_ = paused;
    out.pauseChanged = true;
    out.paused = paused;
}

void SdlBackend::SetFocused(bool focused, HostEvents& out) {
    if (focused == focused_) return;
    focused_ = focused;
    out.focusChanged = true;
    out.focused = focused;
}

namespace {

SDL_Rect ToSdl(const PixelRect& r) {
    return {r.x, r.y, r.w, r.h};
}

PixelRect FromSdl(const SDL_Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

/// Past this share of the screen a whole frame costs no more than a partial one.
constexpr double kPartialShare = 0.6;

}  // namespace

// Hashes what affects the whole frame rather than one command; a new value makes ChangedAreas give
// up on a partial frame.
std::uint64_t SdlBackend::Setting() const {
    std::uint64_t setting = 0;
    auto mix = [&setting](std::uint64_t v) {
        setting ^= v + 0x9e3779b97f4a7c15ull + (setting << 6) + (setting >> 2);
    };
    mix(static_cast<std::uint64_t>(Screen::width));
    mix(static_cast<std::uint64_t>(Screen::height));
    // Colours count in steps of 1/255, as they are shown: 0.5 and 0.501 both round to 128, so such
    // a change repaints nothing.
    for (float channel : {clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a})
        mix(static_cast<std::uint64_t>(std::lround(Mathf::Clamp01(channel) * 255.0f)));
    return setting;
}

namespace {

long long Area(const SDL_Rect& r) {
    // Widened before multiplying so large rectangles do not overflow; a negative side counts as
    // zero.
    return static_cast<long long>(std::max(0, r.w)) * std::max(0, r.h);
}

/// Adds `r` to disjoint `areas`, swallowing every area it meets.
void AddArea(std::vector<SDL_Rect>& areas, SDL_Rect r) {
    // A command that covers no pixels needs no repainting.
    if (r.w <= 0 || r.h <= 0) return;
    for (std::size_t i = 0; i < areas.size();) {
        if (SDL_HasIntersection(&areas[i], &r)) {
            // {0,0,10,10} meeting {5,0,10,10} becomes {0,0,15,10}. The old area is then replaced
            // by the last one, so the order of areas is not kept.
            SDL_UnionRect(&areas[i], &r, &r);
            areas[i] = areas.back();
            areas.pop_back();
            i = 0;  // the grown rectangle may now meet one already passed
        } else {
            ++i;
        }
    }
    areas.push_back(r);
}

/// Merges the two areas whose union grows least until at most `most` are left.
void LimitAreas(std::vector<SDL_Rect>& areas, std::size_t most) {
    while (areas.size() > most) {
        std::size_t bestA = 0, bestB = 1;
        // The areas are disjoint, so a union is at least as large as its two parts together and
        // growth is not negative; -1 can therefore mean that no pair was measured yet.
        long long bestGrowth = -1;
        for (std::size_t a = 0; a < areas.size(); ++a)
            for (std::size_t b = a + 1; b < areas.size(); ++b) {
                SDL_Rect u;
                SDL_UnionRect(&areas[a], &areas[b], &u);
                const long long growth = Area(u) - Area(areas[a]) - Area(areas[b]);
                if (bestGrowth < 0 || growth < bestGrowth)
                    bestGrowth = growth, bestA = a, bestB = b;
            }
        SDL_Rect merged;
        SDL_UnionRect(&areas[bestA], &areas[bestB], &merged);
        // bestB is the higher index, so erasing it first leaves bestA pointing at the right area.
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestB));
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestA));
        // The union may overlap a third area, which AddArea then swallows. Each round removes two
        // areas and adds one, so the loop ends.
        AddArea(areas, merged);
    }
}

/// Each area of a partial frame costs a pass over the commands: a few are worth it.
constexpr std::size_t kMostAreas = 6;
/// Past this many pairs of changed commands, the longest common run costs too
/// much to find; the commands are matched where they meet again nearby instead.
constexpr std::size_t kMostCompared = 1u << 16;
/// How far ahead the nearby matching looks for commands added or removed.
constexpr std::size_t kMostSkipped = 32;

}  // namespace

// Equal hashes stand for equal drawing, without comparing the commands themselves. The pixel
// bounds are compared too, since they decide what is repainted.
bool SdlBackend::SameDrawing(const Drawn& a, const Drawn& b) {
    const SDL_Rect ra = ToSdl(a.bounds), rb = ToSdl(b.bounds);
    return a.hash == b.hash && SDL_RectEquals(&ra, &rb);
}

// False asks for a whole frame. True with no areas means that the screen already shows what is
// planned.
bool SdlBackend::ChangedAreas(std::uint64_t setting, std::vector<SDL_Rect>& areas) const {
    areas.clear();
    // Without a kept frame, or with another size or clear colour, nothing on screen can be reused.
    if (!display_->HasFrame() || setting != shownSetting_) return false;
    std::vector<bool> keptNow, keptBefore;
    MatchCommands(keptNow, keptBefore);
    // A changed command dirties the place it takes now and, in the next loop, the place it had
    // before; a moved sprite thus repaints both.
    for (std::size_t i = 0; i < planned_.size(); ++i)
        if (!keptNow[i]) AddArea(areas, ToSdl(planned_[i].bounds));
    for (std::size_t i = 0; i < shown_.size(); ++i)
        if (!keptBefore[i]) AddArea(areas, ToSdl(shown_[i].bounds));
    LimitAreas(areas, kMostAreas);
    long long total = 0;
    for (const SDL_Rect& r : areas) total += Area(r);
    // On a 1000x500 screen, up to 300,000 changed pixels still make a partial frame.
    return static_cast<double>(total) <=
           kPartialShare * static_cast<double>(Screen::width) * Screen::height;
}

// Marks the commands that both lists share in the same order; the rest must be repainted. Order
// matters because later commands draw over earlier ones, so a command that changed places with
// another cannot simply be kept.
void SdlBackend::MatchCommands(std::vector<bool>& keptNow, std::vector<bool>& keptBefore) const {
    const std::size_t n = planned_.size(), m = shown_.size();
    keptNow.assign(n, false);
    keptBefore.assign(m, false);
    // Most of this work is skipped when the lists agree at their ends. The tail stops where the
    // head begins, so no command is matched twice: with A A planned and A shown, the head takes
    // one, the tail none, and one A is left as new.
    std::size_t head = 0, tail = 0;
    while (head < n && head < m && SameDrawing(planned_[head], shown_[head])) ++head;
    while (tail + head < n && tail + head < m &&
           SameDrawing(planned_[n - 1 - tail], shown_[m - 1 - tail]))
        ++tail;
    for (std::size_t i = 0; i < head; ++i) keptNow[i] = keptBefore[i] = true;
    for (std::size_t i = 0; i < tail; ++i) keptNow[n - 1 - i] = keptBefore[m - 1 - i] = true;
    // The commands between keep the longest run they have in common, in order.
    const std::size_t a = n - head - tail, b = m - head - tail;
    // With nothing left on one side, the other side's commands were purely added or removed and
    // stay unmarked.
    if (a == 0 || b == 0) return;
    if (a * b > kMostCompared) return MatchNearby(head, a, b, keptNow, keptBefore);
    // The shorter side has at most 256 commands here, as the product is capped at 65536, so a
    // run's length fits 16 bits. The extra row and column of zeros stand for an exhausted list.
    std::vector<std::uint16_t> common((a + 1) * (b + 1), 0);
    auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& {
        return common[i * (b + 1) + j];
    };
    // Filled from the ends backwards, so at(i, j) is the longest run common to what follows i and
    // j, and the walk below can go forwards.
    for (std::size_t i = a; i-- > 0;)
        for (std::size_t j = b; j-- > 0;)
            at(i, j) = SameDrawing(planned_[head + i], shown_[head + j])
                           ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                           : std::max(at(i + 1, j), at(i, j + 1));
    for (std::size_t i = 0, j = 0; i < a && j < b;) {
        if (SameDrawing(planned_[head + i], shown_[head + j])) {
            keptNow[head + i++] = keptBefore[head + j++] = true;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
}

// Needs no table: a mismatch costs at most 64 comparisons. It may keep fewer commands than the
// longest run would, which only means repainting more.
void SdlBackend::MatchNearby(std::size_t head, std::size_t a, std::size_t b,
                             std::vector<bool>& keptNow, std::vector<bool>& keptBefore) const {
    auto same = [&](std::size_t i, std::size_t j) {
        return SameDrawing(planned_[head + i], shown_[head + j]);
    };
    for (std::size_t i = 0, j = 0; i < a && j < b;) {
        if (same(i, j)) {
            keptNow[head + i++] = keptBefore[head + j++] = true;
            continue;
        }
        // The nearest place the two lists meet again: commands added, or removed.
        std::size_t skip = 1;
        for (; skip <= kMostSkipped; ++skip) {
            // At equal distance an added command is preferred to a removed one.
            if (i + skip < a && same(i + skip, j)) {
                i += skip;
                break;
            }
            if (j + skip < b && same(i, j + skip)) {
                j += skip;
                break;
            }
        }
        if (skip > kMostSkipped) ++i, ++j;  // both changed
    }
}

std::vector<std::string> SdlBackend::OverflowingTexts() {
    std::vector<std::string> out;
    for (const DrawCommand& command : drawList_.Commands()) {
        if (!command.node || !painter_->Overflows(command)) continue;
        std::string path;
        // Walks up to the root, putting each name in front, which gives paths such as
        // "/Root/Panel/Label".
        for (const Node* n = command.node; n; n = n->Parent()) path = "/" + n->name + path;
        out.push_back(path + ": " + std::string(command.text.text));
    }
    return out;
}

std::vector<SdlBackend::LabelBox> SdlBackend::LabelBoxes() const {
    std::vector<LabelBox> out;
    const std::vector<DrawCommand>& commands = drawList_.Commands();
    if (commands.size() != shown_.size()) return out;  // nothing drawn since the list was built
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].kind != DrawCommand::Kind::Text || !commands[i].node) continue;
        // The drawn bounds hold a pixel of margin on every side.
        const PixelRect b = shown_[i].bounds;
        // Drawn bounds of {9,19,52,22} give the label's box {10,20,50,20}.
        out.push_back({commands[i].node, {b.x + 1, b.y + 1, b.w - 2, b.h - 2}});
    }
    return out;
}

namespace {

// Limits on the work done ahead in one frame, so that preparing screens does not hold up the ones
// being shown.
constexpr std::size_t kAdoptedPerFrame = 4;
constexpr int kLabelsAheadPerFrame = 2;
/// Frames between walks once every closed screen is prepared.
constexpr std::uint64_t kQuietWalkFrames = 10;

/// The closed screens: inactive children of each scene's root canvases.
void ClosedScreens(const Node& node, std::vector<const Node*>& out) {
    // An inactive node ends the search here, so only closed screens whose canvas is itself active
    // are found.
    if (!node.ActiveInHierarchy()) return;
    if (node.GetComponent<Canvas>()) {
        for (const auto& child : node.Children())
            if (!child->ActiveSelf() && !child->IsPendingDestroy()) out.push_back(child.get());
        return;
    }
    for (const auto& child : node.Children()) ClosedScreens(*child, out);
}

}  // namespace

void SdlBackend::PrepareAhead() {
    // Done before the early returns below, so finished rasters are taken in even on frames without
    // a walk.
    sprites_->AdoptPrefetched(kAdoptedPerFrame);
    ++aheadFrame_;
    std::vector<const Node*> screens;
    SceneGraph& graph = SceneGraph::Get();
    for (const auto& scene : graph.LoadedScenes())
        for (const auto& root : scene->Roots()) ClosedScreens(*root, screens);
    if (screens.empty()) return;
    // The count is of walks in a row that made nothing. With three closed screens, the fourth such
    // walk slows the pace to one in ten frames; a walk that makes something resets it.
    const bool quiet = aheadQuiet_ > screens.size();
    if (quiet && aheadFrame_ % kQuietWalkFrames != 0) return;
    // The counter only grows, and the remainder takes the screens in turn even when their number
    // changes.
    const Node& screen = *screens[aheadScreen_ % screens.size()];
    aheadList_.BuildAhead(screen);
    const std::size_t askedBefore = sprites_->PrefetchesOutstanding();
    int labels = kLabelsAheadPerFrame;
    bool complete = true;
    // Ahead is called before complete is tested, so one unfinished command does not keep those
    // after it from being prepared. It also draws down the label allowance.
    for (const DrawCommand& command : aheadList_.Commands())
        complete = painter_->Ahead(command, labels) && complete;
    const bool made =
        labels < kLabelsAheadPerFrame || sprites_->PrefetchesOutstanding() > askedBefore;
    aheadQuiet_ = made ? 0 : aheadQuiet_ + 1;
    // An unfinished screen is taken up again by the next walk instead of passing the turn on.
    if (complete) ++aheadScreen_;
}

bool SdlBackend::Render() {
    // After the frame's own drawing: what it needs comes first.
    const bool drawn = DrawFrame();
    if (display_->IsOpen()) PrepareAhead();
    return drawn;
}

// Returns true only when a frame was drawn to its end. The early returns leave shown_ as it was,
// so the next frame is still compared with the last one finished.
bool SdlBackend::DrawFrame() {
    lastFrameDrawn_ = false;
    if (!display_->IsOpen()) return false;
    drawList_.Build();
    const std::vector<DrawCommand>& commands = drawList_.Commands();
    planned_.clear();
    painter_->BeginFrame();
    DrawPathCounts paths;
    for (const DrawCommand& command : commands) {
        const CommandRenderer::Plan plan = painter_->Prepare(command);
        // Added for each command, whatever its path, because the drawing and comparing code looks
        // up bounds by the command's index.
        planned_.push_back({DrawList::Hash(command), FromSdl(plan.bounds)});
        paths.fills += plan.path == CommandRenderer::Path::Fill ? 1 : 0;
        paths.copies += plan.path == CommandRenderer::Path::Copy ? 1 : 0;
        paths.geometry += plan.path == CommandRenderer::Path::Geometry ? 1 : 0;
    }
    const std::uint64_t setting = Setting();
    const bool partial = ChangedAreas(setting, areas_);
    if (partial && areas_.empty()) {
        // The window was uncovered but its picture is unchanged, so presenting the kept frame is
        // enough.
        if (exposed_) display_->Present();
        exposed_ = false;
        return false;
    }
    sprites_->BeginFrame();
    text_->BeginFrame();
    if (partial) {
        for (const SDL_Rect& area : areas_) {
            // Clearing is skipped where the lowest command covers the whole area anyway.
            const bool fill = !FirstPaintsOver(display_->FramePart(area));
            if (!display_->BeginPartialFrame(clearColor_, area, fill)) return false;
            DrawCommands(&area);
        }
    } else {
        if (!display_->BeginFrame(clearColor_, !FirstPaintsOver(display_->FrameRect())))
            return false;
        DrawCommands(nullptr);
    }
    display_->EndFrame();
    // Must follow the drawing, since DrawCommands may alter the hashes in planned_. Swapping also
    // lets the next frame reuse the old list's storage.
    shown_.swap(planned_);
    shownSetting_ = setting;
    paths_ = paths;
    lastFramePartial_ = partial;
    exposed_ = false;
    return lastFrameDrawn_ = true;
}

// Only the first command that meets the area decides: it lies lowest, and if it leaves gaps the
// clear colour has to be there before it draws.
bool SdlBackend::FirstPaintsOver(const SDL_Rect& area) {
    const std::vector<DrawCommand>& commands = drawList_.Commands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const SDL_Rect bounds = ToSdl(planned_[i].bounds);
        if (!SDL_HasIntersection(&bounds, &area)) continue;
        // A command clipped to the canvas paints nothing of the bars.
        const SDL_Rect canvas = display_->CanvasRect();
        SDL_Rect inside{};
        if (!commands[i].overScreen &&
            !(SDL_IntersectRect(&area, &canvas, &inside) && SDL_RectEquals(&inside, &area)))
            return false;
        return painter_->PaintsOver(commands[i], area);
    }
    // No command meets the area, so only clearing can wipe what was there.
    return false;
}

void SdlBackend::DrawCommands(const SDL_Rect* area) {
    const std::vector<DrawCommand>& commands = drawList_.Commands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const SDL_Rect bounds = ToSdl(planned_[i].bounds);
        // Commands outside the area are skipped, but the rest keep their order, so overlaps stack
        // as in a whole frame.
        if (area && !SDL_HasIntersection(&bounds, area)) continue;
        display_->ClipTo(area ? *area : display_->FrameRect(), commands[i].overScreen);
        // A command that could not be drawn gets the complement of its hash, which cannot equal
        // the true one, so the next frame sees it as changed and tries again.
        if (!painter_->Draw(commands[i])) planned_[i].hash = ~DrawList::Hash(commands[i]);
    }
}

std::uint64_t SdlBackend::TextsRendered() const {
    return text_->Rendered();
}

std::uint64_t SdlBackend::SpritesRasterised() const {
    return sprites_->Rasterised();
}

std::uint64_t SdlBackend::SpritesPrefetched() const {
    return sprites_->Prefetched();
}

void SdlBackend::FinishPrefetches() {
    sprites_->FinishPrefetches();
}

std::uint64_t SdlBackend::TurnedFilled() const {
    return painter_->TurnedFilled();
}

std::uint64_t SdlBackend::TexturesMade() {
    return PixelTexture::TexturesMade();
}

const DrawPathCounts& SdlBackend::LastFramePaths() const {
    return paths_;
}

bool SdlBackend::Screenshot(const std::filesystem::path& file) {
    return display_->Screenshot(file);
}

void SdlBackend::WaitUntil(double seconds) {
    if (!Application::HasCurrent()) return;
    const Clock& clock = Application::Current().GetClock();
    // A stepped clock is not moved on by sleeping, so waiting for it here would not end.
    if (clock.IsStepped()) return;
    for (double left = seconds - clock.Now(); left > 0; left = seconds - clock.Now()) {
        // Whole milliseconds, as SDL's timers count them.
        const int ms = static_cast<int>(std::max(1.0, std::floor(left * 1000.0)));
        // Nothing moves on screen: the next input is worth a frame at once. While
        // things move, frames keep their pace whatever input comes in.
        if (!lastFrameDrawn_) {
            // With a null event SDL leaves the input in its queue, where the next PollEvents finds
            // it.
            if (SDL_WaitEventTimeout(nullptr, ms)) return;
        } else {
            SDL_Delay(static_cast<Uint32>(ms));
        }
    }
}

}  // namespace engine::sdl
