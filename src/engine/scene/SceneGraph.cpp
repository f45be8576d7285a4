/*
 * Owns the scenes and drives the life of their nodes and components. Changes to the tree go
 * through Detach and Attach, and RefreshActivation then compares the wanted state with the current
 * one and runs the hooks that follow. Hooks may change the tree while a loop runs, so many loops
 * hold shared life records, whose object reads null once it is destroyed. Components enter one
 * list when added or cloned, and the frame phases walk it in that order. Queued destruction waits
 * for ProcessDestroys.
 */
#include "engine/scene/SceneGraph.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// The graph that Get returns: the one constructed last, until it is destroyed.
SceneGraph* g_current = nullptr;

// Parents come before children. The filter is applied to children only, so the starting node is
// always included; an inactive child hides its whole subtree.
void CollectPreOrder(Node* node, std::vector<Node*>& out, bool onlyActiveSelf) {
    out.push_back(node);
    for (auto& child : node->Children()) {
        if (!onlyActiveSelf || child->ActiveSelf())
            CollectPreOrder(child.get(), out, onlyActiveSelf);
    }
}

// Children come before their parent, the order used for teardown.
void CollectPostOrder(Node* node, std::vector<Node*>& out) {
    for (auto& child : node->Children()) CollectPostOrder(child.get(), out);
    out.push_back(node);
}

/// Encodes references as object identities so a copy can be remapped.
class CopyRefCodec final : public RefCodec {
public:
    std::unordered_map<const Node*, Node*> nodes;
    std::unordered_map<const Component*, Component*> components;

    nlohmann::json EncodeNode(const Node* node) override {
        if (!node) return nullptr;
        return reinterpret_cast<std::uintptr_t>(node);
    }
    nlohmann::json EncodeComponent(const Component* c) override {
        if (!c) return nullptr;
        return reinterpret_cast<std::uintptr_t>(c);
    }
    // A node inside the copied tree maps to its copy; one outside keeps pointing at the original.
    Node* DecodeNode(const nlohmann::json& v) override {
        auto* original = reinterpret_cast<Node*>(v.get<std::uintptr_t>());
        auto it = nodes.find(original);
        return it != nodes.end() ? it->second : original;
    }
    Component* DecodeComponent(const nlohmann::json& v, bool (*accept)(const Component*)) override {
        auto* original = reinterpret_cast<Component*>(v.get<std::uintptr_t>());
        auto it = components.find(original);
        Component* c = it != components.end() ? it->second : original;
        // The type test runs on the mapped component, so a field never receives one its type does
        // not accept.
        return accept(c) ? c : nullptr;
    }
    std::string_view Location() const override { return "Instantiate"; }
};

}  // namespace

SceneGraph::SceneGraph()
    : ddol_(std::make_unique<Scene>("DontDestroyOnLoad")),
      assets_(std::make_unique<Scene>("Assets")) {
    // This scene counts as live, while the assets scene keeps loaded_ false, which is what keeps
    // template nodes inactive.
    ddol_->loaded_ = true;
    auto untitled = std::make_unique<Scene>("Untitled");
    untitled->loaded_ = true;
    activeScene_ = untitled.get();
    scenes_.push_back(std::move(untitled));
    g_current = this;
}

SceneGraph::~SceneGraph() {
    // Runs before g_current is cleared, so destruction hooks can still reach the graph through
    // Get.
    Shutdown();
    if (g_current == this) g_current = nullptr;
}

SceneGraph& SceneGraph::Get() {
    ENGINE_ASSERT(g_current != nullptr);
    return *g_current;
}

bool SceneGraph::IsLive(const Scene* scene) const {
    return scene && scene->loaded_;
}

// Looks only at the direct parent's stored flag, so that flag must be up to date before a child is
// judged. A root depends on its scene being loaded instead.
bool SceneGraph::ShouldBeActive(const Node* node) const {
    if (!node->activeSelf_) return false;
    if (node->parent_) return node->parent_->activeInHierarchy_;
    return IsLive(node->scene_);
}

// Runs a hook so that a std::exception from one component is logged and does not stop the others.
void SceneGraph::Safe(Component* c, const char* hook, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Errorf("[Engine] {}.{} on '{}' threw: {}", c->TypeName(), hook, c->Name(), e.what());
    }
}

// ---- scenes -----------------------------------------------------------------

std::unique_ptr<Scene> SceneGraph::NewDetachedScene(std::string name) {
    return std::make_unique<Scene>(std::move(name));
}

