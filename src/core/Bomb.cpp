#include "core/Bomb.h"

#include <algorithm>
#include <optional>

#include "core/GameEvents.h"
#include "core/GamePlay.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr float kCounterDipScale = 0.7f;
}

void Bomb::OnEnable() {
    placed_ = GameEvents::OnShapePlacedEvent.Subscribe([this] { GamePlayUI_OnShapePlacedEvent(); });
}

void Bomb::OnDisable() {
    placed_.Reset();
}

void Bomb::SetCounter(int remainCounter) {
    remainingCounter = remainCounter;
    // A counter never shows less than 0, whatever happened after it went off.
    if (engine::Text* label = txtCounter.Get())
        label->text = std::to_string(std::max(remainCounter, 0));
}

void Bomb::GamePlayUI_OnShapePlacedEvent() {
    const GamePlay* board = board_.Find(*this, "Bomb", "GamePlay");
    const std::optional<int> counter =
        board ? board->Model().BombCounter(rowId, columnId) : std::nullopt;
    // A bomb defused by this placement's line clear shrinks away without counting.
    if (!counter) return;
    engine::Text* label = txtCounter.Get();
    if (!label) {
        SetCounter(*counter);
        return;
    }
    engine::Handle<Bomb> self(this);
    engine::Node* node = label->GetNode();
    engine::Tweens::Kill(node);
    // The number dips but stays readable while it changes.
    const int shown = *counter;
    engine::Tweens::Scale(node, kCounterDipScale, 0.15f).OnComplete([self, node, shown] {
        Bomb* bomb = self.Get();
        if (!bomb) return;
        bomb->SetCounter(shown);
        if (engine::Node* ring = bomb->ringParticle.Get()) ring->SetActive(true);
        engine::Tweens::Scale(node, 1.0f, 0.15f).SetEase(engine::Ease::OutBack);
    });
}
