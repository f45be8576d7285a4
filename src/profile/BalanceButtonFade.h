#pragma once
// Shows or hides the shell's gem balance widget over the screen that asks for
// it: a short fade, after an optional delay. Visual only.

namespace engine {
class CanvasGroup;
}

namespace BalanceButtonFade {

inline constexpr float kHideDelay = 0.1f;

/// Fades to `alpha`; nothing when `group` is null.
void FadeTo(engine::CanvasGroup* group, float alpha, float delay);

}  // namespace BalanceButtonFade
