/*
 * Runs one creative at a time in a slot and keeps one registered slot for each ad type. Awake
 * enters the slot in the Live map and OnDestroy takes it out. StartAd copies a random template and
 * holds it in currentAd, which marks the slot busy until StopAd destroys the copy. Update closes a
 * running ad on the Cancel command, and OnAdClicked passes a click to the creative.
 */
#include "ads/RandomZoltAdSlot.h"

#include <fmt/format.h>

#include <map>

#include "ads/ZoltAdCreative.h"
#include "ads/ZoltGameAdManagerBase.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/NavCommand.h"
#include "engine/scene/Find.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

namespace StandardModule {
namespace {

std::map<ZoltAdType, engine::Handle<RandomZoltAdSlot>>& Live() {
    static std::map<ZoltAdType, engine::Handle<RandomZoltAdSlot>> live;
    return live;
}

}  // namespace

void RandomZoltAdSlot::Reflect(engine::FieldVisitor& v) {
    v.Field("rewarded", rewarded);
    v.Field("ads", ads);
    v.Field("closeButton", closeButton);
    v.Field("adBackdrop", adBackdrop);
    v.Field("hostCanvas", hostCanvas);
    // "type" names the component in content, so the slot's type goes by another key.
    v.Field("slotType", type);
}

RandomZoltAdSlot* RandomZoltAdSlot::Running(ZoltAdType type) {
    const auto it = Live().find(type);
    return it == Live().end() ? nullptr : it->second.Get();
}

void RandomZoltAdSlot::Awake() {
    if (RandomZoltAdSlot* other = Running(type); other && other != this) {
        engine::Log::Warning(
            fmt::format("{0} already running, destroying this one", engine::EnumToString(type)));
        // The slot that registered first stays; the newcomer returns before it can overwrite the
        // map entry.
        engine::Destroy(this);
        return;
    }
    Live()[type] = this;
}

void RandomZoltAdSlot::OnDestroy() {
    // A rejected duplicate has the same type key, so without this check its destruction would
    // unregister the slot that is still running.
    if (Running(type) == this) Live().erase(type);
}

void RandomZoltAdSlot::StartAd() {
    if (engine::Node* running = currentAd.Get()) {
        engine::Log::Error(
            fmt::format("a zolt ad of type {0} already has a currentAd running named {1}",
                        engine::EnumToString(type), running->name));
        return;
    }
    if (ads.empty()) {
        engine::Log::Error("[RandomZoltAdSlot] no creatives to show");
        return;
    }
    // With three creatives the call is Range(0, 3), so the index relies on the upper bound being
    // left out.
    const engine::Node* chosen =
        ads[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(ads.size())))].Get();
    engine::Node* host = hostCanvas ? hostCanvas.Get() : GetNode();
    // Checked before the backdrop is switched on, so a start that can't go ahead changes nothing
    // on screen.
    if (!chosen || !host) return;
    if (engine::Node* backdrop = adBackdrop.Get()) backdrop->SetActive(true);
    engine::Node* shown = engine::Instantiate(chosen, host);
    // The copy is switched on explicitly, so a template may be kept inactive.
    shown->SetActive(true);
    currentAd = shown;
    // The close button comes last, above the creative.
    if (engine::Node* button = closeButton.Get()) {
        button->SetActive(true);
        button->SetAsLastSibling();
    }
    adStartTime = engine::Time::unscaledTime;
}

void RandomZoltAdSlot::StopAd() {
    if (engine::Node* shown = currentAd.Get()) engine::Destroy(shown);
    // Frees the slot, since StartAd refuses to run while currentAd gives a node.
    currentAd = nullptr;
    if (engine::Node* button = closeButton.Get()) button->SetActive(false);
    if (engine::Node* backdrop = adBackdrop.Get()) backdrop->SetActive(false);
    if (type == ZoltAdType::ZoltInterstitial)
        engine::Log::Info(fmt::format("It took the user {0} seconds to close the ad",
                                      engine::Time::unscaledTime - adStartTime));
    if (rewarded) {
        if (ZoltGameAdManagerBase* manager = ZoltGameAdManagerBase::Current())
            manager->OnRewardedVideoReceivedReward();
    }
}

void RandomZoltAdSlot::OnAdClicked() {
    engine::Node* shown = currentAd.Get();
    ZoltAdCreative* creative = shown ? shown->GetComponent<ZoltAdCreative>() : nullptr;
    if (!creative) return;
    engine::Log::Info("[RandomZoltAdSlot] the player clicked the ad " + shown->name);
    // ZoltAdType has no rewarded value, so a rewarded slot sends its own word. The text ends up as
    // the counter of the "AdClick" event.
    creative->OnClick(rewarded ? std::string("ZoltRewarded")
                               : std::string(engine::EnumToString(type)));
}

void RandomZoltAdSlot::Update() {
    if (currentAd && engine::NavCommandDown(engine::NavCommand::Cancel)) StopAd();
}

}  // namespace StandardModule