Scene* SceneGraph::AttachScene(std::unique_ptr<Scene> scene, bool makeActive) {
    Scene* s = scene.get();
    // Must precede the refresh below, since a root can only become active in a loaded scene.
    s->loaded_ = true;
    scenes_.push_back(std::move(scene));
    if (makeActive) activeScene_ = s;
    // Hooks may add or move roots, so the loop runs over a copy of the list.
    std::vector<Node*> roots;
    for (auto& r : s->roots_) roots.push_back(r.get());
    for (Node* r : roots) RefreshActivation(r);
    return s;
}

// The survivors' scene and the assets scene are never unloaded. The scene object itself is freed
// here, so the caller's pointer is invalid afterwards.
void SceneGraph::UnloadScene(Scene* scene) {
    if (!scene || scene == ddol_.get() || scene == assets_.get()) return;
    while (!scene->roots_.empty()) DestroyNodeNow(scene->roots_.back().get());
    scene->loaded_ = false;
    if (activeScene_ == scene) activeScene_ = nullptr;
    std::erase_if(scenes_, [scene](auto& s) { return s.get() == scene; });
    // Falls back to the oldest remaining scene; with none left there is no active scene.
    if (!activeScene_ && !scenes_.empty()) activeScene_ = scenes_.front().get();
}

void SceneGraph::DontDestroyOnLoad(Node* node) {
    if (!node) return;
    // Scenes own roots, so the whole tree above the node moves along with it.
    Node* root = node->Root();
    if (root->scene_ == ddol_.get()) return;
    MoveToRoots(root, ddol_.get());
}

// ---- nodes and components ---------------------------------------------------

Node* SceneGraph::CreateNode(std::string name, Node* parent, Scene* scene) {
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<Node> node(new Node());
    node->name = std::move(name);
    Node* raw = node.get();
    // A parent's scene wins over the given one, and the active scene is the last choice. One of
    // the three must exist.
    Scene* target = parent ? parent->scene_ : (scene ? scene : activeScene_);
    Attach(std::move(node), parent, target);
    RefreshActivation(raw);
    return raw;
}

Component* SceneGraph::AddComponent(Node* node, const ComponentType& type) {
    ENGINE_ASSERT(node != nullptr);
    std::unique_ptr<Component> c = type.factory();
    c->node_ = node;
    // Only the address is kept, so the type must outlive the component.
    c->type_ = &type;
    Component* raw = c.get();
    node->components_.push_back(std::move(c));
    components_.push_back(raw->Life());
    // On an inactive node Awake waits until Activate reaches the component.
    if (node->activeInHierarchy_) ActivateComponent(raw);
    return raw;
}

void SceneGraph::SetActive(Node* node, bool active) {
    if (node->activeSelf_ == active) return;
    node->activeSelf_ = active;
    RefreshActivation(node);
}

// Runs hooks only when the effective state changes, so moving an active node between two active
// parents triggers none.
void SceneGraph::RefreshActivation(Node* node) {
    const bool should = ShouldBeActive(node);
    if (should && !node->activeInHierarchy_)
        Activate(node);
    else if (!should && node->activeInHierarchy_)
        Deactivate(node);
}

void SceneGraph::SetEnabled(Component* c, bool enabled) {
    if (c->enabled_ == enabled) return;
    c->enabled_ = enabled;
    // On an inactive node the flag is just stored; ActivateComponent reads it when the node
    // becomes active.
    if (!c->node_->activeInHierarchy_) return;
    if (enabled)
        ActivateComponent(c);
    else
        DeactivateComponent(c);
}

void SceneGraph::Activate(Node* node) {
    std::vector<Node*> nodes;
    CollectPreOrder(node, nodes, true);
    std::vector<std::shared_ptr<ObjectLife>> lives;
    // The whole subtree is flagged before any hook runs, so an Awake that looks at a child already
    // sees it active.
    for (Node* n : nodes) {
        n->activeInHierarchy_ = true;
        lives.push_back(n->Life());
    }
    for (auto& life : lives) {
        auto* n = static_cast<Node*>(life->object);
        if (!n) continue;
        // Indexed because hooks may add components and reallocate the vector. One added meanwhile
        // has already been activated, and its second visit here does nothing.
        for (std::size_t i = 0; i < n->components_.size(); ++i) {
            // A hook may have switched this node off again.
            if (!n->activeInHierarchy_) break;
            ActivateComponent(n->components_[i].get());
        }
    }
}

