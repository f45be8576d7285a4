#pragma once
// Raw integer access to the preference store for custom saved values: -1 marks
// an absent key, and nothing goes through ZoltPrefs' mirror. Main thread only;
// the instance is made on first use without a guard.

#include <cstdint>
#include <memory>
#include <string_view>

namespace StandardModule::Utils {

class PlayerPrefsHandler {
public:
    static PlayerPrefsHandler& Instance();

    /// The stored integer, or -1 when the key is absent.
    std::int32_t GetCustomSavedPlayerPrefValue(std::string_view key) const;
    void SetCustomSavedPlayerPrefValue(std::string_view key, std::int32_t value);

private:
    PlayerPrefsHandler() = default;

    static inline std::unique_ptr<PlayerPrefsHandler> instance;
};

}  // namespace StandardModule::Utils
