#pragma once
// Where the shell's gem balance widget sits while this panel is shown: the
// widget moves over the `spot` rectangle and is drawn above the panel, and it
// goes back to its own place when the panel closes (unless another panel's
// spot has taken it since). Showing and hiding the widget stay with the
// panel's own code; this only places it.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class BalanceSpot : public engine::Component {
public:
    /// The gem balance widget, a child of the canvas root.
    engine::Handle<engine::Node> balanceButton;
    /// A rectangle of this panel that the widget covers while the panel shows.
    engine::Handle<engine::Node> spot;

    void Reflect(engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Layout {
        engine::Vector2 anchorMin, anchorMax, pivot, position, size;
    };
    void Place(engine::Node& balance);
    /// Above the panel, which the shell brings to the front after enabling it.
    void BringToFront();

    /// The widget's own place, kept while some panel holds it elsewhere.
    static inline Layout home_{};
    static inline engine::Handle<BalanceSpot> holder_;
};
