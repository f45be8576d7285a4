#pragma once
// What localization needs from the asset manager of remote content bundles:
// to hear that the bundles are loaded, to read text assets out of a loaded
// bundle, and to fetch a bundle by address. None is current until the
// asset manager registers itself; until then the shipped files are the texts.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace Localization {

class IAssetManager {
public:
    virtual ~IAssetManager() = default;
    /// Raised when the bundles of this run are loaded.
    virtual engine::Event<>& OnAssetBundlesLoadedEvent() = 0;
    virtual bool IsLoadingBundles() const = 0;
    /// Whether this run's bundles have been loaded already (a listener that subscribes
    /// late refreshes at once).
    virtual bool HasLoadedBundles() const { return false; }
    /// Whether the bundle of that name is loaded (asking costs no error line).
    virtual bool HasBundle(std::string_view /*bundle*/) const { return true; }
    /// A text asset of a loaded bundle; empty when the bundle or the asset is absent.
    virtual std::optional<std::string> LoadTextAsset(std::string_view bundle,
                                                     std::string_view name) = 0;
    /// Starts downloading and caching the bundle at `address`.
    virtual void DownloadBundle(std::string_view bundle, std::string_view address) = 0;
    /// A font of a loaded bundle as a family or file the renderer accepts; empty when absent.
    virtual std::optional<std::string> LoadFontAsset(std::string_view bundle,
                                                     std::string_view name) = 0;

    /// The registered asset manager, or null.
    static IAssetManager* Current() { return current_; }
    static void SetCurrent(IAssetManager* manager) { current_ = manager; }

private:
    static inline IAssetManager* current_ = nullptr;
};

}  // namespace Localization
