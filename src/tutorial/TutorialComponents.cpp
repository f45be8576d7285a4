/*
 * Binds each lesson component class to the string by which content refers to it.
 */
#include "tutorial/TutorialComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "tutorial/BlockShape.h"
#include "tutorial/BlockShapePlacementChecker.h"
#include "tutorial/BlockShapesController.h"
#include "tutorial/BoardGenerator.h"
#include "tutorial/GamePlay.h"
#include "tutorial/GamePlayUI.h"

void RegisterTutorialComponents() {
    namespace T = Orvane::Tutorial;
    auto& r = engine::ComponentRegistry::Get();
    // These strings must match the content exactly, so renaming a class must not change them. The
    // prefix keeps the lesson's GamePlay, GamePlayUI and BoardGenerator apart from the game's
    // classes of the same names.
    r.Register<T::BlockShape>("Orvane.Tutorial.BlockShape");
    r.Register<T::BlockShapePlacementChecker>("Orvane.Tutorial.BlockShapePlacementChecker");
    r.Register<T::BlockShapesController>("Orvane.Tutorial.BlockShapesController");
    r.Register<T::BoardGenerator>("Orvane.Tutorial.BoardGenerator");
    r.Register<T::GamePlay>("Orvane.Tutorial.GamePlay");
    // Also exposes the method by name, so that the popup's button can be wired to it in the
    // content.
    r.Register<T::GamePlayUI>("Orvane.Tutorial.GamePlayUI")
        .Handler("ContinueGamePlay", &T::GamePlayUI::ContinueGamePlay);
}
