#pragma once
// Searches over the loaded scenes (and the scene of nodes that survive loads).

#include <string_view>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneGraph.h"

namespace engine {

/// Calls fn for each root of every loaded scene, the survivors' scene last.
template <class F>
void ForEachLoadedRoot(F&& fn) {
    SceneGraph& g = SceneGraph::Get();
    for (auto& s : g.LoadedScenes()) {
        for (auto& r : s->Roots()) fn(r.get());
    }
    for (auto& r : g.DontDestroyScene()->Roots()) fn(r.get());
}

/// The first active component of type T, or null.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachLoadedRoot([&](Node* r) {
        if (!found && !r->IsPendingDestroy()) found = r->GetComponentInChildren<T>(includeInactive);
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachLoadedRoot([&](Node* r) {
        for (T* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    });
    return out;
}

/// Active nodes with the tag.
std::vector<Node*> FindNodesWithTag(std::string_view tag);

/// Helpers on the running scene graph: finding, copying and destroying nodes.
inline void Destroy(Object* object) {
    SceneGraph::Get().Destroy(object);
}
inline void DestroyImmediate(Object* object) {
    SceneGraph::Get().DestroyImmediate(object);
}
inline void DontDestroyOnLoad(Node* node) {
    SceneGraph::Get().DontDestroyOnLoad(node);
}
inline Node* Instantiate(const Node* original, Node* parent = nullptr,
                         bool worldPositionStays = false) {
    return SceneGraph::Get().Instantiate(original, parent, worldPositionStays);
}
/// Copies the component's node tree and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Node* parent = nullptr,
                                                        bool worldPositionStays = false) {
    const Node* node = original->GetNode();
    const auto& comps = node->Components();
    std::size_t index = 0;
    while (index < comps.size() && comps[index].get() != original) ++index;
    Node* copy = Instantiate(node, parent, worldPositionStays);
    return index < copy->Components().size() ? dynamic_cast<T*>(copy->Components()[index].get())
                                             : nullptr;
}

}  // namespace engine
