#pragma once
// References written as paths, for content files and dumps:
//   "/Root/Child"   absolute, from the roots of the scene (or template) being read
//   "Child/Sub"     relative to the node that holds the field ("." itself, ".." parent)
//   "@path.json"    the root of a template file in the content folder

#include <string>
#include <vector>

#include "engine/reflect/FieldVisitor.h"

namespace engine {

class PathRefCodec final : public RefCodec {
public:
    PathRefCodec(Node* base, std::vector<Node*> roots, std::string location)
        : base_(base), roots_(std::move(roots)), location_(std::move(location)) {}

    nlohmann::json EncodeNode(const Node* node) override;
    nlohmann::json EncodeComponent(const Component* component) override;
    Node* DecodeNode(const nlohmann::json& value) override;
    Component* DecodeComponent(const nlohmann::json& value,
                               bool (*accept)(const Component*)) override;
    std::string_view Location() const override { return location_; }

    void SetBase(Node* base, std::string location) {
        base_ = base;
        location_ = std::move(location);
    }

private:
    Node* base_;
    std::vector<Node*> roots_;
    std::string location_;
};

}  // namespace engine
