#pragma once
// The only way shell panels are shown and hidden, so the screen stack stays in
// step with what is on screen. A panel with a CanvasGroup fades in and out
// briefly; the stack changes at once either way. The stack belongs to the shell
// above this layer: it follows the two events.

#include <string>

#include "engine/core/Event.h"

namespace engine {
class Node;
}

class UIExtentions {
public:
    /// Shows the panel above its siblings; with `addToStack` its name joins the screen stack.
    static void Activate(engine::Node* panel, bool addToStack);
    /// Hides the panel and takes its name off the screen stack.
    static void Deactivate(engine::Node* panel);
    /// Destroys every child of the node.
    static void ClearAllChild(engine::Node* node);

    static constexpr float kOpenDuration = 0.15f;

    /// Raised with the name of a panel shown with `addToStack`.
    static inline engine::Event<const std::string&> OnPushedEvent;
    /// Raised with the name of every panel hidden.
    static inline engine::Event<const std::string&> OnHiddenEvent;
};
