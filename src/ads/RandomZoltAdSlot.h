#pragma once
// A place where the maker's own ads run, one at a time: StartAd puts a random creative of
// its list on the host canvas with the backdrop and the close button, StopAd takes it down
// (and, for a rewarded slot, tells the ad manager the reward was earned). One slot of each
// type lives at a time. Nothing in this game starts one; scene content may.

#include <string>
#include <vector>

#include "engine/reflect/EnumNames.h"
#include "engine/scene/Component.h"

namespace StandardModule {

enum class ZoltAdType { ZoltBanner = 0, ZoltInterstitial = 1 };

}  // namespace StandardModule

ENGINE_ENUM_NAMES(StandardModule::ZoltAdType,
                  {StandardModule::ZoltAdType::ZoltBanner, "ZoltBanner"},
                  {StandardModule::ZoltAdType::ZoltInterstitial, "ZoltInterstitial"});

namespace StandardModule {

class ZoltAdCreative;

class RandomZoltAdSlot : public engine::Component {
public:
    engine::Handle<engine::Node> currentAd;
    bool rewarded = false;
    /// Creative templates (nodes carrying a ZoltAdCreative).
    std::vector<engine::Handle<engine::Node>> ads;
    engine::Handle<engine::Node> closeButton;
    engine::Handle<engine::Node> adBackdrop;
    engine::Handle<engine::Node> hostCanvas;
    ZoltAdType type = ZoltAdType::ZoltInterstitial;
    double adStartTime = -1;

    void Reflect(engine::FieldVisitor& v) override;

    void StartAd();
    void StopAd();
    void OnAdClicked();
    /// The live slot of `type`, if any.
    static RandomZoltAdSlot* Running(ZoltAdType type);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};

}  // namespace StandardModule
