/*
 * Loads the gem balance on first use, then keeps it in memory and writes it back on change. Reads
 * and changes call Initialise first, so they work before Start has run. Listeners are raised after
 * the save.
 */
#include "profile/CurrencyManager.h"

#include <cstdint>
#include <limits>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefCounter.h"
#include "profile/AudioController.h"
#include "profile/ProfileManager.h"

namespace {

int DefaultGems() {
    ProfileManager* profile = ProfileManager::Instance();
    return profile ? profile->GetAppSettings().defaultGemsAmount : AppSettings{}.defaultGemsAmount;
}

}  // namespace

void CurrencyManager::Initialise() {
    if (hasInitialised) return;
    // HasKey tells a player who spent down to 0 from a new one, who gets the default.
    currentBalance = engine::PlayerPrefs::HasKey(kBalanceKey)
                         ? engine::PlayerPrefs::GetInt(kBalanceKey)
                         : DefaultGems();
    hasInitialised = true;
}

int CurrencyManager::GetCurrentGemsBalance() {
    Initialise();
    return currentBalance;
}

void CurrencyManager::AddGems(int amount) {
    Initialise();
    if (amount >= 1) currentBalance = engine::PrefCounter::Add(currentBalance, amount);
    SaveCurrencyBalance();
    OnCurrencyUpdated.Raise(currentBalance);
    if (AudioController* audio = AudioController::Instance()) audio->PlayClip(audio->addGemsSound);
}

bool CurrencyManager::DeductGems(int amount) {
    Initialise();
    // Worked out in 64 bits because a negative amount raises the balance: 5 less -2147483647 is
    // 2147483652, above the int range, so it is refused.
    const std::int64_t rest = std::int64_t{currentBalance} - amount;
    if (rest < 0 || rest > std::numeric_limits<int>::max()) return false;
    currentBalance = static_cast<int>(rest);
    SaveCurrencyBalance();
    OnCurrencyUpdated.Raise(currentBalance);
    return true;
}

// Needs Initialise to have run, or the unloaded 0 would replace the stored balance.
void CurrencyManager::SaveCurrencyBalance() {
    engine::PlayerPrefs::SetInt(kBalanceKey, currentBalance);
}
