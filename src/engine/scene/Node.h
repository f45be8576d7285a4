#pragma once
// A scene object: name, tag, active flag, parent, ordered children, ordered
// components and a rectangle transform. A node is owned by its parent, or by
// its scene when it is a root. Create and destroy nodes through the engine
// (Node::Create, Instantiate, Destroy); destruction is deferred to the end of
// the frame, and handles to the node read null after it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/scene/RectTransform.h"

namespace engine {

class Component;
class Scene;

class Node final : public Object {
public:
    /// Creates an active node under `parent`, or as a root of the active scene.
    static Node* Create(std::string name, Node* parent = nullptr);

    std::string name;
    std::string tag;
    RectTransform transform{*this};

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Enables or disables the node; lifecycle hooks run at once.
    void SetActive(bool active);

    Node* Parent() const { return parent_; }
    /// Moves the node under `parent` (or to its scene's roots when null). With
    /// `worldPositionStays`, the world position, rotation and scale are kept.
    void SetParent(Node* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Node* GetChild(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Node* ancestor) const;
    /// Descendant by relative path "a/b/c"; null when missing.
    Node* Find(std::string_view path) const;
    /// "/Root/Child/..." within the node's scene.
    std::string Path() const;
    Scene* GetScene() const { return scene_; }
    Node* Root();

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(ComponentRegistry::Get().TypeOf<T>()));
    }
    Component* AddComponent(const ComponentType& type);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }

private:
    friend class SceneGraph;
    friend class Scene;

    Node() = default;

public:
    ~Node() override;

private:
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
};

}  // namespace engine

// Component must be complete for the templates below.
#include "engine/scene/Component.h"

namespace engine {

template <class T>
T* Node::GetComponent() const {
    for (auto& c : components_) {
        if (c->IsPendingDestroy()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
        if (c->IsPendingDestroy()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_) {
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : children_) {
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* Node::GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (auto* t = n->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace engine
