/*
 * Enters two component types in the engine's registry. The strings are lookup keys, so changing
 * one breaks content that uses it.
 */
#include "services/ServiceComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "services/FrameRateController.h"
#include "services/NetworkInfo.h"

void RegisterServiceComponents() {
    engine::ComponentRegistry::Get().Register<StandardModules::DeviceInfo::NetworkInfo>(
        "NetworkInfo");
    engine::ComponentRegistry::Get().Register<StandardModules::Scripts::FrameRateController>(
        "FrameRateController");
}
