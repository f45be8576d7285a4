/*
 * Maps the reason a game ended to a localization tag and shows the tag's text on a banner that
 * pops in, waits and shrinks away. A label with a LocalizedText gets the tag itself; a plain label
 * gets the text looked up once.
 */
#include "core/InGameMessage.h"

#include "engine/tween/Tweens.h"
#include "localization/orvane/LocalizationManager.h"
#include "localization/orvane/LocalizedText.h"

const char* InGameMessage::ReasonTag(GameOverReason reason) {
    switch (reason) {
        case GameOverReason::GRID_FILLED:
            return "txtNoSpace";
        case GameOverReason::TIME_OVER:
            return "txtTimeOver";
        case GameOverReason::BOMB_BLAST:
            return "txtBombBlast";
    }
    // Reached by a reason that has no case above.
    return "";
}

std::string InGameMessage::GetRescueReason(GameOverReason reason) {
    auto* manager = Orvane::Localization::LocalizationManager::Instance();
    if (!manager) return {};
    return manager->GetTextWithTag(ReasonTag(reason)).value_or("");
}

void InGameMessage::ShowMessage(GameOverReason reason) {
    engine::Node* view = messageView ? messageView.Get() : GetNode();
    if (engine::Text* label = txtMessageText.Get()) {
        // A localized label keeps the reason's text through a language change.
        if (auto* text = label->GetComponent<Orvane::Localization::LocalizedText>())
            text->SetTxtTag(ReasonTag(reason));
        else
            label->text = GetRescueReason(reason);
    }
    // Stops a banner still on its way out, so its delayed shrink cannot cut the new one short.
    engine::Tweens::Kill(view);
    view->transform.SetLocalScale(0.0f);
    view->SetActive(true);
    engine::Tweens::Scale(view, 1.0f, 0.2f).SetEase(animationCurve).OnComplete([view] {
        engine::Tweens::Scale(view, 0.0f, 0.2f).SetDelay(1.0f);
    });
}
