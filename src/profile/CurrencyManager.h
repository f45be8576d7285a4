#pragma once
// The gem balance: earned at game over and from the daily reward, spent on a
// rescue and on themes. Kept in the preference store; every change is saved
// at once and announced with the new balance.

#include "engine/core/Event.h"
#include "framework/Singleton.h"

class CurrencyManager : public StandardModule::Singleton<CurrencyManager> {
public:
    static constexpr const char* kBalanceKey = "currentBalance";

    int currentBalance = 0;
    bool hasInitialised = false;

    /// Raised with the new balance after every AddGems and every successful DeductGems.
    static inline engine::Event<int> OnCurrencyUpdated;

    int GetCurrentGemsBalance();
    /// Adds `amount` when it is at least 1 (the balance stops at the largest int); in every
    /// case saves, raises OnCurrencyUpdated and plays the gem sound.
    void AddGems(int amount);
    /// False, changing nothing, when the balance would go below 0; otherwise subtracts,
    /// saves, raises OnCurrencyUpdated and returns true.
    bool DeductGems(int amount);
    void SaveCurrencyBalance();

    void Reflect(engine::FieldVisitor& v) override { v.Field("currentBalance", currentBalance); }

protected:
    void Start() override { Initialise(); }

private:
    /// The stored balance, or the configured amount of a new player (saved only by the
    /// next change).
    void Initialise();
};
