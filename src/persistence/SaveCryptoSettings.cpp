/*
 * Builds one record with the six save keys and the shared initialisation vector on the first call
 * and hands out the same object by const reference afterwards, so callers can read it without
 * copying.
 */
#include "persistence/SaveCryptoSettings.h"

namespace StandardModules::Utils::ZoltFiles {

const SaveCryptoSettings& SaveCryptoSettings::BuiltIn() {
    static const SaveCryptoSettings settings{
        .defaultKey = "44ttwvb6MTJ1UhGmhusfsObAJJDCKIV4",
        .inventoryKey = "cu1IwkVxs+zxU7TFGx7q6y3XbtO4HssW",
        .chestKey = "PIHeylPCUGTDpSC2ZGWRKHBdnvIFt+tu",
        .questKey = "e5o7ZX44rgyYaUnR8ix7/kNUYYnMtHfP",
        .dealKey = "0or+WshA3eemi55GSyUMAROq61eoIQNp",
        .analyticsKey = "3BVsESYkUErQL/4EDDUrLGPO3LgOZYyW",
        .iv = {0x91, 0xd4, 0xee, 0xa4, 0x48, 0x6e, 0x7f, 0x29, 0x16, 0x43, 0x52, 0xe3, 0x76, 0x8e,
               0x98, 0xc6},
    };
    return settings;
}

}  // namespace StandardModules::Utils::ZoltFiles
