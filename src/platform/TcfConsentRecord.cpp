/*
 * Encodes one consent answer in two forms, a packed bit string and a map of keys. TcString puts
 * the fields into a BitWriter, which turns six bits at a time into a character; Keys includes that
 * string and spells out purposes and vendors as 0s and 1s. Both take their vendors from
 * VendorFlags, so the two forms agree. A decoder finds fields by bit position, so changing a width
 * or the order shifts everything after it.
 */
#include "platform/TcfConsentRecord.h"

#include <algorithm>

namespace platform {
namespace {

class BitWriter {
public:
    // Highest bit first; bits of the value above the given width are dropped. Put(2, 6) appends
    // 000010.
    void Put(std::uint64_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) bits_.push_back(((value >> i) & 1U) != 0);
    }
    void Put(bool value) { bits_.push_back(value); }
    /// Base64url of the bits, the last sextet padded with zeros, no '=' padding.
    std::string Base64Url() const {
        static constexpr char kAlphabet[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
        std::string out;
        // The version field 000010 is sextet 2, so a TC string starts with "C". Eight bits would
        // give two characters, the second holding two bits and four zeros.
        for (std::size_t i = 0; i < bits_.size(); i += 6) {
            int sextet = 0;
            for (std::size_t k = 0; k < 6; ++k)
                sextet = (sextet << 1) | (i + k < bits_.size() && bits_[i + k] ? 1 : 0);
            out += kAlphabet[sextet];
        }
        return out;
    }

private:
    std::vector<bool> bits_;
};

// A is 0 and Z is 25. Anything else, lower case included, counts as A, which keeps the value
// within six bits.
int Letter(char c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' : 0;
}

// "EN" is written as 4 and 13; a missing letter is written as A.
void PutLetters(BitWriter& w, const std::string& two) {
    w.Put(static_cast<std::uint64_t>(Letter(two.size() > 0 ? two[0] : 'A')), 6);
    w.Put(static_cast<std::uint64_t>(Letter(two.size() > 1 ? two[1] : 'A')), 6);
}

std::string Flags(const std::vector<bool>& flags) {
    std::string out;
    for (bool f : flags) out += f ? '1' : '0';
    return out;
}

/// One flag per vendor id from 1 to the largest listed.
std::vector<bool> VendorFlags(const std::vector<int>& ids, bool consented) {
    // Ids 2 and 5 with consent give 01001. Ids may repeat or come in any order; those below 1 are
    // skipped, and a list of nothing else gives no flags, since the size is held at 0 or more.
    const int max = ids.empty() ? 0 : *std::max_element(ids.begin(), ids.end());
    std::vector<bool> flags(static_cast<std::size_t>(std::max(0, max)), false);
    for (int id : ids)
        if (id > 0) flags[static_cast<std::size_t>(id - 1)] = consented;
    return flags;
}

void PutVendorSection(BitWriter& w, const std::vector<bool>& flags) {
    // The count equals the largest vendor id, so ids must stay within the 65535 that 16 bits can
    // hold.
    w.Put(flags.size(), 16);
    w.Put(false);  // a bit field, not ranges
    for (bool f : flags) w.Put(f);
}

}  // namespace

std::string TcfConsentRecord::TcString() const {
    BitWriter w;
    w.Put(2, 6);  // version
    // 36 bits of deciseconds reach about 217 years past the epoch.
    w.Put(static_cast<std::uint64_t>(createdDeciseconds), 36);
    w.Put(static_cast<std::uint64_t>(createdDeciseconds), 36);  // last updated
    w.Put(static_cast<std::uint64_t>(cmpId), 12);
    w.Put(static_cast<std::uint64_t>(cmpVersion), 12);
    w.Put(static_cast<std::uint64_t>(consentScreen), 6);
    PutLetters(w, consentLanguage);
    w.Put(static_cast<std::uint64_t>(vendorListVersion), 12);
    w.Put(static_cast<std::uint64_t>(policyVersion), 6);
    w.Put(true);  // service specific: the answer holds for this application only
    w.Put(useNonStandardTexts);
    w.Put(0, 12);  // no special features
    // The field is 24 bits wide whatever the list's length: missing purposes are written as 0 and
    // those past the 24th are left out. Keys writes the list at its own length.
    for (std::size_t i = 0; i < 24; ++i) w.Put(i < purposes.size() && purposes[i]);
    w.Put(0, 24);  // no legitimate interests claimed
    w.Put(false);  // purpose one treatment
    PutLetters(w, publisherCC);
    PutVendorSection(w, VendorFlags(vendorIds, vendorsConsented));
    // As long as the consent section but all zeros, as no vendor claims a legitimate interest.
    PutVendorSection(w, VendorFlags(vendorIds, false));
    w.Put(0, 12);  // no publisher restrictions
    return w.Base64Url();
}

std::map<std::string, std::variant<int, std::string>> TcfConsentRecord::Keys() const {
    const std::vector<bool> vendors = VendorFlags(vendorIds, vendorsConsented);
    return {
        {"IABTCF_CmpSdkID", cmpId},
        {"IABTCF_CmpSdkVersion", cmpVersion},
        {"IABTCF_PolicyVersion", policyVersion},
        {"IABTCF_gdprApplies", 1},
        {"IABTCF_PublisherCC", publisherCC},
        {"IABTCF_PurposeOneTreatment", 0},
        {"IABTCF_UseNonStandardTexts", useNonStandardTexts ? 1 : 0},
        {"IABTCF_TCString", TcString()},
        {"IABTCF_VendorConsents", Flags(vendors)},
        {"IABTCF_VendorLegitimateInterests", Flags(VendorFlags(vendorIds, false))},
        {"IABTCF_PurposeConsents", Flags(purposes)},
        {"IABTCF_PurposeLegitimateInterests", Flags(std::vector<bool>(purposes.size(), false))},
        {"IABTCF_SpecialFeaturesOptIns", "00"},
        {"IABTCF_PublisherConsent", Flags(purposes)},
        {"IABTCF_PublisherLegitimateInterests", Flags(std::vector<bool>(purposes.size(), false))},
        {"IABTCF_PublisherCustomPurposesConsents", std::string()},
        {"IABTCF_PublisherCustomPurposesLegitimateInterests", std::string()},
    };
}

const std::vector<std::string>& TcfConsentRecord::AllKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        // Keys yields the same set of names whatever the values, so a default record is enough,
        // and a key added there is listed here too.
        for (const auto& [key, value] : TcfConsentRecord{}.Keys()) out.push_back(key);
        return out;
    }();
    return keys;
}

}  // namespace platform
