#pragma once
// This game's asset manager: the framework's bundle loading, whose "data"
// bundle carries the gameplay settings and whose "localization" bundle the
// language files. The bundles shipped with the program are the fall-back.

#include "assetbundles/AssetManager.h"

class AssetManager : public StandardModule::AssetManager<AssetManager> {
public:
    /// Registers the manager under its content name and points it at the shipped bundles.
    static void Register();
};
