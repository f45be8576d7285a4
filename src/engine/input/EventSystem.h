#pragma once
// The pointer-event dispatcher. Each frame it takes the frame's raw pointer
// events and delivers press, begin-drag, drag, release, end-drag and click to
// the handlers of the topmost probeable hit area under the pointer (the
// nearest node up the hierarchy that implements the handler). Key and
// controller button presses go to the focus navigator (FocusNavigator), in
// the order they came with the pointer's. While disabled it delivers nothing,
// and pointers held when it was disabled are forgotten.

#include <map>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"

namespace engine {

class EventSystem : public Component {
public:
    /// Layers whose hit areas receive pointer events.
    unsigned raycastMask = 1;
    /// Screen pixels a pointer must travel before a drag begins.
    float pixelDragThreshold = 10;

    void Reflect(FieldVisitor& v) override {
        v.Field("raycastMask", raycastMask);
        v.Field("pixelDragThreshold", pixelDragThreshold);
    }

    /// The first enabled dispatcher, or null.
    static EventSystem* current();
    /// Called by the application once per frame with the frame's events.
    void Process(const std::vector<InputEvent>& events);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Press(const InputEvent& e);
    void Move(const InputEvent& e);
    void Release(const InputEvent& e);
    Node* ProbeNode(Vector2 screen) const;

    std::map<int, PointerEventData> pointers_;
};

}  // namespace engine
