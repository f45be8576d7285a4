#pragma once
// The built-in secrets of the encrypted save files, kept together in one record.
// They must stay the same in every release, or files written earlier can no
// longer be read. Never log, show or export them.

#include <array>
#include <cstdint>
#include <string>

namespace StandardModules::Utils::ZoltFiles {

struct SaveCryptoSettings {
    /// Each key is 32 Base64 letters that decode to 24 bytes.
    std::string defaultKey;
    std::string inventoryKey;
    std::string chestKey;
    std::string questKey;
    std::string dealKey;
    std::string analyticsKey;
    /// One initialisation vector for every file of every kind.
    std::array<std::uint8_t, 16> iv{};

    /// The values every build ships with.
    static const SaveCryptoSettings& BuiltIn();
};

}  // namespace StandardModules::Utils::ZoltFiles
