// The consent figures read from the IAB TCF keys, and whether they let
// analytics be sent, wait, or refuse it.
#include <gtest/gtest.h>

#include "analytics/CMPDataAccess.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/DesktopConsent.h"
#include "support/EngineFixture.h"

namespace {

using platform::SendPermission;
using StandardModule::CMPDataAccess;

// The tests write consent keys into the player preferences and then call the static functions of
// CMPDataAccess, so each expectation shows how a stored text is read. Keys stay stored until they
// are overwritten or deleted, which is why the tests delete a key to reach the missing case. The
// permission test also installs a consent service through ConsentInformation, a second
// process-wide state, and the fixture removes it when a test ends.
class CMPDataAccessTest : public testsupport::EngineTest {
protected:
    ~CMPDataAccessTest() override { platform::ConsentInformation::Install(nullptr); }
};

TEST_F(CMPDataAccessTest, ConsentedNetworksCountTheOnesOfTheVendorString) {
    // The ones are counted wherever they stand: "1011010" has them at places 1, 3, 4 and 6, giving
    // 4. A string of zeros gives the same 0 as an empty one.
    const std::pair<const char*, int> cases[] = {{"1011010", 4}, {"", 0}, {"0000", 0}, {"111", 3}};
    for (const auto& [vendors, count] : cases) {
        engine::PlayerPrefs::SetString("IABTCF_VendorConsents", vendors);
        EXPECT_EQ(CMPDataAccess::GetNumberOfConsentedNetworks(), count) << vendors;
    }
    engine::PlayerPrefs::DeleteKey("IABTCF_VendorConsents");
    EXPECT_EQ(CMPDataAccess::GetNumberOfConsentedNetworks(), 0);
}

TEST_F(CMPDataAccessTest, TheUserWasAskedWhenTheSpecialFeatureOptInsHoldAValue) {
    // Whether a value is present decides, not what it says, so "0" still means the user was asked.
    // Blanks, empty JSON containers, null and a pair of quotes all read as no value.
    const std::pair<const char*, bool> cases[] = {{"01", true},    {"0", true},    {"", false},
                                                  {"   ", false},  {"{}", false},  {"[]", false},
                                                  {"null", false}, {"\"\"", false}};
    for (const auto& [optIns, asked] : cases) {
        engine::PlayerPrefs::SetString("IABTCF_SpecialFeaturesOptIns", optIns);
        EXPECT_EQ(CMPDataAccess::GetUserWasUMPed(), asked) << optIns;
    }
    engine::PlayerPrefs::DeleteKey("IABTCF_SpecialFeaturesOptIns");
    EXPECT_FALSE(CMPDataAccess::GetUserWasUMPed());
}

TEST_F(CMPDataAccessTest, TypedGettersGiveTheirDefaultForAMissingKey) {
    // The default of -1 differs from the 1 stored below, so the two reads cannot be confused.
    EXPECT_EQ(CMPDataAccess::GetInt("IABTCF_gdprApplies", -1), -1);
    EXPECT_EQ(CMPDataAccess::GetString("IABTCF_PublisherCC", "ZZ"), "ZZ");
    engine::PlayerPrefs::SetInt("IABTCF_gdprApplies", 1);
    engine::PlayerPrefs::SetString("IABTCF_PublisherCC", "DE");
    engine::PlayerPrefs::SetFloat("IABTCF_PolicyVersion", 4);
    EXPECT_EQ(CMPDataAccess::GetInt("IABTCF_gdprApplies", -1), 1);
    EXPECT_EQ(CMPDataAccess::GetString("IABTCF_PublisherCC", "ZZ"), "DE");
    EXPECT_FLOAT_EQ(CMPDataAccess::GetFloat("IABTCF_PolicyVersion"), 4);
}

TEST_F(CMPDataAccessTest, AStoredAnswerDecidesAndWithoutOneTheServiceDoes) {
    // With a stored answer the purpose string decides and the service has no say: rows two to four
    // refuse under geography 2, although the same geography allows when nothing is stored.
    // "1111111011" has its only zero at the eighth place, and "1" is too short to reach that
    // place, so both refuse.
    const struct {
        const char* name;
        const char* tcString;  // null: no answer stored
        const char* purposes;
        int geography;  // of the consent service's test settings; -1: no service
        SendPermission expected;
    } cases[] = {
        {"all purposes consented", "CQ", "1111111111", 1, SendPermission::Allow},
        {"measurement refused", "CQ", "1111111011", 2, SendPermission::Refuse},
        {"everything refused", "CQ", "0000000000", 2, SendPermission::Refuse},
        {"short purpose string", "CQ", "1", 2, SendPermission::Refuse},
        {"none needed", nullptr, "", 2, SendPermission::Allow},
        {"needed, not answered", nullptr, "", 1, SendPermission::Wait},
        {"no consent service", nullptr, "", -1, SendPermission::Wait},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one preference store, so a row without an answer has to delete the key or
        // it would inherit the answer of the row before.
        if (c.tcString)
            engine::PlayerPrefs::SetString("IABTCF_TCString", c.tcString);
        else
            engine::PlayerPrefs::DeleteKey("IABTCF_TCString");
        engine::PlayerPrefs::SetString("IABTCF_PurposeConsents", c.purposes);
        std::shared_ptr<platform::DesktopConsent> consent;
        if (c.geography >= 0) {
            consent = std::make_shared<platform::DesktopConsent>();
            consent->Update({c.geography, {}}, nullptr);
        }
        // This runs for the row without a service too: installing the empty pointer takes away the
        // service of the previous row.
        platform::ConsentInformation::Install(consent);
        EXPECT_EQ(CMPDataAccess::AnalyticsPermission(), c.expected);
    }
}

}  // namespace