void SceneGraph::Deactivate(Node* node) {
    std::vector<Node*> nodes;
    CollectPostOrder(node, nodes);
    std::vector<std::shared_ptr<ObjectLife>> lives;
    for (Node* n : nodes) {
        // Nodes that were already inactive have had their hooks and are skipped.
        if (n->activeInHierarchy_) lives.push_back(n->Life());
    }
    for (auto& life : lives) {
        auto* n = static_cast<Node*>(life->object);
        if (!n) continue;
        // Components go in reverse order. The check inside covers hooks that shrink the list.
        for (std::size_t i = n->components_.size(); i-- > 0;) {
            if (i < n->components_.size()) DeactivateComponent(n->components_[i].get());
        }
        // Cleared after the hooks, so OnDisable still sees its node as active.
        n->activeInHierarchy_ = false;
    }
}

// Brings a component as far as its state allows: Awake once, OnEnable if it is enabled, and a
// place in the start queue. Repeated calls are harmless because each step is guarded by its own
// flag, set before the hook so that a nested call does not run it twice.
void SceneGraph::ActivateComponent(Component* c) {
    if (c->IsDestroyed()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        Safe(c, "Awake", [c] { c->Awake(); });
    }
    // Tested after Awake, which may have disabled the component or deactivated its node.
    if (c->enabled_ && !c->live_ && c->node_->activeInHierarchy_ && !c->IsDestroyed()) {
        c->live_ = true;
        Safe(c, "OnEnable", [c] { c->OnEnable(); });
    }
    // Disabled components are queued too; RunStarts holds them back until they are active.
    if (!c->started_ && !c->startQueued_ && !c->IsDestroyed()) {
        c->startQueued_ = true;
        startQueue_.push_back(c->Life());
    }
}

void SceneGraph::DeactivateComponent(Component* c) {
    if (!c->live_) return;
    // Cleared first, so a nested call from OnDisable returns at once.
    c->live_ = false;
    Safe(c, "OnDisable", [c] { c->OnDisable(); });
    c->StopAllCoroutines();
}

// Each node stores its scene, so a move has to update the whole subtree.
void SceneGraph::SetSceneRecursive(Node* node, Scene* scene) {
    node->scene_ = scene;
    for (auto& child : node->children_) SetSceneRecursive(child.get(), scene);
}

// Hands ownership to the caller, who must attach or drop the node. scene_ keeps its old value, and
// activation is not touched.
std::unique_ptr<Node> SceneGraph::Detach(Node* node) {
    auto& list = node->parent_ ? node->parent_->children_ : node->scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [node](auto& p) { return p.get() == node; });
    ENGINE_ASSERT(it != list.end());
    std::unique_ptr<Node> owned = std::move(*it);
    list.erase(it);
    node->parent_ = nullptr;
    RectTransform::Touch();
    return owned;
}

// With a parent, the scene argument is ignored. A negative index or one past the end appends: in a
// list of 3, index 1 inserts before the second entry and 4 appends. The caller refreshes
// activation afterwards.
void SceneGraph::Attach(std::unique_ptr<Node> node, Node* parent, Scene* scene, int index) {
    Node* raw = node.get();
    raw->parent_ = parent;
    SetSceneRecursive(raw, parent ? parent->scene_ : scene);
    auto& list = parent ? parent->children_ : raw->scene_->roots_;
    if (index < 0 || index > static_cast<int>(list.size()))
        list.push_back(std::move(node));
    else
        list.insert(list.begin() + index, std::move(node));
    RectTransform::Touch();
}

void SceneGraph::SetParent(Node* node, Node* parent, bool worldPositionStays) {
    // Already there: a root stays a root at its place, a child at its sibling index.
    if (parent == node->parent_) return;
    // A cycle would cut the subtree off from its scene and make every walk up the parents endless.
    if (parent && (parent == node || parent->IsChildOf(node))) {
        Log::Errorf("[Engine] cannot parent '{}' under its own descendant '{}'", node->name,
                    parent->name);
        return;
    }
    // Read before detaching, while the old parent chain still defines them.
    const Vector2 worldPos = node->transform.Position();
    const float worldRot = node->transform.Rotation();
    const Vector2 worldScale = node->transform.LossyScale();
    // A null parent makes the node a root of the scene it is already in.
    Scene* scene = node->scene_;
    auto owned = Detach(node);
    Attach(std::move(owned), parent, parent ? parent->scene_ : scene);
    if (worldPositionStays) {
        const float parentRot = parent ? parent->transform.Rotation() : 0.0f;
        const Vector2 ps = parent ? parent->transform.LossyScale() : Vector2{1, 1};
        // Takes the new parent's share out: world rotation 90 under a parent at 30 becomes 60, and
        // world scale 2 under a parent scale of 4 becomes 0.5. On an axis where the parent's scale
        // is 0, the world scale is stored undivided to avoid dividing by zero.
        node->transform.SetLocalRotation(worldRot - parentRot);
        node->transform.SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y});
        node->transform.SetPosition(worldPos);
    }
    RefreshActivation(node);
}

