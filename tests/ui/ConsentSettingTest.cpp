// The data-settings popup on the main scene: the settings row that leads to
// it only for players who were asked for consent, its place in the ordered
// popups, its close and back-key behaviour, and its privacy button through a
// recording stand-in for the system's opener.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/UIExtentions.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Node.h"
#include "platform/UrlOpener.h"
#include "profile/DailyRewards.h"
#include "profile/ProfileManager.h"
#include "profile/ShellInput.h"
#include "support/GameFixture.h"
#include "ui/ConsentSetting.h"
#include "ui/ReviewAppScreen.h"
#include "ui/SettingsScreen.h"
#include "ui/UIController.h"

namespace {

using Stack = std::vector<std::string>;

// Keeps each requested address in call order and reports success, so a press on the privacy button
// can be checked without opening a browser.
struct UrlRecorder final : platform::UrlOpener {
    bool OpenUrl(const std::string& url) const override {
        urls.push_back(url);
        return true;
    }
    // Mutable because OpenUrl is const and still has to record.
    mutable std::vector<std::string> urls;
};

// The main scene after a fresh player's daily reward was put away, with the
// "ConsentRequired" preference as given before the settings panel first shows.
class ConsentShell : public testsupport::GameTest {
protected:
    // An empty optional leaves the preference unset, which is a different case from storing 0.
    explicit ConsentShell(std::optional<int> consentRequired = 1) {
        // The opener member has its default initializer, so the recorder already exists when the
        // constructor body runs.
        platform::UrlOpener::Install(opener);
        if (consentRequired)
            engine::PlayerPrefs::SetInt(SettingsScreen::kConsentRequiredKey, *consentRequired);
        ui = UIController::Instance();
        RunFor(1.0);  // a fresh player's daily reward comes up just after start
        // Closed only if it did come up, so the tests start with no popup showing.
        if (ui->dailyRewardScreen->ActiveSelf())
            UIExtentions::Deactivate(ui->dailyRewardScreen.Get());
        // The preference has to be written before this point, since the panel's row is checked as
        // it stands after this first activation.
        UIExtentions::Activate(ui->settingScreen.Get(), true);
        AfterGate();
        settings = ui->settingScreen->GetComponent<SettingsScreen>();
        consent = ui->consentScreen->GetComponent<ConsentSetting>();
    }
    // Runs before the members and the base fixture are destroyed, so the recorder is uninstalled
    // while the application still exists.
    ~ConsentShell() override { platform::UrlOpener::Install(nullptr); }

    // Steps just past the input gate, with 0.05 s to spare, so that the next button press is not
    // ignored as coming too soon after the previous one.
    void AfterGate() { RunFor(ShellInput::kGateDelay + 0.05); }
    // Lists the visible popups in the fixed order of this array, not in the order they opened; a
    // test on opening order has to look at one popup at a time.
    std::vector<std::string> ShownPopups() const {
        std::vector<std::string> open;
        for (const auto& panel : {ui->consentScreen, ui->dailyRewardScreen, ui->reviewScreen})
            if (panel->ActiveSelf()) open.push_back(panel->name);
        return open;
    }

