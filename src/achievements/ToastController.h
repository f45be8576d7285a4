#pragma once
// A one-line message ("toast") that slides in from above the top edge, holds, and slides out
// again, one message at a time from a queue. The slide moves a fifth of the remaining way each
// frame; the hold is counted in seconds of frame time. The panel has no hit area of its own, so
// touches under a toast reach what lies beneath it. Positions are heights in the units of the
// panel's parent (the canvas), measured from its bottom edge.

#include <deque>
#include <string>
#include <utility>

#include "achievements/ToastState.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace StandardModules::Toast {

class ToastController : public engine::Component {
public:
    static constexpr float ToastDisplayTime = 4.0f;
    static constexpr float InterpolationSpeed = 0.2f;
    static constexpr float CloseThreshold = 0.1f;

    /// The panel that moves.
    engine::Handle<engine::Node> toastContainer;
    engine::Handle<engine::Text> toastText;

    void Reflect(engine::FieldVisitor& v) override;

    /// Queues `message`; a negative hang time holds it ToastDisplayTime seconds.
    virtual void Send(const std::string& message, float hangTime = -1);

    ToastState State() const { return _state; }
    std::size_t QueuedCount() const { return _toastQueue.size(); }
    float RemainingHangTime() const { return _defaultHangTime; }
    /// The text of the toast on screen (empty while hidden).
    std::string ShownText() const;

protected:
    void Awake() override;
    void Update() override;

    /// The panel's height when out of sight above the top edge, and when shown.
    virtual float HiddenY() const;
    virtual float ShownY() const;
    virtual void OnDequeued(const std::string& /*message*/) {}

    void DisplayNext();
    /// The parent's height (H) and the panel's own (h).
    float ParentHeight() const;
    float PanelHeight() const;

    ToastState _state = ToastState::Hidden;
    float _defaultHangTime = 0;
    std::deque<std::pair<std::string, float>> _toastQueue;

private:
    float PanelY() const;
    void SetPanelY(float y);
    /// One frame's step towards `target`; true once within CloseThreshold.
    bool MoveTowards(float target);
    /// Puts the panel at the parent's bottom centre, so its anchored y is a height.
    void AnchorPanel();
};

}  // namespace StandardModules::Toast
