/*
 * Turns a parsed JSON document into nodes in two passes. The first pass recurses through the
 * document, creating or copying nodes, applying rects and adding components, while noting which
 * JSON object belongs to which component. The second pass walks those notes and loads the fields.
 * The notes point into the caller's document, so it must stay alive and unchanged until the second
 * pass ends. Bad content is logged or skipped piece by piece; a null result is kept for a document
 * or root that can't be built.
 */
#include "engine/scene/SceneLoader.h"

#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonLimits.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Node.h"
#include "engine/scene/PathRefCodec.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneGraph.h"

namespace engine {
namespace {

// One component whose fields await the second pass. The handle lets that pass notice a component
// that has gone; `fields` borrows from the document and owns nothing.
struct PendingFields {
    Handle<Component> component;
    const nlohmann::json* fields;
};

// Accepts a pair or a single number for both axes: "scale": 2 gives (2, 2). Returns false without
// logging when the key is absent or malformed.
bool ReadVec(const nlohmann::json& rect, const char* key, Vector2& out) {
    auto it = rect.find(key);
    if (it == rect.end()) return false;
    float both = 0;
    if (it->is_number() && NumberAs(*it, both)) {
        out = {both, both};
        return true;
    }
    // Parsed into a local first, so [3, "x"] leaves `out` untouched rather than half written.
    Vector2 v;
    if (!it->is_array() || it->size() != 2 || !NumberAs((*it)[0], v.x) || !NumberAs((*it)[1], v.y))
        return false;
    out = v;
    return true;
}

/// The value of `key` when it has the type `T` reads; else `fallback`, and a
/// log line names the key (a key that is absent is no error).
template <class T>
T TypedKey(const nlohmann::json& j, const char* key, T fallback, std::string_view where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    // Chosen at compile time, so T is either bool or std::string; another type would fall into the
    // string branch and not compile properly.
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) return it->get<bool>();
    } else {
        if (it->is_string()) return it->get<std::string>();
    }
    Log::Errorf("[Content] {}: key \"{}\" must be a {}, got {}; using {}", where, key,
                std::is_same_v<T, bool> ? "boolean" : "string", it->dump(),
                nlohmann::json(fallback).dump());
    return fallback;
}

// Looks up a preset by exact, case-sensitive name; `min` and `max` are written only on a match. Y
// runs upwards: "top" has y = 1, and "stretchTop" spans (0, 1) to (1, 1), the full width along the
// upper edge.
bool AnchorPreset(std::string_view name, Vector2& min, Vector2& max) {
    struct Preset {
        std::string_view name;
        Vector2 min, max;
    };
    static const Preset presets[] = {
        {"center", {0.5f, 0.5f}, {0.5f, 0.5f}}, {"top", {0.5f, 1}, {0.5f, 1}},
        {"bottom", {0.5f, 0}, {0.5f, 0}},       {"left", {0, 0.5f}, {0, 0.5f}},
        {"right", {1, 0.5f}, {1, 0.5f}},        {"topLeft", {0, 1}, {0, 1}},
        {"topRight", {1, 1}, {1, 1}},           {"bottomLeft", {0, 0}, {0, 0}},
        {"bottomRight", {1, 0}, {1, 0}},        {"stretch", {0, 0}, {1, 1}},
        {"stretchH", {0, 0.5f}, {1, 0.5f}},     {"stretchV", {0.5f, 0}, {0.5f, 1}},
        {"stretchTop", {0, 1}, {1, 1}},         {"stretchBottom", {0, 0}, {1, 0}},
    };
    for (auto& p : presets) {
        if (p.name == name) {
            min = p.min;
            max = p.max;
            return true;
        }
    }
    return false;
}

void ApplyRect(Node* node, const nlohmann::json& rect, std::string_view where) {
    if (!rect.is_object()) return;
    RectTransform& t = node->transform;
    Vector2 v;
    // The preset goes first so that explicit anchors can refine it: "stretch" with "anchorMin":
    // [0, 0.5] ends as (0, 0.5) to (1, 1). Keys that are absent leave the transform's value alone,
    // which is how a template copy keeps its own rect.
    if (auto it = rect.find("anchor"); it != rect.end()) {
        Vector2 mn, mx;
        if (it->is_string() && AnchorPreset(it->get<std::string>(), mn, mx))
            t.SetAnchors(mn, mx);
        else
            Log::Errorf("[Content] {}: unknown anchor preset {}", where, it->dump());
    }
    if (ReadVec(rect, "anchorMin", v)) t.SetAnchorMin(v);
    if (ReadVec(rect, "anchorMax", v)) t.SetAnchorMax(v);
    if (ReadVec(rect, "pivot", v)) t.SetPivot(v);
    if (ReadVec(rect, "pos", v)) t.SetAnchoredPosition(v);
    if (ReadVec(rect, "size", v)) t.SetSizeDelta(v);
    if (ReadVec(rect, "scale", v)) t.SetLocalScale(v);
    float rot = 0;
    if (auto it = rect.find("rot"); it != rect.end() && NumberAs(*it, rot)) t.SetLocalRotation(rot);
}

// Holds the state of one build: target scene, log prefix and the list of pending fields. Call
// Build for each root first, then LoadAllFields once with the roots that were made.
class Builder {
public:
    Builder(Scene* scene, std::string location) : scene_(scene), location_(std::move(location)) {}

