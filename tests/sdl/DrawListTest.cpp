/*
 * Arranges small node trees, has the draw list turn them into commands, and checks the order of
 * the commands, what is left out, and the colour, corners and settings they carry. Helpers create
 * canvases, images and texts, and a test finishes its tree before it builds the list, since the
 * commands reflect the tree at that moment. Most order and visibility checks compare node names,
 * so a failure shows which node was misplaced. The last test uses one label repeatedly to check
 * how text direction affects alignment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/scene/Find.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "support/EngineFixture.h"

namespace {

using engine::Node;
using engine::Vector2;

// The helpers share their names with engine components, so inside this fixture the component types
// have to be written with engine:: in front.
class DrawListTest : public testsupport::EngineTest {
protected:
    static Node* Canvas(const std::string& name, int order, engine::Scene* scene = nullptr) {
        Node* n = engine::SceneGraph::Get().CreateNode(name, nullptr, scene);
        n->AddComponent<engine::Canvas>()->sortingOrder = order;
        return n;
    }
    static engine::Image* Image(Node* parent, const std::string& name) {
        return Node::Create(name, parent)->AddComponent<engine::Image>();
    }
    static engine::Text* Text(Node* parent, const std::string& name) {
        auto* t = Node::Create(name, parent)->AddComponent<engine::Text>();
        // The name doubles as the content because a text with nothing in it is left out of the
        // list.
        t->text = name;
        return t;
    }
    /// Names of the drawn nodes, in draw order.
    std::string Drawn() {
        // Rebuilt on each call, so the result follows the current tree.
        list.Build();
        std::string out;
        for (const auto& c : list.Commands()) out += (out.empty() ? "" : " ") + c.node->name;
        return out;
    }
    // The tree must hold exactly one visible element; a wrong count is reported but does not stop
    // the call. The reference points into the list, so it should not be kept across another
    // Build().
    const engine::DrawCommand& Only() {
        list.Build();
        EXPECT_EQ(list.Commands().size(), 1u);
        return list.Commands().front();
    }

    engine::DrawList list;
};

// Sorting orders compare only within one scene. B (0) precedes A and C (both 1), yet E (-10)
// follows them because its scene was loaded later, and D (-50) comes last because it was moved out
// of its scene to persist. Inside a canvas a parent precedes its children, and siblings keep their
// creation order.
TEST_F(DrawListTest, ScenesInLoadOrderThenCanvasesBySortingOrderThenHierarchy) {
    auto& graph = engine::SceneGraph::Get();
    engine::Scene* second = graph.AttachScene(graph.NewDetachedScene("Second"), false);
    Node* a = Canvas("A", 1);
    Image(Image(a, "A1")->GetNode(), "A1.child");
    Node* nested = Node::Create("Nested", a);
    nested->AddComponent<engine::Canvas>()->sortingOrder = -100;  // drawn with its parent canvas
    Image(nested, "A.nested");
    Text(a, "A2");
    Image(Canvas("B", 0), "B1");
    Image(Canvas("C", 1), "C1");  // same order as A: stays after it
    Image(Canvas("E", -10, second), "E1");
    Node* d = Canvas("D", -50);
    engine::DontDestroyOnLoad(d);
    Image(d, "D1");
    // There is no canvas above this image, so it must be missing from the result.
    Image(Node::Create("NoCanvas"), "Loose");

    EXPECT_EQ(Drawn(), "B1 A1 A1.child A.nested A2 C1 E1 D1");
}

// Each element has one reason of its own to be invisible, so an unexpected name in the result
// points to the check that failed.
TEST_F(DrawListTest, LeavesOutWhatCannotBeSeen) {
    Node* canvas = Canvas("Canvas", 0);
    Image(canvas, "Visible");
    Image(canvas, "InactiveNode")->GetNode()->SetActive(false);
    Node* hidden = Node::Create("HiddenParent", canvas);
    Image(hidden, "UnderInactiveParent");
    hidden->SetActive(false);
    Image(canvas, "DisabledImage")->SetEnabled(false);
    Image(canvas, "ClearColour")->color.a = 0;
    Node* faded = Node::Create("Faded", canvas);
    faded->AddComponent<engine::CanvasGroup>()->alpha = 0;
    Image(faded, "UnderInvisibleGroup");
    Image(canvas, "Empty")->fillAmount = 0;
    // One zero side is enough to leave it out, even with a height of 50.
    Image(canvas, "ZeroSize")->GetNode()->transform.SetSizeDelta({0, 50});
    // This node has an empty name too. If it were drawn, the result would be "Visible " with a
    // trailing space, so the comparison still notices.
    Text(canvas, "")->text.clear();
    // No frame runs between this call and the build, so the node must drop out as soon as its
    // destruction is requested.
    engine::Destroy(Image(canvas, "BeingDestroyed")->GetNode());
    Node* off = Canvas("DisabledCanvas", 0);
    off->GetComponent<engine::Canvas>()->SetEnabled(false);
    Image(off, "UnderDisabledCanvas");
    auto& graph = engine::SceneGraph::Get();
    // Canvas and image are both enabled here; belonging to the asset scene is what hides them.
    Node* asset = Canvas("AssetCanvas", 0, graph.AssetScene());
    Image(asset, "InAssetScene");

    EXPECT_EQ(Drawn(), "Visible");
}

TEST_F(DrawListTest, ColourAlphaIsMultipliedByEveryEnabledGroupAbove) {
    Node* outer = Node::Create("Outer");  // a group above the canvas counts too
    outer->AddComponent<engine::CanvasGroup>()->alpha = 0.8f;
    Node* canvas = Node::Create("Canvas", outer);
    canvas->AddComponent<engine::Canvas>();
    Node* inner = Node::Create("Inner", canvas);
    inner->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    // A second group on the same node, switched off. It must be skipped without hiding the enabled
    // group next to it.
    auto* off = inner->AddComponent<engine::CanvasGroup>();
    off->alpha = 0.1f;
    off->SetEnabled(false);
    engine::Image* image = Image(inner, "Image");
    image->color = {0.2f, 0.4f, 0.6f, 0.5f};

    const engine::DrawCommand& c = Only();
    // 0.8 * 0.5 from the groups, times the image's own 0.5, gives 0.2. Counting the disabled group
    // would give 0.02.
    EXPECT_FLOAT_EQ(c.color.a, 0.8f * 0.5f * 0.5f);
    // AlphaOf() covers the groups alone (0.4), so the image's alpha is multiplied in to match the
    // command.
    EXPECT_FLOAT_EQ(c.color.a, engine::CanvasGroup::AlphaOf(image->GetNode()) * image->color.a);
    // Only alpha is scaled; the colour channels pass through unchanged.
    EXPECT_EQ(c.color.r, 0.2f);
    EXPECT_EQ(c.color.b, 0.6f);
}

TEST_F(DrawListTest, CornersAreTheRectMappedByTheWorldTransform) {
    Node* canvas = Canvas("Canvas", 0);  // scales reference units to world units (1/100)
    engine::Image* image = Image(canvas, "Turned");
    auto& t = image->GetNode()->transform;
    t.SetAnchoredPosition({100, 50});
    t.SetSizeDelta({200, 100});
    t.SetLocalRotation(90);
    t.SetLocalScale(2.0f);

    // Local (x, y) -> (-2y, 2x) + (100, 50), then / 100.
    const Vector2 expected[] = {{2.0f, -1.5f}, {2.0f, 2.5f}, {0.0f, 2.5f}, {0.0f, -1.5f}};
    // The corners run bottom-left, bottom-right, top-right, top-left as seen before the turn. The
    // unturned rect reaches from (-100, -50) to (100, 50); its first corner becomes (100, -200)
    // after turn and scale, (200, -150) after the move, and (2, -1.5) in world units.
    const engine::DrawCommand& c = Only();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(c.corners[static_cast<std::size_t>(i)].x, expected[i].x, 1e-4);
        EXPECT_NEAR(c.corners[static_cast<std::size_t>(i)].y, expected[i].y, 1e-4);
    }
}

TEST_F(DrawListTest, CarriesImageAndTextSettings) {
    Node* canvas = Canvas("Canvas", 0);
    Node* scaled = Node::Create("Scaled", canvas);
    // The two scales differ so that the checks below can tell which one text sizes follow.
    scaled->transform.SetLocalScale({1.5f, 2.0f});
    engine::Image* image = Image(scaled, "Image");
    // The sprite is made in memory, with a size unrelated to the node's rect, so the native size
    // in the command can only come from the sprite data.
    image->sprite = engine::Sprite(
        std::make_shared<engine::SpriteData>(engine::SpriteData{"sprites/x.svg", 64, 32}));
    image->fillAmount = 0.25f;
    image->fillMethod = engine::FillMethod::Radial360;
    image->fillOrigin = 2;
    image->preserveAspect = true;
    engine::Text* text = Text(scaled, "Label");
    text->GetNode()->transform.SetSizeDelta({300, 80});
    text->fontSize = 40;
    text->minSize = 12;
    text->font = "Noto Sans Arabic";
    text->alignment = engine::TextAnchor::LowerRight;
    text->wrap = false;
    text->bold = true;
    text->bestFit = true;
    text->lineSpacing = 1.5f;

    list.Build();
    // An assertion, because the checks below index both commands. The image was created first and
    // so comes first.
    ASSERT_EQ(list.Commands().size(), 2u);
    const engine::ImageDraw& i = list.Commands()[0].image;
    EXPECT_EQ(i.sprite, "sprites/x.svg");
    EXPECT_EQ(i.nativeSize, (Vector2{64, 32}));
    EXPECT_EQ(i.fillAmount, 0.25f);
    EXPECT_EQ(i.fillMethod, engine::FillMethod::Radial360);
    EXPECT_EQ(i.fillOrigin, 2);
    EXPECT_TRUE(i.preserveAspect);

    // Sizes are in reference units, grown with the node's vertical scale.
    const engine::TextDraw& t = list.Commands()[1].text;
    EXPECT_EQ(list.Commands()[1].kind, engine::DrawCommand::Kind::Text);
    EXPECT_EQ(t.text, "Label");
    EXPECT_EQ(t.font, "Noto Sans Arabic");
    // 40 * 2.0 = 80; the horizontal scale of 1.5 would give 60. The minimum size grows alike, 12
    // to 24, which keeps the best-fit range in proportion.
    EXPECT_NEAR(t.fontSize, 80, 1e-3);
    EXPECT_NEAR(t.minSize, 24, 1e-3);
    // The width also takes the vertical scale: 300 * 2.0 = 600, not 450. Text and layout box grow
    // by the same factor, so lines break at the same places.
    EXPECT_NEAR(t.layoutSize.x, 600, 1e-2);
    EXPECT_NEAR(t.layoutSize.y, 160, 1e-2);
    EXPECT_EQ(t.alignment, engine::TextAnchor::LowerRight);
    EXPECT_FALSE(t.wrap);
    EXPECT_TRUE(t.bold);
    EXPECT_TRUE(t.bestFit);
    EXPECT_EQ(t.lineSpacing, 1.5f);
}

}  // namespace

namespace {

// Needs the engine set-up but none of the helpers above.
class RightToLeftDrawTest : public testsupport::EngineTest {};

TEST_F(RightToLeftDrawTest, ARightToLeftParagraphMirrorsItsHorizontalAlignment) {
    struct Case {
        const char* text;
        engine::TextAnchor set, drawn;
    };
    // The first letter decides the direction: leading digits are passed over, so "12 " before
    // right-to-left letters still mirrors, while a Latin word in front keeps the alignment. Only
    // left and right swap; the vertical part and centred text stay as set.
    const Case cases[] = {
        {"\u0627\u0644\u0635\u0648\u062A: 5", engine::TextAnchor::MiddleLeft,
         engine::TextAnchor::MiddleRight},
        {"\u0627\u0644\u0635\u0648\u062A", engine::TextAnchor::UpperRight,
         engine::TextAnchor::UpperLeft},
        {"\u0627\u0644\u0635\u0648\u062A", engine::TextAnchor::LowerCenter,
         engine::TextAnchor::LowerCenter},
        {"12 \u0627\u0644\u0635\u0648\u062A", engine::TextAnchor::LowerLeft,
         engine::TextAnchor::LowerRight},
        {"Sound: \u0627\u0644\u0635\u0648\u062A", engine::TextAnchor::MiddleLeft,
         engine::TextAnchor::MiddleLeft},
    };
    Node* canvas = engine::SceneGraph::Get().CreateNode("Canvas", nullptr, nullptr);
    canvas->AddComponent<engine::Canvas>();
    auto* label = Node::Create("Label", canvas)->AddComponent<engine::Text>();
    engine::DrawList list;
    // The same label is changed and rebuilt for each case. One command per build also shows that
    // Build() replaces the earlier commands instead of adding to them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->text = c.text;
        label->alignment = c.set;
        list.Build();
        ASSERT_EQ(list.Commands().size(), 1u);
        EXPECT_EQ(list.Commands().front().text.alignment, c.drawn);
    }
}

}  // namespace
