/*
 * Ties the content name "ApplovinMaxAdEventListener" to its component type in the engine's
 * registry.
 */
#include "ads/AdNetworkComponents.h"

#include "ads/ApplovinMaxAdEventListener.h"
#include "engine/reflect/ComponentRegistry.h"

void RegisterAdNetworkComponents() {
    engine::ComponentRegistry::Get().Register<Zolt::ApplovinMax::ApplovinMaxAdEventListener>(
        "ApplovinMaxAdEventListener");
}