    // Creates the node for `j` and, recursively, its subtree. Null means that nothing was created
    // for this node, so its children are dropped too; a failed child is skipped and its siblings
    // still get built.
    Node* Build(const nlohmann::json& j, Node* parent) {
        if (!j.is_object()) {
            Log::Errorf("[Content] {}: a node must be an object", location_);
            return nullptr;
        }
        SceneGraph& graph = SceneGraph::Get();
        Node* node = nullptr;
        const std::string name = TypedKey(j, "name", std::string("Node"), location_);
        const std::string templatePath = TypedKey(j, "template", std::string(), location_);
        if (!templatePath.empty()) {
            Node* original = Resources::LoadTemplate(templatePath);
            if (!original) {
                Log::Errorf("[Content] {}: node '{}' names a missing template \"{}\"", location_,
                            name, templatePath);
                return nullptr;
            }
            node = graph.Instantiate(original, parent, false);
            // Instantiate takes no scene, so a copy without a parent has to be moved to the one
            // being built. With a parent this isn't needed.
            if (!parent) graph.MoveToRoots(node, scene_);
            // A copy keeps the template's name unless the node gives a usable one.
            if (auto n = j.find("name"); n == j.end() || !n->is_string())
                node->name = original->name;
            else
                node->name = name;
        } else {
            node = graph.CreateNode(name, parent, scene_);
        }
        // Taken after the node has its final name and parent, so that log lines show its real
        // path.
        const std::string where = location_ + ": " + node->Path();
        if (j.contains("tag")) node->tag = TypedKey(j, "tag", std::string(), where);
        if (auto r = j.find("rect"); r != j.end()) ApplyRect(node, *r, where);
        if (auto comps = j.find("components"); comps != j.end() && comps->is_array()) {
            for (const auto& cj : *comps) AddComponent(node, cj, where);
        }
        if (auto kids = j.find("children"); kids != j.end() && kids->is_array()) {
            for (const auto& kj : *kids) Build(kj, node);
        }
        // Left until components and children exist, and touched only when the key is present, so a
        // copy otherwise keeps its template's state.
        if (j.contains("active")) node->SetActive(TypedKey(j, "active", true, where));
        return node;
    }

    // Second pass, in the order the components were met: a node's own before those of its
    // children. Base and log location are set again for each component because one codec serves
    // them all.
    void LoadAllFields(const std::vector<Node*>& roots) {
        PathRefCodec refs(nullptr, roots, location_);
        for (auto& p : pending_) {
            Component* c = p.component.Get();
            if (!c) continue;
            refs.SetBase(c->GetNode(), location_ + ": " + c->GetNode()->Path());
            // These two keys sit beside the fields in the same object but were already handled by
            // AddComponent.
            LoadFields(*p.fields, [c](FieldVisitor& v) { c->Reflect(v); }, refs, c->TypeName(),
                       {"type", "enabled"});
        }
    }

private:
    void AddComponent(Node* node, const nlohmann::json& cj, const std::string& where) {
        if (!cj.is_object()) {
            Log::Errorf("[Content] {}: a component must be an object, got {}", where, cj.dump());
            return;
        }
        const std::string typeName = TypedKey(cj, "type", std::string(), where);
        const ComponentType* type = ComponentRegistry::Get().Find(typeName);
        if (!type) {
            Log::Errorf("[Content] {}: unknown component type \"{}\"", where, typeName);
            return;
        }
        Component* c = nullptr;
        // Reuses the first component of the same type, compared by descriptor address, so template
        // copies are overridden rather than doubled. Two entries of one type on a node therefore
        // share a component, and the later entry's fields are loaded last.
        for (auto& existing : node->Components()) {
            if (&existing->Type() == type) {
                c = existing.get();
                break;
            }
        }
        if (!c) c = node->AddComponent(*type);
        if (cj.contains("enabled")) c->SetEnabled(TypedKey(cj, "enabled", true, where));
        pending_.push_back({Handle<Component>(c), &cj});
    }

    Scene* scene_;
    std::string location_;
    std::vector<PendingFields> pending_;
};

// Must run before Build, whose recursion follows the nesting of the document and could otherwise
// exhaust the stack.
bool ShallowEnough(const nlohmann::json& doc, std::string_view what) {
    if (JsonLimits::WithinDepth(doc)) return true;
    Log::Errorf("[Content] {} nests deeper than {} levels; not built", what, JsonLimits::kMaxDepth);
    return false;
}

}  // namespace

std::unique_ptr<Scene> SceneLoader::BuildScene(const nlohmann::json& doc, std::string name) {
    if (!ShallowEnough(doc, "scene " + name)) return nullptr;
    if (!doc.is_object() || !doc.contains("roots") || !doc["roots"].is_array()) {
        Log::Errorf("[Content] scene '{}' has no \"roots\" array", name);
        return nullptr;
    }
    auto scene = SceneGraph::Get().NewDetachedScene(name);
    Builder builder(scene.get(), "scene " + name);
    std::vector<Node*> roots;
    for (const auto& rj : doc["roots"]) {
        // A root that fails is left out, and the scene is still returned with the others.
        if (Node* r = builder.Build(rj, nullptr)) roots.push_back(r);
    }
    // Waits for the last root, so a field in the first one can refer to a node in a later one.
    builder.LoadAllFields(roots);
    return scene;
}

// The returned pointer doesn't own the node: it lives in the graph's asset scene.
Node* SceneLoader::BuildTemplate(const nlohmann::json& doc, std::string_view path) {
    const std::string where = "template " + std::string(path);
    if (!ShallowEnough(doc, where)) return nullptr;
    Builder builder(SceneGraph::Get().AssetScene(), where);
    Node* root = builder.Build(doc, nullptr);
    if (root) builder.LoadAllFields({root});
    return root;
}

}  // namespace engine
