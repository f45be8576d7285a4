// The settings panel's way out of the game: the support e-mail (its dialog,
// its text, the export it attaches or the mailto link it falls back to) and
// the privacy page, through a recording stand-in for the system's opener.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/UIExtentions.h"
#include "engine/scene/Node.h"
#include "persistence/Base64.h"
#include "platform/DeviceInfo.h"
#include "platform/UrlOpener.h"
#include "profile/AppSettings.h"
#include "profile/ProfileManager.h"
#include "support/GameFixture.h"
#include "ui/CommonMessageScreen.h"
#include "ui/SettingsScreen.h"
#include "ui/SupportFeedback.h"
#include "ui/UIController.h"

namespace {

// Keeps each address and each draft instead of opening anything, and answers true, so the caller
// takes the request as done. The overridden methods are const, which is why the lists and the
// mutex are mutable. The lock lets calls come from different threads without harming the lists.
struct RecordingOpener final : platform::UrlOpener {
    bool OpenUrl(const std::string& url) const override {
        std::lock_guard lock(mutex);
        urls.push_back(url);
        return true;
    }
    bool ComposeEmail(const platform::EmailDraft& draft) const override {
        std::lock_guard lock(mutex);
        drafts.push_back(draft);
        return true;
    }
    mutable std::mutex mutex;
    mutable std::vector<std::string> urls;
    mutable std::vector<platform::EmailDraft> drafts;
};

// Takes the text between the key and the next line break, decodes it from Base64 and parses it as
// JSON. The body has to contain the key. Text that does not decode gives a null value, which
// equals none of the objects the tests expect.
nlohmann::json SessionInfoOf(const std::string& body) {
    const std::string key = "Session ID: ";
    const auto from = body.find(key) + key.size();
    const auto decoded =
        StandardModules::Utils::Base64::Decode(body.substr(from, body.find('\n', from) - from));
    return decoded ? nlohmann::json::parse(*decoded) : nlohmann::json();
}

TEST(SupportFeedbackTest, TheMailCarriesVersionAndExportOutcome) {
    AppSettings settings;
    settings.supportEmail = "help@tessivo.com";
    settings.gameDisplayTitle = "Tessivo";
    const auto ok = SupportFeedback::Draft(settings, "1.2.3", "SUCCESS", "/tmp/sessionInfo-1");
    EXPECT_EQ(ok.recipient, "help@tessivo.com");
    EXPECT_EQ(ok.subject, "Tessivo Feedback/Suggestion");
    EXPECT_EQ(ok.attachmentPath, "/tmp/sessionInfo-1");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the body begins with this text.
    EXPECT_EQ(ok.body.rfind("\n\n________\n\nPlease Do Not Modify This\n\nApp Version: 1.2.3"
                            "\n\nSession ID: ",
                            0),
              0u);
    // The closing rule is two line breaks and eight underscores, ten characters in all.
    EXPECT_EQ(ok.body.substr(ok.body.size() - 10), "\n\n________");
    EXPECT_EQ(SessionInfoOf(ok.body), (nlohmann::json{{"saveStatus", "SUCCESS"}}));

    // The last argument changes its meaning with the status. After SUCCESS it is the path to
    // attach; after an error it is the reason, which goes into the session information while the
    // attachment stays empty.
    const auto failed = SupportFeedback::Draft(settings, "1.2.3", "ERR_OTHER", "disk gone");
    EXPECT_EQ(failed.attachmentPath, "");
    EXPECT_EQ(SessionInfoOf(failed.body),
              (nlohmann::json{{"saveErrorInfo", "disk gone"}, {"saveStatus", "ERR_OTHER"}}));
}

// Opens the settings panel with a recorder in place of the system's opener. A test presses a
// button on `settings`, answers the dialog through `Press` if there is one, and then reads what
// reached `opener`. Waiting between these steps matters, because panels and navigation take time
// to react.
class SettingsExitTest : public testsupport::GameTest {
protected:
    SettingsExitTest() {
        platform::UrlOpener::Install(opener);
        ui = UIController::Instance();
        RunFor(1.0);  // a fresh player's daily reward comes up just after start
        // Other panels are closed before the settings open, so the dialog a test sees later is the
        // one its own press brought up.
        for (const auto& panel : {ui->dailyRewardScreen, ui->commonMessageScreen})
            if (panel && panel->ActiveSelf()) UIExtentions::Deactivate(panel.Get());
        UIExtentions::Activate(ui->settingScreen.Get(), true);
        RunFor(0.5);
        settings = ui->settingScreen->GetComponent<SettingsScreen>();
        message = ui->commonMessageScreen->GetComponent<CommonMessageScreen>();
    }
    // The installed opener is global, so it is taken out again and later tests do not write into
    // this recorder.
    ~SettingsExitTest() override { platform::UrlOpener::Install(nullptr); }

