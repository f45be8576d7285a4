// Scenes and templates are content files that a broken install or a bad
// bundle can replace: any bytes must give a scene, a template or a logged
// refusal, never a crash (wrongly typed keys, unknown components, deep nesting).

#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzApplication.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneLoader.h"
#include "ui/GameComponents.h"

namespace {

void DestroyRoots(const engine::Scene& scene) {
    std::vector<engine::Node*> roots;
    for (const auto& r : scene.Roots()) roots.push_back(r.get());
    for (engine::Node* r : roots) engine::SceneGraph::Get().DestroyImmediate(r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::FuzzApplication(&RegisterGameComponents);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto doc = engine::Resources::ParseJson(text, "fuzz.json");
    if (!doc) return 0;
    if (auto scene = engine::SceneLoader::BuildScene(*doc, "fuzz")) DestroyRoots(*scene);
    engine::SceneGraph& graph = engine::SceneGraph::Get();
    engine::SceneLoader::BuildTemplate(*doc, "fuzz.json");
    // Templates (the input's and those it named) stay cached in the asset scene otherwise.
    engine::Resources::ClearCache();
    DestroyRoots(*graph.AssetScene());
    return 0;
}
