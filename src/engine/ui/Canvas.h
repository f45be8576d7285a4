#pragma once
// The root of a user-interface tree: sizes its node to the reference
// resolution and scales it to world units, so children are laid out in
// reference units (see Camera).

#include "engine/scene/Component.h"

namespace engine {

class Canvas : public Component {
public:
    /// Canvases draw in this order (higher on top), then in hierarchy order.
    int sortingOrder = 0;

    void Reflect(FieldVisitor& v) override { v.Field("sortingOrder", sortingOrder); }
    /// Applies the reference size and world scale to the node.
    void Fit();

protected:
    void Awake() override { Fit(); }
};

}  // namespace engine
