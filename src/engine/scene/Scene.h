#pragma once
// A set of root nodes with a name. Loaded scenes take part in the frame; the
// engine also keeps a scene for nodes that survive scene loads and one for
// templates (content assets), whose nodes are never active.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    const std::vector<std::unique_ptr<Node>>& Roots() const { return roots_; }
    Node* FindRoot(std::string_view name) const;
    /// "/Root/Child/..." (or "Root/Child"); null when missing.
    Node* FindByPath(std::string_view path) const;

private:
    friend class SceneGraph;
    friend class Node;
    std::string name_;
    std::vector<std::unique_ptr<Node>> roots_;
    bool loaded_ = false;
};

}  // namespace engine
