#pragma once
// The consent state as the consent service stores it, in the IAB TCF
// (version 2) preference keys, and what it means for sending analytics.

#include <string>

#include "platform/CollectorSender.h"

namespace StandardModule {

class CMPDataAccess {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    /// The number of "1" characters in "IABTCF_VendorConsents".
    static int GetNumberOfConsentedNetworks();
    /// Whether "IABTCF_SpecialFeaturesOptIns" is set (neither blank nor an empty JSON value).
    static bool GetUserWasUMPed();
    /// Whether purpose `purpose` (1-based) is consented in "IABTCF_PurposeConsents".
    static bool PurposeConsented(int purpose);

    /// Analytics may be sent with a stored answer that consents to storing information on
    /// the device (purpose 1) and to measuring content performance (purpose 8), or with no
    /// answer where the consent service says none is needed; it waits while the service
    /// has not said, or has said that one is needed and none is stored yet; a stored
    /// answer without those purposes refuses.
    static platform::SendPermission AnalyticsPermission();
};

}  // namespace StandardModule
