#pragma once
// The game screen's four class-level events, declared apart from its controller so that the
// components that follow them need not include it; the controller names them as its own
// (GamePlayUI::OnShapePlacedEvent is GameEvents::OnShapePlacedEvent).

#include "engine/core/Event.h"
#include "model/GameTypes.h"

struct GameEvents {
    static inline engine::Event<GameMode> OnGameStartedEvent;
    static inline engine::Event<> OnShapePlacedEvent;
    static inline engine::Event<GameMode> OnGameOverEvent;
    static inline engine::Event<GameMode, bool> OnGamePausedEvent;
};
