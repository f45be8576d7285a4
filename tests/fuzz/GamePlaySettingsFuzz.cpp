// The gameplay settings record arrives with the content (and a content
// bundle can replace it): any bytes must give a record that is either
// playable or refused with its bad keys logged, never a crash or a wrapped number.

#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzApplication.h"
#include "engine/assets/RecordLoader.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneGraph.h"
#include "supply/GamePlaySettings.h"
#include "supply/GamePlaySettingsCheck.h"
#include "ui/GameComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::FuzzApplication(&RegisterGameComponents);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto doc = engine::Resources::ParseJson(text, "GamePlaySettings.json")) {
        GamePlaySettings settings;
        engine::LoadRecordFrom(*doc, settings, "GamePlaySettings.json");
        (void)GamePlaySettingsCheck::IsPlayable(settings, "GamePlaySettings.json");
    }
    // Shape templates named by the record stay cached in the asset scene otherwise.
    engine::Resources::ClearCache();
    std::vector<engine::Node*> roots;
    for (const auto& r : engine::SceneGraph::Get().AssetScene()->Roots()) roots.push_back(r.get());
    for (engine::Node* r : roots) engine::SceneGraph::Get().DestroyImmediate(r);
    return 0;
}
