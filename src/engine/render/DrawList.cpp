/*
 * Walks the node trees and turns each visible Image and Text into a DrawCommand. Build gathers one
 * scene's topmost canvases at a time into canvases_, sorts them and hands each to AddTree, while
 * BuildAhead gives AddTree its root directly with ahead_ set. The alpha of the groups above
 * travels down as an argument, and Begin multiplies it into the graphic's colour before a command
 * is added. Hash stands apart from the walk and reduces a finished command to a number.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/render/TextScript.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneGraph.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

/// The same product as CanvasGroup::AlphaOf, one node at a time, so the walk
/// carries it down instead of climbing to the root for every graphic.
float OwnGroupAlpha(const Node& node) {
    float a = 1.0f;
    for (const auto& c : node.Components()) {
        if (c->IsPendingDestroy()) continue;
        // A disabled group counts as 1, and several enabled groups on one node multiply together.
        if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->Enabled())
            a *= g->alpha;
    }
    return a;
}

const Canvas* CanvasOf(const Node& node) {
    for (const auto& c : node.Components()) {
        if (c->IsPendingDestroy()) continue;
        // A disabled canvas is returned too: CollectCanvases needs to see it in order to stop
        // there.
        if (const auto* canvas = dynamic_cast<const Canvas*>(c.get())) return canvas;
    }
    return nullptr;
}

std::array<Vector2, 4> WorldCorners(const RectTransform& t) {
    const Rect r = t.GetRect();
    const Matrix2D& m = t.LocalToWorldMatrix();
    // Each corner goes through the matrix by itself, so a rotated node gives a rotated quad rather
    // than its bounding box.
    return {m.MultiplyPoint({r.xMin(), r.yMin()}), m.MultiplyPoint({r.xMax(), r.yMin()}),
            m.MultiplyPoint({r.xMax(), r.yMax()}), m.MultiplyPoint({r.xMin(), r.yMax()})};
}

/// Reference units per local unit along the node's vertical axis: text grows
/// with the height of its glyphs, so the vertical scale sizes the font.
float VerticalReferenceScale(const RectTransform& t) {
    const Matrix2D& m = t.LocalToWorldMatrix();
    // The length of (c, d) ignores rotation and flipping: (0, 2), (2, 0) and (0, -2) all give 2 *
    // pixelsPerUnit.
    return std::sqrt(m.c * m.c + m.d * m.d) * Camera::pixelsPerUnit;
}

/// FNV-1a, fed field by field.
class Hasher {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 0x100000001b3ull;
    }
    template <typename T>
    void Add(const T& v) {
        // Hashes the raw bytes of the object, so pass only plain values without padding or
        // pointers. Structs and strings go through the overloads below.
        Bytes(&v, sizeof v);
    }
    void Add(std::string_view s) {
        // The length goes in first so that neighbouring strings cannot run together: "ab" then "c"
        // must differ from "a" then "bc".
        Add(s.size());
        Bytes(s.data(), s.size());
    }
    void Add(Vector2 v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(Color c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

// A new ImageDraw field that affects the picture has to be added here as well, or a change to it
// leaves the hash as it was.
void AddImageFields(Hasher& h, const ImageDraw& d) {
    h.Add(d.sprite);
    h.Add(d.nativeSize);
    h.Add(d.fillAmount);
    h.Add(d.fillMethod);
    h.Add(d.fillOrigin);
    h.Add(d.preserveAspect);
}

void AddTextFields(Hasher& h, const TextDraw& d) {
    h.Add(d.text);
    h.Add(d.font);
    h.Add(d.fontSize);
    h.Add(d.minSize);
    h.Add(d.layoutSize);
    h.Add(d.alignment);
    h.Add(d.wrap);
    h.Add(d.bold);
    h.Add(d.bestFit);
    h.Add(d.lineSpacing);
}

}  // namespace

std::uint64_t DrawList::Hash(const DrawCommand& c) {
    Hasher h;
    h.Add(c.kind);
    for (const Vector2& corner : c.corners) h.Add(corner);
    h.Add(c.color);
    h.Add(c.overScreen);
    // Only the part that matches the kind is hashed, since the other holds defaults. The node
    // pointer is left out because it does not affect what is drawn.
    if (c.kind == DrawCommand::Kind::Image)
        AddImageFields(h, c.image);
    else
        AddTextFields(h, c.text);
    return h.Value();
}

void DrawList::Build() {
    commands_.clear();
    SceneGraph& graph = SceneGraph::Get();
    for (const auto& scene : graph.LoadedScenes()) AddScene(*scene);
    AddScene(*graph.DontDestroyScene());
}

void DrawList::BuildAhead(const Node& root) {
    commands_.clear();
    // Set only for this walk; left on, it would make the next Build list inactive nodes and
    // disabled components.
    ahead_ = true;
    AddTree(&root, 1.0f);
    ahead_ = false;
}

void DrawList::AddScene(const Scene& scene) {
    // Emptied for each scene, so sorting orders compete only within one: order 100 in the first
    // scene still lies under order 0 in the second.
    canvases_.clear();
    for (const auto& root : scene.Roots()) CollectCanvases(root.get(), 1.0f);
    std::stable_sort(
        canvases_.begin(), canvases_.end(),
        [](const RootCanvas& a, const RootCanvas& b) { return a.sortingOrder < b.sortingOrder; });
    for (const RootCanvas& c : canvases_) AddTree(c.node, c.alphaAbove);
}

void DrawList::CollectCanvases(const Node* node, float alphaAbove) {
    if (!node->ActiveInHierarchy() || node->IsPendingDestroy()) return;
    if (const Canvas* canvas = CanvasOf(*node)) {
        // A disabled canvas is not listed, yet the walk still ends here, so enabled canvases
        // nested below it are not drawn either.
        if (canvas->Enabled()) canvases_.push_back({node, canvas->sortingOrder, alphaAbove});
        return;  // canvases below this one are drawn as part of it
    }
    // The canvas node's own group is not in alphaAbove, because the return above comes first;
    // AddTree multiplies it in once. With 0.5 above the canvas and 0.5 on it, alphaAbove is 0.5
    // and its graphics get 0.25.
    const float alpha = alphaAbove * OwnGroupAlpha(*node);
    for (const auto& child : node->Children()) CollectCanvases(child.get(), alpha);
}

void DrawList::AddTree(const Node* node, float alphaAbove) {
    if (node->IsPendingDestroy() || (!ahead_ && !node->ActiveInHierarchy())) return;
    // Looking ahead ignores groups, so a screen faded out to 0 is still listed. A graphic's own
    // colour alpha still counts in Begin.
    const float alpha = ahead_ ? 1.0f : alphaAbove * OwnGroupAlpha(*node);
    for (const auto& c : node->Components()) {
        if ((!ahead_ && !c->Enabled()) || c->IsPendingDestroy()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get()))
            AddImage(*image, alpha);
        else if (const auto* text = dynamic_cast<const Text*>(c.get()))
            AddText(*text, alpha);
    }
    for (const auto& child : node->Children()) AddTree(child.get(), alpha);
}

// Adds the command before its details are filled in, so callers do their own rejections first. The
// pointer is good only until the next command is added, which may move the storage; null means the
// graphic is fully transparent.
DrawCommand* DrawList::Begin(DrawCommand::Kind kind, const Node* node, Color color, float alpha) {
    color.a *= alpha;
    if (color.a <= 0.0f) return nullptr;
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = kind;
    cmd.node = node;
    cmd.color = color;
    cmd.corners = WorldCorners(node->transform);
    return &cmd;
}

void DrawList::AddImage(const Image& image, float alpha) {
    const Vector2 size = image.GetTransform().Size();
    if (image.fillAmount <= 0.0f || size.x == 0.0f || size.y == 0.0f) return;
    DrawCommand* cmd = Begin(DrawCommand::Kind::Image, image.GetNode(), image.color, alpha);
    if (!cmd) return;
    ImageDraw& d = cmd->image;
    d.sprite = image.sprite ? std::string_view(image.sprite.Path()) : std::string_view{};
    d.nativeSize = {static_cast<float>(image.sprite.Width()),
                    static_cast<float>(image.sprite.Height())};
    // Zero and below returned early, so the amount passed on is above 0 and at most 1.
    d.fillAmount = std::min(image.fillAmount, 1.0f);
    d.fillMethod = image.fillMethod;
    d.fillOrigin = image.fillOrigin;
    d.preserveAspect = image.preserveAspect;
    cmd->overScreen = image.overScreen;
}

// Centred anchors fall to the default and stay as they are; applying the swap twice gives the
// first anchor back.
TextAnchor MirroredAnchor(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
            return TextAnchor::UpperRight;
        case TextAnchor::UpperRight:
            return TextAnchor::UpperLeft;
        case TextAnchor::MiddleLeft:
            return TextAnchor::MiddleRight;
        case TextAnchor::MiddleRight:
            return TextAnchor::MiddleLeft;
        case TextAnchor::LowerLeft:
            return TextAnchor::LowerRight;
        case TextAnchor::LowerRight:
            return TextAnchor::LowerLeft;
        default:
            return a;
    }
}

void DrawList::AddText(const Text& text, float alpha) {
    if (text.text.empty()) return;
    DrawCommand* cmd = Begin(DrawCommand::Kind::Text, text.GetNode(), text.color, alpha);
    if (!cmd) return;
    const float scale = VerticalReferenceScale(text.GetTransform());
    TextDraw& d = cmd->text;
    d.text = text.text;
    d.font = text.font;
    // Only the wanted size follows the player's setting; the minimum and the box do not. With
    // fontSize 30, minSize 10, scale 2 and textScale 1.5, the label asks for 90 with a minimum of
    // 20.
    d.fontSize = text.fontSize * scale * textScale;
    d.minSize = text.minSize * scale;
    // Width is scaled by the vertical factor too, which keeps the box in the font's units when a
    // node is stretched unevenly.
    d.layoutSize = text.GetTransform().Size() * scale;
    d.alignment = TextScript::IsRightToLeftParagraph(text.text) ? MirroredAnchor(text.alignment)
                                                                : text.alignment;
    d.wrap = text.wrap;
    d.bold = text.bold;
    d.bestFit = text.bestFit;
    d.lineSpacing = text.lineSpacing;
}

}  // namespace engine
