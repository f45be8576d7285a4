/*
 * Creates short-lived image nodes at the source and gives each a delayed move that destroys it on
 * landing. The caller is not told when the flight ends, so crediting the gems cannot depend on it.
 */
#include "profile/GemFlight.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/scene/Find.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace {

constexpr float kFlightTime = 0.55f;
constexpr float kStagger = 0.07f;
constexpr float kGemSize = 84;
constexpr const char* kGemSprite = "sprites/ui/gem_small.svg";

}  // namespace

void GemFlight::Play(const engine::Node* from, const engine::Node* to, int gems, float delay) {
    if (!from || !to) return;
    // Climbs to the root so that the gems are not children of the target itself; the cast is
    // needed because they are attached to that root.
    engine::Node* top = const_cast<engine::Node*>(to);
    while (top->Parent()) top = top->Parent();
    const engine::Vector2 start = from->transform.Position();
    const engine::Vector2 end = to->transform.Position();
    const engine::Sprite sprite = engine::Resources::LoadSprite(kGemSprite);
    for (int i = 0; i < gems; ++i) {
        engine::Node* gem = engine::Node::Create("GemFlight" + std::to_string(i), top);
        gem->transform.SetSizeDelta({kGemSize, kGemSize});
        gem->transform.SetPosition(start);
        engine::Image* image = gem->AddComponent<engine::Image>();
        image->sprite = sprite;
        image->preserveAspect = true;
        // By default the five gems leave 0.07 s apart, the last at 0.28 s, and it lands at 0.83 s.
        engine::Tweens::Move(gem, end, kFlightTime)
            .SetDelay(delay + kStagger * static_cast<float>(i))
            .SetEase(engine::Ease::InOutQuad)
            .OnComplete([landed = engine::Handle<engine::Node>(gem)] {
                // The gem may be gone before it lands, so it is reached through a checked handle,
                // not a raw pointer.
                if (engine::Node* n = landed.Get()) engine::Destroy(n);
            });
    }
}
