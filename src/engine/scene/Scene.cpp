/*
 * Looks up nodes in a scene by root name or by slash-separated path.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Node.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}
// Defined here because destroying the roots needs the complete Node type.
Scene::~Scene() = default;

Node* Scene::FindRoot(std::string_view name) const {
    for (auto& r : roots_) {
        if (r->name == name && !r->IsPendingDestroy()) return r.get();
    }
    return nullptr;
}

Node* Scene::FindByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    // Without a slash, substr(0, npos) takes the whole path as the root's name.
    Node* root = FindRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->Find(path.substr(slash + 1));
}

}  // namespace engine
