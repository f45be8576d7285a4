#pragma once
// One tray slot: dealt shapes are parented under it.

#include <string>
#include <vector>

#include "engine/core/Math.h"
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
    /// Puts the shape into the slot at `scale`, `offset` units to the right, and slides it
    /// in over `duration` seconds after `delay`.
    void SlideIn(BlockShape& shape, engine::Vector2 scale, float offset, float delay,
                 float duration);

    /// A copy of a shape template named as the template (saved games find shapes by
    /// name), turned to `rotation` degrees about the view axis.
    static BlockShape* InstantiateShape(const BlockShape& shapeTemplate, float rotation);
    /// Moves every shape left into the first empty slot before it, sliding it across, so
    /// the empty slots end up last.
    static void CloseUp(const std::vector<engine::Handle<ShapeContainer>>& slots);
    /// Removes the copy suffix the engine gives instantiated nodes.
    static void StripCloneSuffix(std::string& name);

protected:
    void Awake() override;
};