// Keeps the local values as they are, without correcting for a former parent.
void SceneGraph::MoveToRoots(Node* node, Scene* scene) {
    auto owned = Detach(node);
    Attach(std::move(owned), nullptr, scene);
    RefreshActivation(node);
}

// Copies a tree in two passes. The first builds all nodes and components and records which copy
// belongs to which original; the second copies the fields, so references can point forwards or
// backwards within the tree. No hooks run until the finished copy is attached and refreshed at the
// end.
Node* SceneGraph::Instantiate(const Node* original, Node* parent, bool worldPositionStays) {
    ENGINE_ASSERT(original != nullptr);
    CopyRefCodec refs;
    std::vector<std::pair<const Component*, Component*>> pairs;

    std::function<std::unique_ptr<Node>(const Node*)> cloneTree = [&](const Node* src) {
        std::unique_ptr<Node> copy(new Node());
        copy->name = src->name;
        copy->tag = src->tag;
        copy->activeSelf_ = src->activeSelf_;
        copy->transform.CopyFrom(src->transform);
        refs.nodes[src] = copy.get();
        for (auto& c : src->components_) {
            if (c->IsPendingDestroy()) continue;
            std::unique_ptr<Component> cc = c->type_->factory();
            cc->node_ = copy.get();
            cc->type_ = c->type_;
            // Set directly and not through SetEnabled, which would need an attached node and could
            // run hooks.
            cc->enabled_ = c->enabled_;
            refs.components[c.get()] = cc.get();
            pairs.emplace_back(c.get(), cc.get());
            copy->components_.push_back(std::move(cc));
        }
        for (auto& child : src->children_) {
            if (child->IsPendingDestroy()) continue;
            auto cchild = cloneTree(child.get());
            cchild->parent_ = copy.get();
            copy->children_.push_back(std::move(cchild));
        }
        return copy;
    };
    std::unique_ptr<Node> root = cloneTree(original);
    root->name += "(Clone)";

    for (auto& pair : pairs) {
        auto* s = const_cast<Component*>(pair.first);
        Component* dst = pair.second;
        // Fields pass through JSON with references as object addresses, which the same codec maps
        // to the copies on loading.
        const nlohmann::json fields = DumpFields([s](FieldVisitor& v) { s->Reflect(v); }, refs);
        LoadFields(
            fields, [dst](FieldVisitor& v) { dst->Reflect(v); }, refs, dst->TypeName());
        // Registered in tree order, so a parent's components update before those of its children.
        components_.push_back(dst->Life());
    }

    Node* raw = root.get();
    const Vector2 worldPos = original->transform.Position();
    // Also gives the copied nodes their scene, which cloning leaves unset.
    Attach(std::move(root), parent, parent ? parent->scene_ : activeScene_);
    // Only the position is restored; rotation and scale stay the copied local values.
    if (worldPositionStays) raw->transform.SetPosition(worldPos);
    RefreshActivation(raw);
    return raw;
}

// ---- destruction ------------------------------------------------------------

void SceneGraph::Destroy(Object* object) {
    if (!object || object->IsDestroyed() || object->IsPendingDestroy()) return;
    // The mark makes a second Destroy in the same frame a no-op and hides the object from lookups
    // that test it.
    object->MarkPendingDestroy();
    destroyQueue_.push_back(object->Life());
}

void SceneGraph::DestroyImmediate(Object* object) {
    if (!object || object->IsDestroyed()) return;
    if (auto* node = dynamic_cast<Node*>(object))
        DestroyNodeNow(node);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c);
}

void SceneGraph::ProcessDestroys() {
    // OnDestroy hooks may destroy more; keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
        // Moved out first, because hooks may push into the queue during the loop.
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& life : batch) {
            // Null when an earlier entry took this object along, as a node does with its children.
            if (life->object) DestroyImmediate(life->object);
        }
    }
}

