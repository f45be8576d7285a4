#pragma once
// The generic application manager a game derives from with itself as the
// type argument (`class ZoltGameManager : public
// StandardModule::ZoltGameManager<ZoltGameManager>`): the start-up of ZoltGameManagerBase as a
// single-instance component.

#include "framework/Singleton.h"
#include "startup/ZoltGameManagerBase.h"

namespace StandardModule {

template <class T>
class ZoltGameManager : public Singleton<T, ZoltGameManagerBase> {};

}  // namespace StandardModule
