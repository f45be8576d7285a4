#include "core/Bomb.h"

#include <algorithm>

#include "core/GamePlayUI.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr float kCounterDipScale = 0.7f;
}

void Bomb::OnEnable() {
    placed_ = GamePlayUI::OnShapePlacedEvent.Subscribe([this] { GamePlayUI_OnShapePlacedEvent(); });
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
    remainingCounter -= 1;
    engine::Text* label = txtCounter.Get();
    if (!label) return;
    engine::Handle<Bomb> self(this);
    engine::Node* node = label->GetNode();
    engine::Tweens::Kill(node);
    // The number dips but stays readable while it changes.
    engine::Tweens::Scale(node, kCounterDipScale, 0.15f).OnComplete([self, node] {
        Bomb* bomb = self.Get();
        if (!bomb) return;
        bomb->SetCounter(bomb->remainingCounter);
        if (engine::Node* ring = bomb->ringParticle.Get()) ring->SetActive(true);
        engine::Tweens::Scale(node, 1.0f, 0.15f).SetEase(engine::Ease::OutBack).OnComplete([self] {
            Bomb* b = self.Get();
            // A bomb defused by a line clear while it counted down no longer goes off.
            if (b && b->Enabled() && b->remainingCounter <= 0 && GamePlayUI::Instance())
                GamePlayUI::Instance()->TryRescueGame(GameOverReason::BOMB_BLAST);
        });
    });
}
