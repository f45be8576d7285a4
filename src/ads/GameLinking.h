#pragma once
// The maker's other games and how to reach them: the table of their store addresses (read
// from the content), opening one through the platform's address opener (the store app's
// address first, the web store's when that fails) and the analytics of that click. Also the
// buttons of a panel that lists the first four.

#include <map>
#include <string>

#include "engine/reflect/EnumNames.h"
#include "engine/scene/Component.h"

namespace StandardModule {

enum class Games {
    LumoraSolitaire = 0,
    QuillfallWords = 1,
    Brickhaven = 2,
    MosaicTides = 3,
    PebbleSort = 4,
    Hexaverse = 5,
    StarlingMahjong = 6
};

struct GameLink {
    std::string AppName;
    std::string AppleId;
    std::string IOSAppDeepLinkId;
    int listIndex = 0;
    std::string AndroidStore;
    std::string GPlayStoreLink;
    std::string IOSStore;
};

class GameLinking : public engine::Component {
public:
    static constexpr const char* kResource = "data/GameLinking.json";
    static constexpr const char* kXPromo = "xpromo";

    /// Set while an iOS store popup would be open; the desktop never opens one.
    static inline bool iOSPopupOpen = false;

    /// The seven rows, read once from the content; a missing or broken file leaves it empty.
    static const std::map<Games, GameLink>& AppDict();
    static void ToGame(Games game, const std::string& adType);
    static void Track(const std::string& name, bool installed, const std::string& adType);
    /// Called every frame by the application manager.
    static void HandleTouch();

    void OnGame0Pressed() { ToGame(Games::LumoraSolitaire, kXPromo); }
    void OnGame1Pressed() { ToGame(Games::QuillfallWords, kXPromo); }
    void OnGame2Pressed() { ToGame(Games::Brickhaven, kXPromo); }
    void OnGame3Pressed() { ToGame(Games::MosaicTides, kXPromo); }
    void OnBack();
};

}  // namespace StandardModule

ENGINE_ENUM_NAMES(StandardModule::Games,
                  {StandardModule::Games::LumoraSolitaire, "LumoraSolitaire"},
                  {StandardModule::Games::QuillfallWords, "QuillfallWords"},
                  {StandardModule::Games::Brickhaven, "Brickhaven"},
                  {StandardModule::Games::MosaicTides, "MosaicTides"},
                  {StandardModule::Games::PebbleSort, "PebbleSort"},
                  {StandardModule::Games::Hexaverse, "Hexaverse"},
                  {StandardModule::Games::StarlingMahjong, "StarlingMahjong"});
