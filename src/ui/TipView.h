#pragma once
// The speech-bubble tip: a bubble placed against one point of its panel with
// a line of text, hidden again after a while. The panel itself lets every
// touch through; the tip never enters the screen stack.

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

class TipView : public engine::Component {
public:
    engine::Handle<engine::Node> tipBubble;
    engine::Handle<engine::Text> tipText;

    void Reflect(engine::FieldVisitor& v) override;

    /// Places the bubble with its anchors and pivot at `anchor` and its anchored position at
    /// `tipPosition`; with a duration the tip hides after that many seconds.
    void ShowTipAtPosition(engine::Vector2 tipPosition, engine::Vector2 anchor,
                           const std::string& text, std::optional<float> duration = {});
    void HideTip();
};
