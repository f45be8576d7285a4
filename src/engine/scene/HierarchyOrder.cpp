#include "engine/scene/HierarchyOrder.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneGraph.h"

namespace engine {

std::vector<int> HierarchyKey(const Node* node) {
    std::vector<int> key;
    for (const Node* n = node; n; n = n->Parent()) key.push_back(n->SiblingIndex());
    const SceneGraph& graph = SceneGraph::Get();
    int sceneIndex = static_cast<int>(graph.LoadedScenes().size());  // survivors and assets last
    const auto& scenes = graph.LoadedScenes();
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i].get() == node->GetScene()) sceneIndex = static_cast<int>(i);
    }
    key.push_back(sceneIndex);
    std::reverse(key.begin(), key.end());
    return key;
}

bool DrawnAfter(const Node* a, const Node* b) {
    // A descendant's key extends its ancestor's, and lexicographic order puts it later.
    return HierarchyKey(b) < HierarchyKey(a);
}

}  // namespace engine
