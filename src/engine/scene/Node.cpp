/*
 * Handles navigation, paths and sibling order in the node tree, and leaves creation, activation,
 * reparenting and adding components to SceneGraph. Siblings live in the parent's children_ or, for
 * a root, in the scene's roots_. The place in that list is the sibling index, which is searched
 * for on demand and not stored.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneGraph.h"

namespace engine {

Node::~Node() = default;

Node* Node::Create(std::string name, Node* parent) {
    return SceneGraph::Get().CreateNode(std::move(name), parent);
}

void Node::SetActive(bool active) {
    SceneGraph::Get().SetActive(this, active);
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    SceneGraph::Get().SetParent(this, parent, worldPositionStays);
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

int Node::SiblingIndex() const {
    // A root has no parent, so its scene_ must be set.
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void Node::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const int current = SiblingIndex();
    if (current < 0) return;
    // The index is the final position; 99 in a list of three becomes 2.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current) return;
    // Taken out of the list before the erase, so the node stays owned while it moves. Moving A to
    // 2 in A B C D leaves B C D, then B C A D.
    auto owned = std::move(list[static_cast<std::size_t>(current)]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(owned));
    RectTransform::Touch();
}

void Node::SetAsLastSibling() {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

bool Node::IsChildOf(const Node* ancestor) const {
    // Starts at the parent, so a node is not its own child.
    for (const Node* p = parent_; p; p = p->parent_) {
        if (p == ancestor) return true;
    }
    return false;
}

Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" equals "a/b" and a leading slash still searches from
        // this node, not the root.
        if (part.empty() || part == ".") continue;
        // Going above a root makes current null, which ends the loop and returns null.
        if (part == "..") {
            current = current->parent_;
            continue;
        }
        const Node* next = nullptr;
        for (auto& child : current->children_) {
            // Among children of the same name the first one not being destroyed wins; the search
            // does not come back to try another.
            if (child->name == part && !child->IsPendingDestroy()) {
                next = child.get();
                break;
            }
        }
        current = next;
    }
    // An empty path returns this node itself.
    return const_cast<Node*>(current);
}

std::string Node::Path() const {
    // Built from the leaf upwards by prepending each ancestor. Siblings that share a name share a
    // path.
    std::string path = "/" + name;
    for (const Node* p = parent_; p; p = p->parent_) path = "/" + p->name + path;
    return path;
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

Component* Node::AddComponent(const ComponentType& type) {
    return SceneGraph::Get().AddComponent(this, type);
}

}  // namespace engine
