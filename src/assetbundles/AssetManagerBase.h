#pragma once
// The asset manager of remote content bundles. At the start-up stage
// AssetBundleInit it reads the catalogue, fetches the bundle manifest and then
// the catalogue's bundles in priority order through the versioned cache in
// the persistent-data folder (an offline start reads the cache only), and
// tells its listeners through onAssetBundlesLoaded. Downloads run on worker
// threads; only their answers reach the main thread, in the routine below.
//
// The start-up never waits here for good: a catalogue that does not parse, a
// manifest or a bundle that fails its attempts, or a bundle missing from the
// cache ends in the fall-back instead of a wait: each catalogue bundle that
// is still not loaded is taken from its newest cached version that holds its
// required asset, else from the copy shipped with the program (the
// streaming-assets folder), and the log says which.
//
// A game derives its manager from AssetManager<T> (the generic part lives
// here). Not owned: the bundles' files (the cache owns them) and the
// catalogue text (the application manager's RemoteAssetBundles).

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assetbundles/BundleType.h"
#include "assetbundles/RemoteAssetBundleCatalog.h"
#include "engine/assets/Sprite.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/BundleCache.h"
#include "engine/bundles/BundleManifest.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/schedule/Routine.h"
#include "localization/IAssetManager.h"
#include "platform/BundleDownloader.h"

namespace StandardModule {

class AssetManagerBase : public engine::Component, public Localization::IAssetManager {
public:
    using BundleType = StandardModule::BundleType;

    struct LoadedBundle {
        std::shared_ptr<engine::AssetBundle> bundle;
        std::string version;
        bool skip = false;
    };

    static constexpr int AssetBundleCount = 9;
    static constexpr int maxRequestAttempts = 3;
    static constexpr std::string_view kHashPrefKey = "asset-hash-";

    /// The folder of the bundles shipped with the program (set by the program at start).
    static inline std::filesystem::path streamingAssetsPath;

    std::map<std::string, LoadedBundle, std::less<>> assetBundles;
    std::optional<RemoteAssetBundleCatalog> remoteAssetBundles;
    bool initialized = false;
    bool initializing = false;
    int bundlesToLoad = 0;
    int bundlesLoaded = 0;
    std::optional<engine::BundleManifest> manifest;
    std::optional<engine::BundleCache> newCache;
    static inline std::map<std::string, engine::Sprite, std::less<>> spriteCache;

    /// Invoked once when initialisation ends (also when there is nothing to load).
    engine::Event<> onAssetBundlesLoaded;

    /// The running manager, or null.
    static AssetManagerBase* instance();

    bool AssetBundlesReady() const;
    bool BundlesLoading() const { return bundlesToLoad != bundlesLoaded; }
    std::string BundleVersion() const;
    static std::string GetBundleName(BundleType type);
    static bool IsValidBundle(const RemoteAssetBundle& bundle);
    /// The loaded bundle; null (logged) when it is not loaded.
    engine::AssetBundle* GetAssetBundle(std::string_view name);
    std::optional<std::string> LoadTextAsset(BundleType type, std::string_view asset);
    std::optional<std::string> LoadTextAsset(std::string_view bundle,
                                             std::string_view asset) override;
    std::optional<std::string> LoadLocalizationSettings();
    std::optional<std::string> LoadLocalizationXML(std::string_view name);
    /// Loads the shipped bundle `name` from the streaming-assets folder and registers it with
    /// the application version; false (logged) when it cannot be read.
    bool LoadAssetBundle(const std::string& name);
    void UnloadAssetBundle(const std::string& name);
    /// A sprite from the shipped resources, cached by path.
    static engine::Sprite GetSprite(const std::string& path);

    // What localization asks of the manager.
    engine::Event<>& OnAssetBundlesLoadedEvent() override { return onAssetBundlesLoaded; }
    bool IsLoadingBundles() const override { return downloadsRunning_ > 0; }
    bool HasLoadedBundles() const override { return finished_; }
    bool HasBundle(std::string_view bundle) const override {
        return assetBundles.find(bundle) != assetBundles.end();
    }
    void DownloadBundle(std::string_view bundle, std::string_view address) override;
    std::optional<std::string> LoadFontAsset(std::string_view bundle,
                                             std::string_view name) override;

    /// The loading bar's fill while initialising: the fraction of the background width.
    float LoadingBarFraction() const;
    /// Sets the application manager's loading text and bar as the bundles load.
    void UpdateLoadingBar();

    /// Each routine's steps, for tests: "request <name>", "registered <name>".
    std::vector<std::string> history;

    void Reflect(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Initialize(int attempt);
    engine::Routine LoadManifest(int attempt, bool& gaveUp);
    engine::Routine LoadBundlesByPriority();
    engine::Routine DownloadAssetBundle(RemoteAssetBundle bundle, int requestCount,
                                        bool skipValidCheck);
    engine::Routine OfflineLoad();
    void Register(const RemoteAssetBundle& entry, std::shared_ptr<engine::AssetBundle> bundle,
                  std::size_t cacheCount, bool offline);
    bool HoldsRequiredAsset(const engine::AssetBundle& bundle, const std::string& asset) const;
    /// Loads what the catalogue names and is still missing from the cache or the shipped copies.
    void FallBack(const std::string& why);
    void Finish();
    void AssetFetchFailed();
    std::pair<int, int> PriorityRange() const;
    const RemoteAssetBundleData* Catalogue() const;
    platform::BundleFetch FetchOf(const std::string& url) const;
    std::optional<engine::Hash128> StoredHash(const std::string& name) const;
    std::string ApplicationVersion() const;

    int downloadsRunning_ = 0;
    bool finished_ = false;
};

}  // namespace StandardModule
