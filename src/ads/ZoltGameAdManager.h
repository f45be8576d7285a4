#pragma once
// A game's ad manager: the policy of ZoltGameAdManagerBase as a single-instance component of
// the game's own type (`class GameAdManager : public ZoltGameAdManager<GameAdManager>`). The
// game fills the unit maps when it wakes and may extend the rewarded handling.

#include "ads/ZoltGameAdManagerBase.h"
#include "framework/Singleton.h"

namespace StandardModule {

template <class T>
class ZoltGameAdManager : public Singleton<T, ZoltGameAdManagerBase> {};

}  // namespace StandardModule
