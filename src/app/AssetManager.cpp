#include "app/AssetManager.h"

#include "engine/assets/Resources.h"
#include "engine/reflect/ComponentRegistry.h"

void AssetManager::Register() {
    engine::ComponentRegistry::Get().Register<AssetManager>("AssetManager");
    // An installed program keeps its shipped bundles with its content; a build keeps them in
    // its own folder.
    const std::filesystem::path installed = engine::Resources::ContentRoot() / "StreamingAssets";
    std::error_code ec;
    streamingAssetsPath = std::filesystem::is_directory(installed, ec)
                              ? installed
                              : std::filesystem::path(TESSIVO_STREAMING_ASSETS_DIR);
}
