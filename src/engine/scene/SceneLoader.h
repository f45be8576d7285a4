#pragma once
// Builds node trees from content JSON. A node is
//   {"name": "Board", "tag": "", "active": true,
//    "rect": {"anchor": "stretch", "anchorMin": [0,0], "anchorMax": [1,1], "pivot": [0.5,0.5],
//             "pos": [0,0], "size": [100,100], "scale": 1, "rot": 0},
//    "components": [{"type": "Image", "enabled": true, ...fields}],
//    "children": [...],
//    "template": "templates/Button.json"}
// A node with "template" is a copy of that template; its other keys override
// the copy (components of a type the copy has get their fields loaded over
// the copy's values, other components are added; children are appended).
// Fields are loaded after the whole tree exists, so references may point anywhere in it.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Node;
class Scene;

class SceneLoader {
public:
    /// A scene from {"roots": [nodes...]}; not loaded (its nodes are inactive).
    /// Null when the document is malformed (logged).
    static std::unique_ptr<Scene> BuildScene(const nlohmann::json& doc, std::string name);
    /// A template from one node object, as a root of the asset scene. Null when malformed.
    static Node* BuildTemplate(const nlohmann::json& doc, std::string_view path);
};

}  // namespace engine
