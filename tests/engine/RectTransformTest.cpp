/*
 * Checks the layout arithmetic of node transforms against values worked out by hand: rectangles
 * from anchors, pivot and size, world placement through a parent chain, and reparenting. It also
 * covers sibling order and path lookup. The y axis points up and rotations are in degrees,
 * counter-clockwise.
 */
#include <gtest/gtest.h>

#include "engine/scene/Find.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector2;

class RectTransformTest : public testsupport::EngineTest {};

// The tolerance absorbs float rounding, for instance from the quarter turn below.
void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << "x";
    EXPECT_NEAR(a.y, b.y, 1e-3) << "y";
}

TEST_F(RectTransformTest, AnchorsPivotAndSizeDefineTheRectangleInTheParent) {
    engine::Node* parent = engine::Node::Create("Parent");
    parent->transform.SetSizeDelta({400, 200});  // pivot centre: rect from (-200,-100)
    engine::Node* child = engine::Node::Create("Child", parent);

    // `rect` is measured from the child's own pivot, `local` is that pivot seen from the parent's.
    // For the top-left case the anchor lies at (-200, 100), and adding (5, -5) gives (-195, 95).
    // Where the anchors are apart, sizeDelta is added to their distance: 400 - 20 = 380 wide and
    // 200 - 10 = 190 high.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, pos, sizeDelta;
        engine::Rect rect;
        Vector2 local;
    } cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {50, 40},
         {-25, -20, 50, 40},
         {10, 20}},
        {"top-left corner, pivot top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {5, -5},
         {50, 40},
         {0, -40, 50, 40},
         {-195, 95}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -10},
         {-190, -95, 380, 190},
         {0, 0}},
        {"stretched across the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 30},
         {0, 60},
         {-200, 0, 400, 60},
         {0, -70}},
    };
    // The same child serves all cases. Each one sets all five inputs, so nothing carries over from
    // the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        child->transform.SetAnchors(c.anchorMin, c.anchorMax);
        child->transform.SetPivot(c.pivot);
        child->transform.SetAnchoredPosition(c.pos);
        child->transform.SetSizeDelta(c.sizeDelta);
        EXPECT_EQ(child->transform.GetRect(), c.rect);
        ExpectNear(child->transform.LocalPosition(), c.local);
    }
}

TEST_F(RectTransformTest, WorldTransformFollowsTheParentChainAndConvertsBothWays) {
    engine::Node* parent = engine::Node::Create("Parent");
    parent->transform.SetAnchoredPosition({100, 0});
    parent->transform.SetLocalRotation(90);
    parent->transform.SetLocalScale(2.0f);
    engine::Node* child = engine::Node::Create("Child", parent);
    child->transform.SetAnchoredPosition({10, 0});

    // (10, 0) turned by 90 degrees is (0, 10), doubled (0, 20), and the parent's (100, 0) is added
    // last.
    ExpectNear(child->transform.Position(),
               {100, 20});  // turned a quarter counter-clockwise, doubled
    EXPECT_FLOAT_EQ(child->transform.Rotation(), 90);
    ExpectNear(child->transform.InverseTransformPoint({100, 20}), {0, 0});
    ExpectNear(child->transform.TransformPoint({5, 0}), {100, 30});

    child->transform.SetPosition({0, 0});
    ExpectNear(child->transform.Position(), {0, 0});
    // The way back: (0, 0) minus (100, 0) is (-100, 0), turned back (0, 100), and halved (0, 50).
    ExpectNear(child->transform.AnchoredPosition(), {0, 50});
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlacementWhenAskedTo) {
    engine::Node* a = engine::Node::Create("A");
    a->transform.SetAnchoredPosition({50, 50});
    a->transform.SetLocalScale(0.5f);
    engine::Node* b = engine::Node::Create("B");
    b->transform.SetAnchoredPosition({-30, 10});
    engine::Node* item = engine::Node::Create("Item", a);
    item->transform.SetAnchoredPosition({20, 0});
    // (50, 50) + 0.5 * (20, 0) = (60, 50).
    const Vector2 world = item->transform.Position();

    item->SetParent(b, true);
    ExpectNear(item->transform.Position(), world);
    // B has scale 1, so the item must take on the 0.5 itself to keep its size.
    ExpectNear(item->transform.LossyScale(), {0.5f, 0.5f});

    item->SetParent(a, false);
    // Without keeping the world placement, the anchored position it had under B, (60, 50) - (-30,
    // 10) = (90, 40), is carried over unchanged and the item moves on screen.
    ExpectNear(item->transform.AnchoredPosition(), (world - Vector2{-30, 10}));
}

TEST_F(RectTransformTest, SiblingOrderAndPaths) {
    engine::Node* root = engine::Node::Create("Root");
    engine::Node* x = engine::Node::Create("X", root);
    engine::Node* y = engine::Node::Create("Y", root);
    engine::Node::Create("Z", y);
    EXPECT_EQ(root->Find("Y/Z")->Path(), "/Root/Y/Z");
    // Paths given to Find are relative to the node, and ".." climbs to its parent.
    EXPECT_EQ(y->Find("../X"), x);
    EXPECT_EQ(root->Find("Nope"), nullptr);
    x->SetAsLastSibling();
    // The order was X, Y; moving X to the end makes it Y, X.
    EXPECT_EQ(root->GetChild(1), x);
    EXPECT_EQ(x->SiblingIndex(), 1);
}

}  // namespace
