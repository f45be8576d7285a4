#include "profile/BalanceButtonFade.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace BalanceButtonFade {
namespace {
constexpr float kFade = 0.3f;
}

void FadeTo(engine::CanvasGroup* group, float alpha, float delay) {
    if (!group) return;
    engine::Tweens::Kill(group);
    // Shown over the screen that asked for it.
    if (alpha > 0) group->GetNode()->SetAsLastSibling();
    engine::Tweens::Fade(group, alpha, kFade).SetDelay(delay);
}

}  // namespace BalanceButtonFade
