/*
 * Reads and writes integers by key directly in engine::PlayerPrefs, through a single handler made
 * on first use.
 */
#include "persistence/PlayerPrefsHandler.h"

#include "engine/prefs/PlayerPrefs.h"

namespace StandardModule::Utils {

PlayerPrefsHandler& PlayerPrefsHandler::Instance() {
    if (!instance) instance.reset(new PlayerPrefsHandler());
    return *instance;
}

std::int32_t PlayerPrefsHandler::GetCustomSavedPlayerPrefValue(std::string_view key) const {
    // A stored -1 cannot be told from an absent key.
    return engine::PlayerPrefs::GetInt(key, -1);
}

void PlayerPrefsHandler::SetCustomSavedPlayerPrefValue(std::string_view key, std::int32_t value) {
    engine::PlayerPrefs::SetInt(key, value);
}

}  // namespace StandardModule::Utils
