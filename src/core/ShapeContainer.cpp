/*
 * Fills, empties and packs the tray slots. A copy made from a template is handed to a slot, which
 * parents it under its own node and slides it to anchored x 0. The blockShape handle alone decides
 * whether a slot counts as empty, so a move has to update the node's parent and the handles
 * together.
 */
#include "core/ShapeContainer.h"

#include "core/BlockShape.h"
#include "engine/scene/Find.h"
#include "engine/tween/Tweens.h"

void ShapeContainer::Reflect(engine::FieldVisitor& v) {
    v.Field("blockParent", blockParent);
    v.Field("blockShape", blockShape);
}

void ShapeContainer::Awake() {
    blockParent = GetNode();
}

void ShapeContainer::Reset() {
    if (BlockShape* shape = blockShape.Get()) engine::Destroy(shape->GetNode());
    // Clearing the handle makes the slot read as empty at once, whenever the node itself goes.
    blockShape.Reset();
}

void ShapeContainer::SlideIn(BlockShape& shape, engine::Vector2 scale, float offset, float delay,
                             float duration) {
    engine::Node* node = shape.GetNode();
    node->SetParent(blockParent.Get(), false);
    blockShape = &shape;
    node->transform.SetLocalScale(scale);
    node->transform.SetAnchoredPosition({offset, 0});
    engine::Tweens::AnchorPosX(node, 0, duration).SetDelay(delay).SetEase(engine::Ease::OutQuad);
}

void ShapeContainer::StripCloneSuffix(std::string& name) {
    static constexpr std::string_view kSuffix = "(Clone)";
    // "Block(Clone)" becomes "Block"; a name without the suffix stays as it is, and only one
    // suffix is removed per call.
    if (name.ends_with(kSuffix)) name.resize(name.size() - kSuffix.size());
}

BlockShape* ShapeContainer::InstantiateShape(const BlockShape& shapeTemplate, float rotation) {
    BlockShape* shape = engine::Instantiate(&shapeTemplate);
    engine::Node* node = shape->GetNode();
    StripCloneSuffix(node->name);
    node->transform.SetLocalRotation(rotation);
    return shape;
}

void ShapeContainer::CloseUp(const std::vector<engine::Handle<ShapeContainer>>& slots) {
    int firstEmpty = -1;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        ShapeContainer* slot = slots[static_cast<std::size_t>(i)].Get();
        if (!slot) continue;
        if (slot->IsEmpty()) {
            if (firstEmpty < 0) firstEmpty = i;
            continue;
        }
        if (firstEmpty < 0) continue;
        ShapeContainer* target = slots[static_cast<std::size_t>(firstEmpty)].Get();
        BlockShape* shape = slot->blockShape.Get();
        shape->GetNode()->SetParent(target->blockParent.Get(), true);
        target->blockShape = shape;
        slot->blockShape.Reset();
        engine::Tweens::AnchorPosX(shape->GetNode(), 0, 0.3f)
            .SetDelay(0.1f)
            .SetEase(engine::Ease::OutQuad);
        // Going back lets the next gap be found again. With slots empty, empty, A, B: A moves to
        // 0, the walk resumes at 1, finds it empty, and B moves there from 3.
        i = firstEmpty;  // the walk continues after the slot just filled
        firstEmpty = -1;
    }
}
