/*
 * Registers the creative's content fields and, from OnEnable, logs the start and sends an "Ad
 * View" event with type_2 set to "Zolt_Ad".
 */
#include "ads/ZoltAdCreative.h"

#include "analytics/PlayerStat.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"

namespace StandardModule {

void ZoltAdCreative::Reflect(engine::FieldVisitor& v) {
    v.Field("adImage", adImage);
    v.Field("game", game);
}

void ZoltAdCreative::OnEnable() {
    engine::Log::Info("Zolt Ad " + GetNode()->name + " started");
    PlayerStat stat;
    stat.type_2 = "Zolt_Ad";
    stat.SendAdEvent("Ad View");
}

}  // namespace StandardModule