// Runs while the whole tree is still intact, children first. Components that never had Awake get
// no OnDestroy.
void SceneGraph::CallOnDestroyTree(Node* node) {
    std::vector<Node*> nodes;
    CollectPostOrder(node, nodes);
    for (Node* n : nodes) {
        for (std::size_t i = n->components_.size(); i-- > 0;) {
            Component* c = n->components_[i].get();
            if (c->awoken_ && !c->IsDestroyed()) Safe(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
}

// Makes handles to the whole subtree read null. The callback comes before Invalidate, so it still
// receives a valid object.
void SceneGraph::InvalidateTree(Node* node) {
    for (auto& c : node->components_) {
        c->StopAllCoroutines();
        c->CancelInvoke();
        if (onDestroyed_) onDestroyed_(*c);
        c->Invalidate();
    }
    for (auto& child : node->children_) InvalidateTree(child.get());
    if (onDestroyed_) onDestroyed_(*node);
    node->Invalidate();
}

// The order matters: OnDisable, then OnDestroy on the intact tree, then invalidation, and only
// then is the node taken from its owner and freed.
void SceneGraph::DestroyNodeNow(Node* node) {
    if (node->IsDestroyed()) return;
    node->MarkPendingDestroy();
    if (node->activeInHierarchy_) Deactivate(node);
    if (node->IsDestroyed()) return;
    CallOnDestroyTree(node);
    if (node->IsDestroyed()) return;
    InvalidateTree(node);
    auto owned = Detach(node);
    owned.reset();
}

// Same order as for a node, limited to one component; the final erase frees it. Its life record
// stays in components_ until RunLateUpdates sweeps it out.
void SceneGraph::DestroyComponentNow(Component* c) {
    if (c->IsDestroyed()) return;
    c->MarkPendingDestroy();
    DeactivateComponent(c);
    if (c->awoken_) Safe(c, "OnDestroy", [c] { c->OnDestroy(); });
    c->StopAllCoroutines();
    c->CancelInvoke();
    if (onDestroyed_) onDestroyed_(*c);
    c->Invalidate();
    Node* node = c->node_;
    auto& list = node->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

// ---- frame phases -----------------------------------------------------------

void SceneGraph::RunStarts() {
    // Components queued by a Start hook go into the new queue and wait for the next call.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& life : queue) {
        auto* c = static_cast<Component*>(life->object);
        if (!c || c->started_) continue;
        if (!c->IsActiveAndEnabled()) {
            // startQueued_ stays true here, so a later activation does not queue it twice.
            startQueue_.push_back(life);  // starts when it first becomes active
            continue;
        }
        c->started_ = true;
        c->startQueued_ = false;
        Safe(c, "Start", [c] { c->Start(); });
    }
}

void SceneGraph::RunUpdates() {
    // The count is fixed up front, so components added by an Update wait for the next call.
    // Indexing stays valid when the vector grows.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto* c = static_cast<Component*>(components_[i]->object);
        // live_ alone is not enough: a component enabled after RunStarts must wait for its Start.
        if (!c || !c->ticksUpdate_ || !c->live_ || !c->started_) continue;
        Safe(c, "Update", [c] { c->Update(); });
    }
}

void SceneGraph::RunLateUpdates() {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto* c = static_cast<Component*>(components_[i]->object);
        if (!c || !c->ticksLateUpdate_ || !c->live_ || !c->started_) continue;
        Safe(c, "LateUpdate", [c] { c->LateUpdate(); });
    }
    // Destroyed entries are removed after the loop, since erasing inside it would shift the
    // indices.
    std::erase_if(components_, [](const std::shared_ptr<ObjectLife>& l) { return !l->object; });
}

// Unlike the update loops it does not ask for started_, so broadcasts also reach components still
// waiting for Start.
void SceneGraph::ForEachLiveComponent(const std::function<void(Component&)>& fn) {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto* c = static_cast<Component*>(components_[i]->object);
        if (c && c->live_) fn(*c);
    }
}

void SceneGraph::BroadcastPause(bool paused) {
    ForEachLiveComponent([&](Component& c) {
        Safe(&c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
    });
}

void SceneGraph::BroadcastFocus(bool focused) {
    ForEachLiveComponent([&](Component& c) {
        Safe(&c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); });
    });
}

// Only notifies; the nodes are torn down separately by Shutdown.
void SceneGraph::BroadcastQuit() {
    ForEachLiveComponent(
        [&](Component& c) { Safe(&c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
}

void SceneGraph::Shutdown() {
    if (shuttingDown_) return;
    shuttingDown_ = true;
    // Newest scene first, then survivors, then templates, so hooks of scene objects can still
    // reach the other two. Testing the list each time also catches roots that hooks create in the
    // scene being emptied.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
        while (!(*it)->roots_.empty()) DestroyNodeNow((*it)->roots_.back().get());
    }
    while (!ddol_->roots_.empty()) DestroyNodeNow(ddol_->roots_.back().get());
    while (!assets_->roots_.empty()) DestroyNodeNow(assets_->roots_.back().get());
    // Drops whatever the hooks queued during teardown.
    destroyQueue_.clear();
    startQueue_.clear();
    components_.clear();
    // Reset so that a later call works again; the destructor makes one even after an explicit
    // Shutdown.
    shuttingDown_ = false;
}

}  // namespace engine
