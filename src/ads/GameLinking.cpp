/*
 * Loads a table of games from JSON, opens the store address of a chosen game and sends a click
 * event for it. ToGame finds the row through AppDict, tries GPlayStoreLink first and AndroidStore
 * when that fails, then calls Track. A game without a row is logged and neither opened nor
 * tracked.
 */
#include "ads/GameLinking.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "analytics/PlayerStat.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "platform/UrlOpener.h"

namespace StandardModule {
namespace {

std::map<Games, GameLink> ReadTable() {
    std::map<Games, GameLink> table;
    const auto json = engine::Resources::LoadJson(GameLinking::kResource);
    if (!json || !json->is_object()) {
        engine::Log::Error(std::string("[GameLinking] no table of games in ") +
                           GameLinking::kResource);
        return table;
    }
    for (const auto& [key, row] : json->items()) {
        Games game{};
        // The key must be one of the names in ENGINE_ENUM_NAMES, such as "Brickhaven". A bad row
        // is skipped alone and the rest of the table still loads.
        if (!engine::EnumFromString(key, game) || !row.is_object()) {
            engine::Log::Error("[GameLinking] unknown game in the table: " + key);
            continue;
        }
        GameLink link;
        link.AppName = row.value("AppName", "");
        link.AppleId = row.value("AppleId", "");
        link.IOSAppDeepLinkId = row.value("IOSAppDeepLinkId", "");
        link.listIndex = row.value("listIndex", 0);
        link.AndroidStore = row.value("AndroidStore", "");
        link.GPlayStoreLink = row.value("GPlayStoreLink", "");
        link.IOSStore = row.value("IOSStore", "");
        table[game] = std::move(link);
    }
    return table;
}

}  // namespace

const std::map<Games, GameLink>& GameLinking::AppDict() {
    // The table is read on the first call and then kept, so an empty table after a failed read is
    // kept too and not read again.
    static const std::map<Games, GameLink> table = ReadTable();
    return table;
}

void GameLinking::ToGame(Games game, const std::string& adType) {
    engine::Log::Info(fmt::format("Opening game {0}", engine::EnumToString(game)));
    const auto it = AppDict().find(game);
    if (it == AppDict().end()) {
        engine::Log::Error(
            fmt::format("[GameLinking] no row for the game {0}", engine::EnumToString(game)));
        return;
    }
    const GameLink& link = it->second;
    const auto opener = platform::UrlOpener::Current();
    if (!opener->OpenUrl(link.GPlayStoreLink)) {
        engine::Log::Warning(fmt::format(
            "Got the following exception while trying to open the game {0} in the Play Store as "
            "a popup: the store app's address {1} could not be opened",
            engine::EnumToString(game), link.GPlayStoreLink));
        opener->OpenUrl(link.AndroidStore);
    }
    // The click is counted even when neither address opened.
    Track(link.AppName, false, adType);
}

// The values go into general event fields: a press on Brickhaven in the panel sends "AdClick" with
// counter "xpromo", type_2 "get" and the row's AppName as game_mode.
void GameLinking::Track(const std::string& name, bool installed, const std::string& adType) {
    PlayerStat stat;
    stat.counter = adType;
    stat.type_2 = installed ? "open" : "get";
    stat.game_mode = name;
    stat.SendEvent("AdClick");
}

void GameLinking::HandleTouch() {
    if (iOSPopupOpen) engine::Log::Info("[GameLinking] a store popup is open");
}

void GameLinking::OnBack() {
    GetNode()->SetActive(false);
}

}  // namespace StandardModule
