/*
 * Enters the banner-room panel and the components of the maker's own ads in the component
 * registry, with the methods that can be called by name.
 */
#include "ads/AdPolicyComponents.h"

#include "ads/AdPanel.h"
#include "ads/GameLinking.h"
#include "ads/RandomZoltAdSlot.h"
#include "ads/ZoltAdCreative.h"
#include "engine/reflect/ComponentRegistry.h"

void RegisterAdPolicyComponents() {
    using namespace StandardModule;
    auto& r = engine::ComponentRegistry::Get();
    r.Register<AdPanel>("AdPanel");
    // Each Handler pairs a name with a member function. The name is a plain string that content
    // may hold, so it has to stay as it is when the method behind it is renamed.
    r.Register<GameLinking>("GameLinking")
        .Handler("OnGame0Pressed", &GameLinking::OnGame0Pressed)
        .Handler("OnGame1Pressed", &GameLinking::OnGame1Pressed)
        .Handler("OnGame2Pressed", &GameLinking::OnGame2Pressed)
        .Handler("OnGame3Pressed", &GameLinking::OnGame3Pressed)
        .Handler("OnBack", &GameLinking::OnBack);
    r.Register<ZoltAdCreative>("ZoltAdCreative");
    r.Register<RandomZoltAdSlot>("RandomZoltAdSlot")
        .Handler("StartAd", &RandomZoltAdSlot::StartAd)
        .Handler("StopAd", &RandomZoltAdSlot::StopAd)
        .Handler("OnAdClicked", &RandomZoltAdSlot::OnAdClicked);
}
