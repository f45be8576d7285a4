/*
 * Fills the game-over panel with inert copies of the board and the tray each time it is enabled,
 * and destroys them when it is disabled. A copy is made inside an inactive holder, stripped of
 * components that do more than draw, and only then woken. The replay button runs a coroutine that
 * resets the screen, waits briefly, starts a game in the same mode and hides the panel.
 */
#include "core/ZoltGameOver.h"

#include <vector>

#include "core/EndOfGameServices.h"
#include "core/UIExtentions.h"
#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneGraph.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/InputManager.h"
#include "profile/UIFeedback.h"

namespace {

bool OnlyDraws(const engine::Component& c) {
    return dynamic_cast<const engine::Image*>(&c) || dynamic_cast<const engine::Text*>(&c) ||
           dynamic_cast<const engine::CanvasGroup*>(&c);
}

/// Strips the tree of everything that does more than draw; the tree has not woken yet.
void KeepDrawingOnly(engine::Node& node) {
    // Gathered first, so that destroying components does not change the list while it is being
    // walked.
    std::vector<engine::Component*> doomed;
    for (const auto& c : node.Components()) {
        if (!OnlyDraws(*c)) doomed.push_back(c.get());
    }
    for (engine::Component* c : doomed) engine::DestroyImmediate(c);
    for (const auto& child : node.Children()) KeepDrawingOnly(*child);
}

const engine::Node* Tagged(const char* tag) {
    const std::vector<engine::Node*> found = engine::FindNodesWithTag(tag);
    if (found.empty()) {
        engine::Log::Errorf("[ZoltGameOver] no active object is tagged \"{}\": no picture of it",
                            tag);
        return nullptr;
    }
    return found.front();
}

}  // namespace

engine::Node* ZoltGameOver::StillCopy(const engine::Node* original, engine::Node* area) {
    if (!original || !area) return nullptr;
    // Copied into a sleeping holder that fills the area, so no component of the copy wakes
    // before it is stripped.
    engine::Node* holder = engine::SceneGraph::Get().CreateNode("StillPicture", area);
    // This must come before Instantiate: under an active parent the copy's components would wake
    // and could join the running game.
    holder->SetActive(false);
    holder->transform.SetAnchors({0, 0}, {1, 1});
    holder->transform.SetSizeDelta({0, 0});
    holder->transform.SetAnchoredPosition({0, 0});
    engine::Node* copy = engine::Instantiate(original, holder);
    KeepDrawingOnly(*copy);
    copy->transform.SetAnchoredPosition({0, 0});
    copy->transform.SetLocalScale(kCopyScale);
    copy->SetActive(true);
    // Waking the holder comes last; switching on the copy above has no effect in the scene until
    // then.
    holder->SetActive(true);
    return copy;
}

void ZoltGameOver::OnEnable() {
    const GameSession* session = Session();
    if (engine::Text* label = scoreText.Get())
        label->text = std::to_string(session ? session->score : 0);
    // Clears what an earlier enable may have left, so pictures never pile up in the areas.
    DestroyCopies();
    boardCopy = StillCopy(Tagged(kBoardTag), boardArea.Get());
    engine::Node* pieces = StillCopy(Tagged(kPiecesTag), piecesArea.Get());
    if (pieces) {
        // StillCopy centres nothing itself, so the pieces are pinned to the area's (0, 0) corner
        // and raised by kPiecesOffsetY.
        pieces->transform.SetAnchors({0, 0}, {0, 0});
        pieces->transform.SetAnchoredPosition({0, kPiecesOffsetY});
    }
    piecesCopy = pieces;
}

void ZoltGameOver::OnDisable() {
    DestroyCopies();
}

void ZoltGameOver::DestroyCopies() {
    // Each copy sits alone in its holder: the holder goes with it.
    for (engine::Handle<engine::Node>* copy : {&boardCopy, &piecesCopy}) {
        // A handle whose node is already gone gives null and is just reset, which makes a second
        // call harmless.
        if (engine::Node* node = copy->Get()) engine::Destroy(node->Parent());
        copy->Reset();
    }
}

void ZoltGameOver::OnReplayButtonPressed() {
    InputManager* gate = InputManager::Instance();
    // A refused press ends here, before any feedback, advert or restart; without an input manager
    // every press counts.
    if (gate && !gate->canInput(0.25f, true)) return;
    if (UIFeedback* feedback = UIFeedback::Instance()) feedback->PlayButtonPressEffect();
    EndOfGameServices& services = EndOfGameServices::Get();
    if (services.InterstitialTiming() == 1) services.ShowLoadedInterstitials(0);
    StartCoroutine(RestartGame());
}

engine::Routine ZoltGameOver::RestartGame() {
    // Held as a handle because the screen may be destroyed during the wait; it is tested again
    // afterwards.
    engine::Handle<GameScreen> screen(Screen());
    // Read before ResetGame, so the new game keeps the mode whatever the reset does to the
    // session.
    const GameMode mode = screen ? screen->Session().currentGameMode : GameMode::Mode_9X9;
    if (screen) screen->ResetGame();
    co_await engine::WaitForSeconds{0.1f};
    if (screen) screen->StartGamePlay(mode);
    UIExtentions::Deactivate(GetNode());
}
