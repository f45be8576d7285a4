/*
 * Fills the engine's shared component registry, binding each framework type to a string name that
 * leaves out its C++ namespace. Two of the types also chain a Handler, which ties a method name to
 * a member function. Service, localization and ad types are left to four functions of their own,
 * called at the end.
 */
#include "startup/FrameworkComponents.h"

#include "achievements/AchievementToastController.h"
#include "achievements/SocialSigninMessage.h"
#include "ads/AdNetworkComponents.h"
#include "ads/AdPolicyComponents.h"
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
    // The strings are separate from the C++ identifiers: renaming the class or its method in code
    // doesn't change them, and content that uses the old names relies on that.
    r.Register<StandardModules::Social_Platform_Plugin::Scripts::SocialSigninMessage>(
         "SocialSigninMessage")
        .Handler(
            "OnCloseButton",
            &StandardModules::Social_Platform_Plugin::Scripts::SocialSigninMessage::OnCloseButton);
    r.Register<StandardModules::Toast::ToastController>("ToastController");
    r.Register<StandardModules::Toast::AchievementToastController>("AchievementToastController")
        .Handler("OnClick", &StandardModules::Toast::AchievementToastController::OnClick);
    RegisterServiceComponents();
    RegisterLocalizationComponents();
    RegisterAdNetworkComponents();
    RegisterAdPolicyComponents();
}