    // Takes the button as a pointer to a member function, so both answers share the same wait for
    // the dialog to close and its action to run.
    void Press(void (CommonMessageScreen::*button)()) {
        (message->*button)();
        RunFor(0.5);
    }
    std::string Shown(const engine::Handle<engine::Text>& text) const { return text->text; }

    // Members are initialised before the constructor's body runs, so the recorder exists when it
    // is installed. Shared ownership lets the test read it while it is in use.
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    UIController* ui = nullptr;
    SettingsScreen* settings = nullptr;
    CommonMessageScreen* message = nullptr;
};

TEST_F(SettingsExitTest, SupportAsksFirstAndCancelSendsNothing) {
    settings->OnSupportButtonPressed();
    RunFor(0.5);
    ASSERT_TRUE(ui->commonMessageScreen->ActiveSelf());
    EXPECT_EQ(ui->Peek(), "CommonMessageScreen");
    EXPECT_EQ(Shown(message->txtTitle), SupportFeedback::kTitle);
    EXPECT_EQ(Shown(message->txtDescription), SupportFeedback::kMessage);
    EXPECT_EQ(Shown(message->btnPositiveText), "Write Email");
    EXPECT_EQ(Shown(message->btnNegativeText), "Cancel");
    Press(&CommonMessageScreen::OnNegativeButtonPressed);
    // Cancelling closes only the dialog and leaves the player on the settings panel, from where
    // the request can be made again.
    EXPECT_FALSE(ui->commonMessageScreen->ActiveSelf());
    EXPECT_EQ(ui->Peek(), "Settings");
    EXPECT_TRUE(opener->urls.empty());
    EXPECT_TRUE(opener->drafts.empty());
}

TEST_F(SettingsExitTest, WriteEmailAttachesTheSaveExport) {
    settings->OnSupportButtonPressed();
    RunFor(0.5);
    Press(&CommonMessageScreen::OnPositiveButtonPressed);
    EXPECT_FALSE(ui->commonMessageScreen->ActiveSelf());
    // An assertion and not an expectation, since the next line reads the first draft. It also
    // rules out a mail being composed twice.
    ASSERT_EQ(opener->drafts.size(), 1u);
    const platform::EmailDraft& mail = opener->drafts[0];
    const AppSettings& app = ProfileManager::Instance()->GetAppSettings();
    EXPECT_EQ(mail.recipient, app.supportEmail);
    // Two empty strings would satisfy the comparison above, so the configured address must hold
    // something.
    EXPECT_FALSE(app.supportEmail.empty());
    EXPECT_EQ(mail.subject, app.gameDisplayTitle + " Feedback/Suggestion");
    // The path has to lead to a file on disk, which shows that the export was written before the
    // mail was composed.
    EXPECT_TRUE(std::filesystem::exists(mail.attachmentPath)) << mail.attachmentPath;
    EXPECT_NE(
        mail.body.find("App Version: " + platform::DeviceInfo::Current().ApplicationVersion()),
        std::string::npos);
    EXPECT_EQ(SessionInfoOf(mail.body), (nlohmann::json{{"saveStatus", "SUCCESS"}}));
}

TEST_F(SettingsExitTest, PrivacyOpensThePolicyPageAfterTheFeedback) {
    settings->OnPrivacyPolicyButtonPressed();
    // Half the delay passes with nothing opened, then a full delay more, one and a half in total.
    // Comparing the whole list also shows that the page opens exactly once.
    RunFor(SettingsScreen::kNavigateDelay / 2);
    EXPECT_TRUE(opener->urls.empty()) << "the page opens only after the press has played";
    RunFor(SettingsScreen::kNavigateDelay);
    EXPECT_EQ(opener->urls, std::vector<std::string>{
                                ProfileManager::Instance()->GetAppSettings().privacyPolicyURL});
}

}  // namespace
