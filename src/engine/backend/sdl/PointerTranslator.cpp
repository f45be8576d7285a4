/*
 * Builds one engine event per host report: the mouse is scaled by the pixel density, a finger by
 * the drawable size. A finger holds a slot from press to release, and the slot's index decides its
 * pointer id.
 */
#include "engine/backend/sdl/PointerTranslator.h"

namespace engine::sdl {
namespace {

InputEvent::Type TypeOf(PointerTranslator::Phase phase) {
    switch (phase) {
        case PointerTranslator::Phase::Down:
            return InputEvent::Type::PointerDown;
        case PointerTranslator::Phase::Up:
            return InputEvent::Type::PointerUp;
        case PointerTranslator::Phase::Move:
            break;
    }
    return InputEvent::Type::PointerMove;
}

}  // namespace

InputEvent PointerTranslator::Mouse(Phase phase, Vector2 windowPosition) const {
    InputEvent e;
    e.type = TypeOf(phase);
    e.pointerId = 0;
    e.position = windowPosition * density_;
    return e;
}

std::optional<InputEvent> PointerTranslator::Finger(Phase phase, std::int64_t fingerId,
                                                    Vector2 normalized, Vector2 drawableSize) {
    std::optional<int> slot = SlotOf(fingerId);
    // Only a press may take a slot. A repeated press of a finger still held keeps the one it has.
    if (phase == Phase::Down && !slot) slot = TakeSlot(fingerId);
    if (!slot) return std::nullopt;
    // The slot is freed first, but its index lives on in the local, so the release carries the
    // same id as the press.
    if (phase == Phase::Up) slots_[static_cast<std::size_t>(*slot)].reset();
    InputEvent e;
    e.type = TypeOf(phase);
    e.pointerId = 1 + *slot;
    e.position = Vector2::Scale(normalized, drawableSize);
    return e;
}

std::optional<int> PointerTranslator::SlotOf(std::int64_t fingerId) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i] == fingerId) return static_cast<int>(i);
    }
    return std::nullopt;
}

// If slots 0 and 2 are held, the next finger gets slot 1, hence pointer 2. Slots are not erased,
// so held indexes stay put.
int PointerTranslator::TakeSlot(std::int64_t fingerId) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i]) {
            slots_[i] = fingerId;
            return static_cast<int>(i);
        }
    }
    slots_.emplace_back(fingerId);
    return static_cast<int>(slots_.size()) - 1;
}

}  // namespace engine::sdl
