/*
 * Reads the consent answer from the preferences and turns it into a permission to send analytics.
 * Missing keys read as the caller's default, so a missing answer looks like an empty string to the
 * checks here. AnalyticsPermission consults the consent service only when no answer is stored.
 */
#include "analytics/CMPDataAccess.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "platform/ConsentInformation.h"

namespace StandardModule {

int CMPDataAccess::GetInt(const std::string& key, int defaultValue) {
    return engine::PlayerPrefs::GetInt(key, defaultValue);
}

float CMPDataAccess::GetFloat(const std::string& key, float defaultValue) {
    return engine::PlayerPrefs::GetFloat(key, defaultValue);
}

std::string CMPDataAccess::GetString(const std::string& key, const std::string& defaultValue) {
    if (!engine::PlayerPrefs::HasKey(key)) return defaultValue;
    return engine::PlayerPrefs::GetString(key, defaultValue);
}

int CMPDataAccess::GetNumberOfConsentedNetworks() {
    const std::string vendors = GetString("IABTCF_VendorConsents");
    return static_cast<int>(std::count(vendors.begin(), vendors.end(), '1'));
}

bool CMPDataAccess::GetUserWasUMPed() {
    const std::string optIns = GetString("IABTCF_SpecialFeaturesOptIns");
    if (optIns.find_first_not_of(" \t\r\n") == std::string::npos) return false;
    const auto value = nlohmann::json::parse(optIns, nullptr, false);
    // Any other scalar counts as set, even the number 0; an empty string, object or array does
    // not.
    if (value.is_discarded()) return true;  // a bit field such as "01" is not JSON
    if (value.is_null()) return false;
    if (value.is_string()) return !value.get<std::string>().empty();
    return !(value.is_object() || value.is_array()) || !value.empty();
}

bool CMPDataAccess::PurposeConsented(int purpose) {
    const std::string purposes = GetString("IABTCF_PurposeConsents");
    // Purpose 1 is the first character, so purpose 8 reads index 7 and a seven-character string
    // does not consent to it. Purpose 0 would wrap to a huge index, but the range checks reject
    // it.
    const auto index = static_cast<std::size_t>(purpose - 1);
    return purpose >= 1 && index < purposes.size() && purposes[index] == '1';
}

platform::SendPermission CMPDataAccess::AnalyticsPermission() {
    // A stored answer is final here: it allows or refuses, and never waits.
    if (!GetString("IABTCF_TCString").empty())
        return PurposeConsented(1) && PurposeConsented(8) ? platform::SendPermission::Allow
                                                          : platform::SendPermission::Refuse;
    const auto service = platform::ConsentInformation::Current();
    if (!service) return platform::SendPermission::Wait;
    return service->GetPrivacyOptionsRequirementStatus() ==
                   platform::PrivacyOptionsRequirementStatus::NotRequired
               ? platform::SendPermission::Allow
               : platform::SendPermission::Wait;
}

}  // namespace StandardModule
