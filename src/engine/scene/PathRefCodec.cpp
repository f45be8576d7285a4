/*
 * Turns node references into path strings and back. Encoding takes its form from the node's root:
 * a template gives an "@" path, another root the absolute path. Decoding chooses the lookup by the
 * first character, and component decoding builds on it. A reference that leads nowhere is logged
 * with the current location and becomes null.
 */
#include "engine/scene/PathRefCodec.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

nlohmann::json PathRefCodec::EncodeNode(const Node* node) {
    if (!node) return nullptr;
    const Node* root = node;
    while (root->Parent()) root = root->Parent();
    const std::string templatePath = Resources::TemplatePathOf(root);
    if (!templatePath.empty()) {
        const std::string path = node->Path();
        const std::string rootPath = "/" + root->name;
        // The template path already stands for the root, so its name is cut: "/Panel/Body/Title"
        // has a root path of 6 characters, and substr(7) leaves "Body/Title".
        return "@" + templatePath +
               (path == rootPath ? "" : "#" + path.substr(rootPath.size() + 1));
    }
    return node->Path();
}

// Writes only the node's path; the component is picked by type on decoding.
nlohmann::json PathRefCodec::EncodeComponent(const Component* component) {
    if (!component) return nullptr;
    return EncodeNode(component->GetNode());
}

Node* PathRefCodec::DecodeNode(const nlohmann::json& value) {
    if (!value.is_string()) {
        Log::Errorf("[Content] {}: a reference must be a path string, got {}", location_,
                    value.dump());
        return nullptr;
    }
    const std::string path = value.get<std::string>();
    Node* found = nullptr;
    if (path.starts_with("@")) {
        const auto hash = path.find('#');
        // In "@ui/a.json#Body" the hash is at 10, so substr(1, 9) gives "ui/a.json".
        Node* root = Resources::LoadTemplate(
            path.substr(1, hash == std::string::npos ? std::string::npos : hash - 1));
        found = (root && hash != std::string::npos) ? root->Find(path.substr(hash + 1)) : root;
    } else if (path.starts_with("/")) {
        const auto slash = path.find('/', 1);
        const std::string rootName =
            path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        // The first root of that name decides, even when the rest of the path is missing below it.
        for (Node* r : roots_) {
            if (r && r->name == rootName) {
                found = slash == std::string::npos ? r : r->Find(path.substr(slash + 1));
                break;
            }
        }
    } else if (base_) {
        found = base_->Find(path);
    }
    if (!found) Log::Errorf("[Content] {}: no node at \"{}\"", location_, path);
    return found;
}

// The first component that passes accept wins, so a second one of the same type cannot be
// addressed.
Component* PathRefCodec::DecodeComponent(const nlohmann::json& value,
                                         bool (*accept)(const Component*)) {
    Node* node = DecodeNode(value);
    if (!node) return nullptr;
    for (auto& c : node->Components()) {
        if (accept(c.get())) return c.get();
    }
    Log::Errorf("[Content] {}: node \"{}\" has no component of the referenced type", location_,
                value.get<std::string>());
    return nullptr;
}

}  // namespace engine
