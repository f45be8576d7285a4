#include "core/ClearEffects.h"

#include <cmath>

#include "engine/scene/Find.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace ClearEffects {
namespace {

constexpr const char* kLayerName = "ClearParticles";
constexpr float kPieceSize = 30;
/// Bursts are skipped while this many pieces still fly (a frame's cost stays bounded).
constexpr int kMaxPieces = 240;
constexpr float kFlight = 0.45f;
constexpr float kShakeTime = 0.2f;
constexpr float kShakeAmplitude = 14;  // reference units

/// Drawn after the board's other children, so above every cell.
engine::Node& Layer(engine::Node& board) {
    engine::Node* layer = board.Find(kLayerName);
    if (!layer) {
        layer = engine::Node::Create(kLayerName, &board);
        layer->transform.SetSizeDelta({0, 0});
    }
    layer->SetAsLastSibling();
    return *layer;
}

}  // namespace

void Burst(const engine::Image& piece, engine::Node& board) {
    engine::Node& layer = Layer(board);
    if (layer.ChildCount() + kBurstPieces > kMaxPieces) return;
    const engine::Vector2 from = piece.GetTransform().Position();
    // Fixed directions, turned per cell by its position, so no random draw is taken.
    const float turn = std::fmod(std::abs(from.x * 0.37f + from.y * 0.61f), 1.0f);
    for (int i = 0; i < kBurstPieces; ++i) {
        engine::Node* node = engine::Node::Create("Particle", &layer);
        node->transform.SetSizeDelta({kPieceSize, kPieceSize});
        node->transform.SetPosition(from);
        auto* image = node->AddComponent<engine::Image>();
        image->sprite = piece.sprite;
        const float angle = (static_cast<float>(i) + turn) * 6.2831853f / kBurstPieces;
        const float distance = 0.9f + 0.3f * static_cast<float>(i % 2);  // world units
        const engine::Vector2 to =
            from + engine::Vector2{std::cos(angle), std::sin(angle)} * distance;
        engine::Tweens::Move(node, to, kFlight).SetEase(engine::Ease::OutCubic);
        engine::Tweens::Scale(node, 0.3f, kFlight);
        engine::Tweens::Fade(image, 0.0f, kFlight).OnComplete([node] { engine::Destroy(node); });
    }
}

void Shake(engine::Node& board) {
    // A shake already running ends first, so the board always comes back to its own place.
    engine::Tweens::Kill(&board, true);
    const engine::Vector2 rest = board.transform.AnchoredPosition();
    engine::Handle<engine::Node> target(&board);
    engine::Tweens::Value(&board, 0.0f, 1.0f, kShakeTime, [target, rest](float t) {
        engine::Node* node = target.Get();
        if (!node) return;
        // Three swings that die away, ending at rest.
        const float offset = kShakeAmplitude * (1.0f - t) * std::sin(t * 6.2831853f * 3.0f);
        node->transform.SetAnchoredPosition(rest + engine::Vector2{offset, 0});
    });
}

}  // namespace ClearEffects
