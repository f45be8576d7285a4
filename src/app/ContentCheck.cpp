/*
 * Tests what the game needs in order and stops at the first fault, so the caller has one line to
 * print. Session asks after it has built the application and before it loads the first scene.
 */
#include "app/ContentCheck.h"

#include "core/Block.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Node.h"
#include "supply/BlockSettingsController.h"

namespace {
constexpr const char* kStartScene = "scenes/_preload.json";
constexpr const char* kSettings = "data/GamePlaySettings.json";
constexpr const char* kCellTemplate = "templates/Block.json";
}  // namespace

std::string ContentCheck::Problem() {
    if (!engine::Resources::Exists(kStartScene))
        return std::string(kStartScene) + " is missing: there is no start-up scene";
    if (!BlockSettingsController::LoadGamePlaySettings())
        return std::string(kSettings) + " is missing or not playable (the log names the keys)";
    const engine::Node* cell = engine::Resources::LoadTemplate(kCellTemplate);
    if (!cell) return std::string(kCellTemplate) + " is missing or broken (see the log)";
    // Only the root is asked; a Block on a child does not count.
    if (!cell->GetComponent<Block>())
        return std::string(kCellTemplate) + " has no Block component at its root";
    return {};
}
