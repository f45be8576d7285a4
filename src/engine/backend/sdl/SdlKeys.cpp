/*
 * Maps SDL key events to engine keys and builds SDL key events for scripted presses. Both
 * directions share kKeys, while R and P are handled apart because they go by keycode, not
 * scancode. Events made by QueueKeyPresses carry both codes, so KeyOf recognises them whichever
 * rule applies.
 */
#include "engine/backend/sdl/SdlKeys.h"

#include <array>

#include <SDL.h>

namespace engine::sdl {
namespace {

// One SDL key standing for an engine key. Several rows may name the same engine key, as Enter does
// for Return and the keypad's Enter.
struct KeyName {
    Key key;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
};

// The first entry of a key is the one a queued press uses.
constexpr std::array<KeyName, 16> kKeys{{
    {Key::Back, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
    {Key::Back, SDL_SCANCODE_AC_BACK, SDLK_AC_BACK},
    {Key::Enter, SDL_SCANCODE_RETURN, SDLK_RETURN},
    {Key::Enter, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER},
    {Key::Space, SDL_SCANCODE_SPACE, SDLK_SPACE},
    {Key::Left, SDL_SCANCODE_LEFT, SDLK_LEFT},
    {Key::Right, SDL_SCANCODE_RIGHT, SDLK_RIGHT},
    {Key::Up, SDL_SCANCODE_UP, SDLK_UP},
    {Key::Down, SDL_SCANCODE_DOWN, SDLK_DOWN},
    {Key::Digit1, SDL_SCANCODE_1, SDLK_1},
    {Key::Digit1, SDL_SCANCODE_KP_1, SDLK_KP_1},
    {Key::Digit2, SDL_SCANCODE_2, SDLK_2},
    {Key::Digit2, SDL_SCANCODE_KP_2, SDLK_KP_2},
    {Key::Digit3, SDL_SCANCODE_3, SDLK_3},
    {Key::Digit3, SDL_SCANCODE_KP_3, SDLK_KP_3},
    {Key::None, SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN},
}};

}  // namespace

Key KeyOf(const SDL_Keysym& keysym) {
    // Letters by what the layout prints on them: R turns and P pauses on any layout.
    if (keysym.sym == SDLK_r) return Key::R;
    if (keysym.sym == SDLK_p) return Key::P;
    // Going by scancode keeps the digit row working on a French layout, where the unshifted 1 key
    // gives "&" as its keycode. The Key::None row is skipped, as it stands for no real key.
    for (const KeyName& k : kKeys)
        if (k.key != Key::None && k.scancode == keysym.scancode) return k.key;
    return Key::None;
}

bool RepeatsWhenHeld(Key key) {
    return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down;
}

bool QueueKeyPresses(Key key, int count) {
    SDL_Keysym keysym{};
    if (key == Key::R || key == Key::P) {
        keysym.sym = key == Key::R ? SDLK_r : SDLK_p;
        // KeyOf decides letters by keycode, so the press is still recognised if the layout yields
        // no scancode for it.
        keysym.scancode = SDL_GetScancodeFromKey(keysym.sym);
    } else {
        for (const KeyName& k : kKeys)
            if (k.key == key) {
                keysym.scancode = k.scancode;
                keysym.sym = k.keycode;
                break;
            }
    }
    // Reached with Key::None, whose row holds SDLK_UNKNOWN, and with keys that have no row, for
    // which keysym is still zeroed.
    if (keysym.sym == SDLK_UNKNOWN) return false;
    for (int i = 0; i < count; ++i) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym = keysym;
            // SDL_PushEvent gives 1 when the event was queued, 0 when it was filtered out and a
            // negative number on error. Events pushed before a refusal stay in the queue.
            if (SDL_PushEvent(&e) != 1) return false;
        }
    }
    return true;
}

}  // namespace engine::sdl
