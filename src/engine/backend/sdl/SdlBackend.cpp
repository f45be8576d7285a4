#include "engine/backend/sdl/SdlBackend.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/backend/sdl/CommandRenderer.h"
#include "engine/backend/sdl/SdlAudioOutput.h"
#include "engine/backend/sdl/SdlDisplay.h"
#include "engine/backend/sdl/SdlRumble.h"
#include "engine/backend/sdl/SpriteCache.h"
#include "engine/backend/sdl/TextRenderer.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"

namespace engine::sdl {
namespace {

Key KeyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return Key::Back;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        default:
            return Key::None;
    }
}

Vector2 Drawable() {
    return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

}  // namespace

SdlBackend::SdlBackend(SdlBackendOptions options) : options_(std::move(options)) {
    display_ = std::make_unique<SdlDisplay>(DisplayOptions{
        options_.headless, options_.width, options_.height, options_.title, options_.vsync});
    SDL_Renderer* renderer = display_->Renderer();
    sprites_ = std::make_unique<SpriteCache>(renderer);
    text_ = std::make_unique<TextRenderer>(renderer, options_.fontOverride);
    painter_ = std::make_unique<CommandRenderer>(renderer, *sprites_, *text_);
    audio_ =
        std::make_unique<SdlAudioOutput>(!display_->IsHeadless() || options_.audioWhenHeadless);
    rumble_ = std::make_unique<SdlRumble>();
    pointer_.SetPixelDensity(Screen::pixelDensity);
    // Touches arrive as finger events; SDL's mouse copies of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

SdlBackend::~SdlBackend() {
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

void SdlBackend::SetWindowSize(int width, int height) {
    display_->SetWindowSize(width, height);
}

void SdlBackend::PollEvents(HostEvents& out) {
    rumble_->Pump(SDL_GetTicks64());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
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
                display_->ForgetFrame();
                break;
            case SDL_RENDER_DEVICE_RESET:
                display_->ForgetFrame();
                sprites_->Clear();
                text_->Clear();
                break;
            default:
                HandleInputEvent(e);
                break;
        }
    }
}

void SdlBackend::HandleWindowEvent(const SDL_Event& e, HostEvents& out) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            display_->UpdateScreen();
            pointer_.SetPixelDensity(Screen::pixelDensity);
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
    const Key key = KeyOf(e.key.keysym.scancode);
    if (key == Key::None || e.key.repeat) return;
    InputEvent event;
    event.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    event.key = key;
    Input::Push(event);
}

void SdlBackend::SetPaused(bool paused, HostEvents& out) {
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

void SdlBackend::Render() {
    if (!display_->BeginFrame(clearColor_)) return;
    drawList_.Build();
    for (const DrawCommand& command : drawList_.Commands()) painter_->Draw(command);
    display_->EndFrame();
}

bool SdlBackend::Screenshot(const std::filesystem::path& file) {
    return display_->Screenshot(file);
}

void SdlBackend::WaitUntil(double seconds) {
    if (!Application::HasCurrent()) return;
    const Clock& clock = Application::Current().GetClock();
    if (clock.IsStepped()) return;
    for (double left = seconds - clock.Now(); left > 0; left = seconds - clock.Now()) {
        // Sleep to just short of the time; SDL_Delay's granularity is a millisecond.
        SDL_Delay(static_cast<Uint32>(std::max(1.0, std::floor(left * 1000.0))));
    }
}

}  // namespace engine::sdl
