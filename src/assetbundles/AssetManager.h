#pragma once
// The generic asset manager a game derives from with itself as the type
// argument (`class AssetManager : public StandardModule::AssetManager<AssetManager>`):
// the bundle loading of AssetManagerBase as a single-instance component.

#include "assetbundles/AssetManagerBase.h"
#include "framework/Singleton.h"

namespace StandardModule {

template <class T>
class AssetManager : public Singleton<T, AssetManagerBase> {};

}  // namespace StandardModule
