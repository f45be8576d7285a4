#include "startup/FrameworkComponents.h"

#include "ads/AdNetworkComponents.h"
#include "ads/AdPolicyComponents.h"
#include "engine/reflect/ComponentRegistry.h"
#include "framework/DDOL.h"
#include "framework/InputManager.h"
#include "framework/MainThreadDispatcher.h"
#include "framework/Splash.h"
#include "localization/LocalizationComponents.h"
#include "services/ServiceComponents.h"

void RegisterFrameworkComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<DDOL>("DDOL");
    r.Register<InputManager>("InputManager");
    r.Register<MainThreadDispatcher>("MainThreadDispatcher");
    r.Register<Splash>("Splash");
    RegisterServiceComponents();
    RegisterLocalizationComponents();
    RegisterAdNetworkComponents();
    RegisterAdPolicyComponents();
}
