/*
 * Runs the toast panel as a state machine that Update steps once a frame. Send queues a message
 * and starts it at once if the panel is hidden; otherwise DisplayNext takes it up after the
 * current toast has slid out. Subclasses change the two heights and hear of dequeued messages,
 * while the queue and the states stay here.
 */
#include "achievements/ToastController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

namespace StandardModules::Toast {

void ToastController::Reflect(engine::FieldVisitor& v) {
    v.Field("toastContainer", toastContainer);
    v.Field("toastText", toastText);
}

void ToastController::Awake() {
    AnchorPanel();
    if (engine::Node* panel = toastContainer.Get()) {
        SetPanelY(HiddenY());
        panel->SetActive(false);
    }
}

void ToastController::AnchorPanel() {
    engine::Node* panel = toastContainer.Get();
    if (!panel) {
        engine::Log::Error("[" + GetNode()->name + "] toastContainer is not set");
        return;
    }
    const float x = panel->transform.AnchoredPosition().x;
    panel->transform.SetAnchors({0.5f, 0}, {0.5f, 0});
    panel->transform.SetPivot({0.5f, 0.5f});
    panel->transform.SetAnchoredPosition({x, HiddenY()});
}

float ToastController::ParentHeight() const {
    const engine::Node* panel = toastContainer.Get();
    const engine::Node* parent = panel ? panel->Parent() : nullptr;
    return parent ? parent->transform.Size().y : 0;
}

float ToastController::PanelHeight() const {
    const engine::Node* panel = toastContainer.Get();
    return panel ? panel->transform.Size().y : 0;
}

float ToastController::HiddenY() const {
    // The pivot is the panel's centre, so half its height above the top edge just hides it: parent
    // 1000 and panel 100 give 1050.
    return ParentHeight() + PanelHeight() * 0.5f;
}

float ToastController::ShownY() const {
    return ParentHeight() * 0.5f;
}

float ToastController::PanelY() const {
    const engine::Node* panel = toastContainer.Get();
    return panel ? panel->transform.AnchoredPosition().y : 0;
}

void ToastController::SetPanelY(float y) {
    if (engine::Node* panel = toastContainer.Get())
        panel->transform.SetAnchoredPosition({panel->transform.AnchoredPosition().x, y});
}

bool ToastController::MoveTowards(float target) {
    const float y = PanelY();
    // Each step leaves 0.8 of the distance, so the target is approached but not passed. A slide
    // from 1050 to 500 goes to 940 first and ends after about 39 frames.
    SetPanelY(y + (target - y) * InterpolationSpeed);
    return std::fabs(target - PanelY()) < CloseThreshold;
}

std::string ToastController::ShownText() const {
    if (_state == ToastState::Hidden) return {};
    const engine::Text* text = toastText.Get();
    return text ? text->text : std::string();
}

void ToastController::Send(const std::string& message, float hangTime) {
    // A hang time of 0 is kept as given; such a toast starts to leave on its first Displayed
    // frame.
    _toastQueue.emplace_back(message, hangTime < 0 ? ToastDisplayTime : hangTime);
    if (_state == ToastState::Hidden) DisplayNext();
}

void ToastController::DisplayNext() {
    engine::Node* panel = toastContainer.Get();
    if (_toastQueue.empty() || !panel) return;
    // Moved into locals before pop_front destroys the queue's element.
    auto [message, hangTime] = std::move(_toastQueue.front());
    _toastQueue.pop_front();
    OnDequeued(message);
    if (engine::Text* text = toastText.Get()) text->text = message;
    // From here on this is the time left for the current toast, which Update counts down.
    _defaultHangTime = hangTime;
    _state = ToastState::Showing;
    SetPanelY(HiddenY());
    panel->SetActive(true);
    engine::Log::Info("Toasting " + message);
}

void ToastController::Update() {
    switch (_state) {
        case ToastState::Hidden:
            break;
        case ToastState::Showing:
            if (MoveTowards(ShownY())) _state = ToastState::Displayed;
            break;
        case ToastState::Displayed:
            _defaultHangTime -= engine::Time::deltaTime;
            if (_defaultHangTime <= 0) _state = ToastState::Hiding;
            break;
        case ToastState::Hiding:
            if (MoveTowards(HiddenY())) {
                // Hidden must be set before DisplayNext, which changes the state to Showing when
                // another message waits; the other order would overwrite that.
                _state = ToastState::Hidden;
                if (engine::Node* panel = toastContainer.Get()) panel->SetActive(false);
                DisplayNext();
            }
            break;
    }
}

}  // namespace StandardModules::Toast
