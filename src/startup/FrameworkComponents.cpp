#include "startup/FrameworkComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "framework/DDOL.h"
#include "framework/InputManager.h"
#include "framework/MainThreadDispatcher.h"
#include "framework/Splash.h"
#include "localization/LocalizationComponents.h"
#include "notifications/NotificationsManager.h"
#include "services/ServiceComponents.h"

void RegisterFrameworkComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<DDOL>("DDOL");
    r.Register<InputManager>("InputManager");
    r.Register<MainThreadDispatcher>("MainThreadDispatcher");
    r.Register<Splash>("Splash");
    r.Register<StandardModules::Notifications::NotificationsManager>("NotificationsManager");
    RegisterServiceComponents();
    RegisterLocalizationComponents();
}
