/*
 * Fills the shared ComponentRegistry with one entry per built-in type, each pairing a C++ class
 * with the string that content uses for it. Renaming a class therefore has to leave its string
 * unchanged, or existing content stops matching.
 */
#include "engine/app/EngineComponents.h"

#include "engine/input/EventSystem.h"
#include "engine/input/HitArea.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenFill.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterEngineComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<Image>("Image");
    r.Register<Text>("Text");
    r.Register<Canvas>("Canvas");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<ScreenFill>("ScreenFill");
    // Also ties the string "Click" to the member function, so it can be bound by name.
    r.Register<Button>("Button").Handler("Click", &Button::Click);
    r.Register<HitArea>("HitArea");
    r.Register<EventSystem>("EventSystem");
    r.Register<FocusNavigator>("FocusNavigator");
    r.Register<FocusRing>("FocusRing");
    r.Register<FocusScope>("FocusScope");
}

}  // namespace engine
