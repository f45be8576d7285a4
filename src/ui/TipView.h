#pragma once
// The speech-bubble tip: a bubble placed against one point of its panel with
// a line of text, hidden again after a while. The panel itself lets every
// touch through; the tip never enters the screen stack. A tip given by its
// text's tag waits for the game's language to be loaded before it shows, so
// it never shows the tag itself, and follows a change of language while shown.

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "localization/orvane/LocalizationManager.h"

class TipView : public engine::Component {
public:
    engine::Handle<engine::Node> tipBubble;
    engine::Handle<engine::Text> tipText;

    void Reflect(engine::FieldVisitor& v) override;

    /// Places the bubble with its anchors and pivot at `anchor` and its anchored position at
    /// `tipPosition`; with a duration the tip hides after that many seconds.
    void ShowTipAtPosition(engine::Vector2 tipPosition, engine::Vector2 anchor,
                           const std::string& text, std::optional<float> duration = {});
    /// As ShowTipAtPosition with the text of a localization tag; the duration counts from when
    /// the bubble shows.
    void ShowTipWithTagAtPosition(engine::Vector2 tipPosition, engine::Vector2 anchor,
                                  const std::string& tag, std::optional<float> duration = {});
    void HideTip();
    /// A tip given by its tag is waiting for the language.
    bool IsWaitingForLanguage() const { return waiting_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Place(engine::Vector2 tipPosition, engine::Vector2 anchor);
    /// Shows the bubble with the tag's text now that a language is loaded.
    void ShowWaitingTip();
    void StartHideTimer(std::optional<float> duration);

    bool waiting_ = false;
    std::optional<float> waitingDuration_;
    engine::Event<Orvane::Localization::LocalizationManager::LanguagePtr, bool>::Subscription
        initialized_;
};
