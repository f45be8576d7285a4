#pragma once
// A consent answer as the IAB Transparency and Consent Framework (version 2)
// stores it: the TC string (core segment, base64url without padding) and the
// decoded keys ("IABTCF_...") that ad and analytics code read from the
// application's preferences.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace platform {

struct TcfConsentRecord {
    std::int64_t createdDeciseconds = 0;  ///< since the Unix epoch
    int cmpId = 0;
    int cmpVersion = 1;
    int consentScreen = 1;
    std::string consentLanguage = "EN";  ///< two letters A-Z
    int vendorListVersion = 1;
    int policyVersion = 4;
    bool useNonStandardTexts = true;
    std::string publisherCC = "AA";  ///< two letters A-Z
    /// Purposes 1..N and vendors by id, consented or not.
    std::vector<bool> purposes;
    std::vector<int> vendorIds;
    bool vendorsConsented = false;

    /// The core segment of the TC string.
    std::string TcString() const;
    /// Every IABTCF key this answer sets, with its value (int or text).
    std::map<std::string, std::variant<int, std::string>> Keys() const;

    /// The keys to delete when the answer is withdrawn or replaced.
    static const std::vector<std::string>& AllKeys();
};

}  // namespace platform
