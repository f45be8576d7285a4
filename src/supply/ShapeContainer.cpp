/*
 * Binds a tray slot to its own node on waking, and empties it by destroying the shape's node
 * before dropping the handle.
 */
#include "supply/ShapeContainer.h"

#include "core/BlockShape.h"
#include "engine/scene/Find.h"

void ShapeContainer::Reflect(engine::FieldVisitor& v) {
    v.Field("blockParent", blockParent);
    v.Field("blockShape", blockShape);
}

void ShapeContainer::Awake() {
    blockParent = GetNode();
}

void ShapeContainer::Reset() {
    if (BlockShape* shape = blockShape.Get()) engine::Destroy(shape->GetNode());
    blockShape.Reset();
}
