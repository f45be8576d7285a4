// Consent, the forced update, the store links and the rating reminder.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "framework/ZoltGameManagerClock.h"
#include "persistence/ZoltPrefs.h"
#include "platform/TcfConsentRecord.h"
#include "startup/RateReminder.h"
#include "startup/StartupFixture.h"
#include "startup/StoreLinks.h"

namespace startuptest {
namespace {

using StandardModule::StoreLinks;

TEST(StoreLinksTest, AForcedUpdateIsDueOnlyBelowADecimalMinimum) {
    struct Case {
        double minimum;
        const char* version;
        bool due;
    };
    // The version is read as one decimal number. "1.10" is therefore 1.1 and lies below 1.2,
    // although as a dotted version it would be the later one. Texts that are not one decimal
    // number, such as "2.4.1", "2,4" or an empty one, never make an update due, and a minimum of 0
    // asks for none.
    for (const Case& c : {Case{0, "2.4", false}, Case{2.5, "2.4", true}, Case{2.5, "2.5", false},
                          Case{2.5, "2.4.1", false}, Case{2.5, "1.10", true},
                          Case{1.2, "1.10", true}, Case{2.5, "", false}, Case{2.5, "2,4", false}}) {
        SCOPED_TRACE(std::string(c.version) + " against " + std::to_string(c.minimum));
        EXPECT_EQ(StoreLinks::CheckIfNewVersionAvailable(c.version, c.minimum), c.due);
    }
}

TEST(StoreLinksTest, TheInstallerNamesTheStoreAndItsLinkPrefix) {
    EXPECT_EQ(StoreLinks::GetStoreName("com.amazon.venezia"), "Amazon Appstore");
    // An unknown installer and a missing one both end at the same default store, so callers always
    // have a store name to work with.
    EXPECT_EQ(StoreLinks::GetStoreName("com.example.unknown"), "Google Play");
    EXPECT_EQ(StoreLinks::GetStoreName(std::nullopt), "Google Play");
    EXPECT_EQ(StoreLinks::PageLink("Amazon Appstore", "com.orvane.tessivo"),
              "amzn://apps/android?p=com.orvane.tessivo");
    // This store has a name but no link built from the package name. The empty text tells the
    // caller that there is none.
    EXPECT_EQ(StoreLinks::PageLink("Apple App Store", "com.orvane.tessivo"), "");
    for (const char* installer : {"com.android.vending", "com.amazon.venezia", "com.zing.zalo",
                                  "com.apple.appstore", "com.huawei.appmarket"}) {
        SCOPED_TRACE(installer);
        EXPECT_FALSE(StoreLinks::NameTag(StoreLinks::GetStoreName(installer)).empty())
            << "every store has a name players read in their language";
    }
    // The scheme is compared without regard to case, and only web schemes count: links to a store
    // app or a mail address do not.
    EXPECT_TRUE(StoreLinks::IsWebLink("HTTPS://example.org/"));
    EXPECT_FALSE(StoreLinks::IsWebLink("market://details?id=x"));
    EXPECT_FALSE(StoreLinks::IsWebLink("mailto:a@b.c"));
}

class ConsentAndStoreTest : public StartupTest {};

TEST_F(ConsentAndStoreTest, TheManagersLinksFollowTheInstallingStore) {
    // Set before Restart, so that the restarted manager already finds this installer when it works
    // out its store.
    installer = "com.amazon.venezia";
    Restart();
    EXPECT_EQ(manager->GetStoreName(), "Amazon Appstore");
    EXPECT_EQ(manager->GetGameRatingLink(), "amzn://apps/android?p=com.orvane.tessivo");
    manager->gameRatingLink = "https://example.org/tessivo";
    // A link set by the game takes precedence over the one derived from the store. The difference
    // is logged, so a forgotten override can be noticed.
    EXPECT_EQ(manager->GetGameRatingLink(), "https://example.org/tessivo")
        << "the game's own link wins, with an error naming both";
    EXPECT_TRUE(logs.Contains("which is different than hardcoded https://example.org/tessivo"));
    installer = "com.example.unknown";
    Restart();
    EXPECT_EQ(manager->GetStoreName(), "Google Play");
    EXPECT_EQ(manager->GetUpdateGameLink(), "market://details?id=com.orvane.tessivo");
}

TEST_F(ConsentAndStoreTest, TheConsentRoutineActsOnlyOnceTheStageIsUmp) {
    NoInternet();  // connectivity is awaited five seconds
    ASSERT_TRUE(RunUntilStage(LoadingStage::ConnectionCheck));
    // Two seconds lie within the five-second wait for connectivity, so the consent routine has to
    // be still waiting and must not have logged its stage.
    RunFor(2);
    EXPECT_EQ(manager->GetLoadingStage(), LoadingStage::ConnectionCheck);
    EXPECT_FALSE(logs.Contains("UMP Stage reached"));
    ASSERT_TRUE(RunUntilStage(LoadingStage::VersionCheck, 5));
    // The count is exact: the routine goes on once when the stage arrives, not on every frame that
    // finds it there.
    EXPECT_EQ(logs.Count("UMP Stage reached - Continuing with UMP flow"), 1);
    EXPECT_TRUE(logs.Contains("Startup tracking - UMPConsent complete"));
}

TEST_F(ConsentAndStoreTest, RequiredConsentHoldsTheStartUntilAnsweredAndStoresTheAnswer) {
    int shown = 0;
    // The presenter refers to the local counter, which is why the test takes it out again at its
    // end.
    platform::DesktopConsent::SetPresenter([&] { ++shown; });
    remote->values["ConsentFormRequired"] = "true";
    ASSERT_TRUE(RunUntilStage(LoadingStage::Ump));
    RunFor(2);
    EXPECT_EQ(manager->GetLoadingStage(), LoadingStage::Ump);
    // Two seconds of frames have passed in this stage, and the form was still requested only once.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(consent->CanRequestAds());
    // The answer is a refusal. It releases the start just as an agreement would, and it is stored
    // as ten zeros, one digit for each purpose.
    consent->OnFormAnswered(false, "FR");
    EXPECT_TRUE(RunUntilStage(LoadingStage::AdManagerInit, 2));
    EXPECT_TRUE(consent->CanRequestAds()) << "an answer, either way, lets ads be requested";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ConsentRequired"), 1) << "the settings offer it again";
    EXPECT_EQ(engine::PlayerPrefs::GetString("IABTCF_PurposeConsents"), "0000000000");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IABTCF_gdprApplies"), 1);
    EXPECT_FALSE(engine::PlayerPrefs::GetString("IABTCF_TCString").empty());
    // Answered once, the next start does not ask again.
    Restart();
    // The requirement is set again, so that only the stored answer can keep the form from
    // appearing on the second start.
    remote->values["ConsentFormRequired"] = "true";
    EXPECT_TRUE(RunUntilStage(LoadingStage::AdManagerInit, 2));
    EXPECT_EQ(shown, 1);
    platform::DesktopConsent::SetPresenter(nullptr);
}

TEST_F(ConsentAndStoreTest, ADueUpdateStopsTheStartWithTimeStoppedAtTheDialog) {
    // Remote values arrive as text. This one is above the running version, so the check finds an
    // update due.
    remote->values["forceUpdateVersion"] = "2.5";
    ASSERT_TRUE(RunUntilStage(LoadingStage::VersionCheck));
    RunFor(2);
    // The start stays in this stage after two more seconds: a due update is not a notice that the
    // loading passes by.
    EXPECT_EQ(manager->GetLoadingStage(), LoadingStage::VersionCheck);
    EXPECT_TRUE(manager->NeedToUpdateGame);
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_TRUE(logs.Contains("[NativeDialog] no dialog installed for 'Update required'"));
    // The time scale is global and would stay at zero for the tests that run after this one.
    engine::Time::timeScale = 1;
}

TEST_F(ConsentAndStoreTest, TheRatingReminderWaitsTwoDaysAndStopsAfterThreePrompts) {
    using StandardModule::ZoltGameManagerClock;
    platform::DateTime now = platform::DateTimeAt(std::chrono::year{2026} / 5 / 4);
    // The clock reads the local variable through a reference, so adding to `now` moves the time
    // for the manager and the reminder alike.
    ZoltGameManagerClock::SetTimeSource([&] { return now; });
    Frame();  // the manager starts and makes its reminder
    StandardModule::RateReminder reminder;
    EXPECT_TRUE(reminder.Check());
    reminder.AskLater();
    EXPECT_FALSE(reminder.Check());
    now += std::chrono::hours{47};
    EXPECT_FALSE(reminder.Check()) << "less than two days later";
    // 47 + 1 hours make exactly two days, so the limit itself already counts as long enough.
    now += std::chrono::hours{1};
    EXPECT_TRUE(reminder.Check());
    // The prompts go through the manager, yet the separate reminder above counts them. The count
    // must therefore be kept outside both objects.
    for (int i = 0; i < 3; ++i) manager->ShowRatePopup(nullptr);
    // Thirty days are far beyond the two-day wait, so only the number of prompts can be the reason
    // for the refusal.
    now += std::chrono::days{30};
    EXPECT_FALSE(reminder.Check()) << "never after the third prompt";
    EXPECT_EQ(reminder.RatePopupCount(), 3);
    // Removes the lambda before the variable it refers to goes out of scope.
    ZoltGameManagerClock::SetTimeSource({});
}

TEST(TcfConsentRecordTest, TheTcStringCarriesTheAnswerAndTheKeysCountTheVendors) {
    platform::TcfConsentRecord record;
    // Fixed at 1,700,000,000 seconds, in November 2023, so the two strings compared below cannot
    // differ because of the clock.
    record.createdDeciseconds = 17'000'000'000;
    record.purposes.assign(10, true);
    record.vendorIds = {2, 5, 7};
    record.vendorsConsented = true;
    const auto keys = record.Keys();
    // One digit for each vendor id from 1 up to the highest listed. Ids 2, 5 and 7 give seven
    // digits with ones in the second, fifth and seventh place.
    EXPECT_EQ(std::get<std::string>(keys.at("IABTCF_VendorConsents")), "0100101");
    EXPECT_EQ(std::get<std::string>(keys.at("IABTCF_PurposeConsents")), "1111111111");
    const std::string tc = record.TcString();
    // Version 2 in the first six bits reads "C" in base64url; no padding, no '+' or '/'.
    EXPECT_EQ(tc.front(), 'C');
    EXPECT_EQ(tc.find_first_of("=+/"), std::string::npos);
    record.vendorsConsented = false;
    EXPECT_NE(record.TcString(), tc);
    // A refusal keeps the length and clears the digits, so a reader still finds a place for each
    // listed vendor.
    EXPECT_EQ(std::get<std::string>(record.Keys().at("IABTCF_VendorConsents")), "0000000");
}

}  // namespace
}  // namespace startuptest