    std::shared_ptr<UrlRecorder> opener = std::make_shared<UrlRecorder>();
    UIController* ui = nullptr;
    SettingsScreen* settings = nullptr;
    ConsentSetting* consent = nullptr;
};

// Passes each parameter to the shell's constructor, so the preference is in place before the test
// body runs.
class DataSettingsOptionTest : public ConsentShell,
                               public ::testing::WithParamInterface<std::optional<int>> {
protected:
    DataSettingsOptionTest() : ConsentShell(GetParam()) {}
};

TEST_P(DataSettingsOptionTest, ShowsOnlyWhenConsentWasRequired) {
    ASSERT_TRUE(settings->dataSettingsOption) << "the settings panel binds its data-settings row";
    // A missing preference counts as 0 and hides the row; any other value than 0 shows it, so 2
    // gives the same result as 1.
    EXPECT_EQ(settings->dataSettingsOption->ActiveSelf(), GetParam().value_or(0) != 0);
}

INSTANTIATE_TEST_SUITE_P(ConsentRequired, DataSettingsOptionTest,
                         ::testing::Values(std::nullopt, std::optional<int>(0),
                                           std::optional<int>(1), std::optional<int>(2)));

class ConsentSettingTest : public ConsentShell {};

// Follows the popup through three views of the same state: the visible panels, the ordered popup
// queue and the top of the screen stack. After the close, the first two are empty and the settings
// panel is on top again.
TEST_F(ConsentSettingTest, TheOptionQueuesThePopupAndCloseReturnsToSettings) {
    ASSERT_EQ(ui->consentScreen->name, "ConsentSetting");
    settings->OnDataSettingsButtonPressed();
    EXPECT_EQ(ShownPopups(), Stack{"ConsentSetting"});
    EXPECT_EQ(ui->orderedPopupStack, Stack{"ConsentSetting"});
    EXPECT_EQ(ui->Peek(), "ConsentSetting");
    AfterGate();
    consent->OnCloseButtonPressed();
    Frame();
    EXPECT_TRUE(ShownPopups().empty());
    EXPECT_TRUE(ui->orderedPopupStack.empty());
    EXPECT_EQ(ui->Peek(), "Settings");
    EXPECT_TRUE(ui->settingScreen->ActiveSelf());
}

TEST_F(ConsentSettingTest, TheBackKeyLeavesThePopupUp) {
    ui->ShowConsentDialogue();
    AfterGate();
    // Press and release are pushed on either side of a frame, so the application steps once with
    // the key down. The wait after the release gives a delayed reaction time to show before the
    // checks.
    engine::Input::Push({engine::InputEvent::Type::KeyDown, 0, {}, engine::Key::Back});
    Frame();
    engine::Input::Push({engine::InputEvent::Type::KeyUp, 0, {}, engine::Key::Back});
    AfterGate();
    EXPECT_EQ(ShownPopups(), Stack{"ConsentSetting"});
    EXPECT_TRUE(ui->settingScreen->ActiveSelf());
    EXPECT_EQ(ui->Peek(), "ConsentSetting");
}

// Requests three popups in a row and closes whichever is showing, noting each name, so the
// recorded list is the order in which they were shown.
TEST_F(ConsentSettingTest, QueuedPopupsFollowEachOtherInRequestOrderAsEachIsClosed) {
    // With the settings panel closed first, only the home panel should remain on the screen stack
    // at the end.
    UIExtentions::Deactivate(ui->settingScreen.Get());
    ui->ShowConsentDialogue();
    ui->ShowDailyRewardsPopup();
    ui->ShowReviewPopup();
    std::vector<std::string> seen;
    // Three popups are queued, so the limit of 4 leaves one spare round and ends the loop even if
    // a popup never leaves the queue.
    for (int i = 0; i < 4 && !ui->orderedPopupStack.empty(); ++i) {
        const Stack open = ShownPopups();
        // Stops the test before front() is called on an empty list.
        ASSERT_EQ(open.size(), 1u) << "one popup at a time";
        seen.push_back(open.front());
        AfterGate();
        // Each closed by its own control.
        if (open.front() == "ConsentSetting")
            consent->OnCloseButtonPressed();
        else if (open.front() == "DailyRewardScreen")
            ui->dailyRewardScreen->GetComponent<DailyRewards>()->OnCloseButton();
        else
            ui->reviewScreen->GetComponent<ReviewAppScreen>()->OnCloseButtonPressed();
        Frame();
    }
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(seen, (Stack{"ConsentSetting", "DailyRewardScreen", "ReviewAppScreen"}));
    EXPECT_TRUE(ShownPopups().empty());
    EXPECT_TRUE(ui->orderedPopupStack.empty());
    EXPECT_EQ(ui->screenStack, Stack{"HomePanel"});
}

TEST_F(ConsentSettingTest, PrivacyOptionsOpenThePolicyPageAndKeepThePopup) {
    ui->ShowConsentDialogue();
    AfterGate();
    consent->OnPrivacyOptionsButtonPressed();
    const std::string& policy = ProfileManager::Instance()->GetAppSettings().privacyPolicyURL;
    // Without this check, an empty setting would match an empty recorded address and the
    // comparison below would prove nothing.
    EXPECT_FALSE(policy.empty());
    // Comparing the whole list also shows that one press opened exactly one page.
    EXPECT_EQ(opener->urls, Stack{policy});
    EXPECT_EQ(ShownPopups(), Stack{"ConsentSetting"});
    consent->OnPrivacyOptionsButtonPressed();  // within the input gate: ignored
    EXPECT_EQ(opener->urls.size(), 1u);
}

}  // namespace
