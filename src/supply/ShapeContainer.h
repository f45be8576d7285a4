#pragma once
// One tray slot: dealt shapes are parented under it.

#include "engine/scene/Component.h"

class BlockShape;

class ShapeContainer : public engine::Component {
public:
    engine::Handle<engine::Node> blockParent;
    engine::Handle<BlockShape> blockShape;

    void Reflect(engine::FieldVisitor& v) override;

    bool IsEmpty() const { return !blockShape; }
    /// Destroys the shape in the slot, if any.
    void Reset();

protected:
    void Awake() override;
};
