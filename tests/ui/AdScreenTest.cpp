// The ad presenter of the main scene on the stepped clock: the full-screen ad on the screen
// stack with its close button after the delay, the back key refused before it and closing
// after it, the game's time held while an ad shows, an ad that waits while a piece is held
// or a clear plays, the banner strip in the screen's banner room, and the calls the end of a
// game and the pause panel make into the ads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/BlockShape.h"
#include "core/EndOfGameServices.h"
#include "core/UIExtentions.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"
#include "ui/AdScreen.h"
#include "ui/GameAdManager.h"
#include "ui/PauseGame.h"
#include "ui/ScreenController.h"
#include "ui/UIController.h"

namespace {

constexpr const char* kCreative = TESSIVO_TEST_CONTENT_DIR "/ads/www/ads/creative.png";

class AdScreenTest : public testsupport::GameTest {
protected:
    AdScreenTest() : GameTest(0.01) { Start(GameMode::Mode_9X9); }

    AdScreen& Ads() { return *AdScreen::Current(); }
    engine::Node& Panel() { return *Ads().panel; }
    void Show(bool rewarded = false) {
        platform::AdCreative creative;
        creative.imagePath = kCreative;
        creative.width = 320;
        creative.height = 480;
        platform::FullScreenAdCallbacks callbacks;
        callbacks.onShown = [this] { events.push_back("shown"); };
        callbacks.onClicked = [this] { events.push_back("clicked"); };
        callbacks.onClosed = [this](bool reward) {
            events.push_back(reward ? "closed with reward" : "closed");
        };
        callbacks.onFailedToShow = [this](const std::string& why) {
            events.push_back("failed: " + why);
        };
        Ads().ShowFullScreenAd(creative, rewarded, std::move(callbacks));
        Frame();
    }
    void Back() {
        engine::Input::Push({engine::InputEvent::Type::KeyDown, 0, {}, engine::Key::Back});
        Frame();
        engine::Input::Push({engine::InputEvent::Type::KeyUp, 0, {}, engine::Key::Back});
        RunFor(0.3);
    }
    double GameNow() { return Ui().GameTime()->Now(); }

    std::vector<std::string> events;
};

TEST_F(AdScreenTest, TheCloseButtonComesAfterItsDelayAndOnlyThenDoesBackClose) {
    ASSERT_NE(AdScreen::Current(), nullptr);
    RunFor(0.3);  // past the input gate of the game's start
    Show();
    EXPECT_TRUE(Ads().IsShowing());
    EXPECT_TRUE(Panel().ActiveInHierarchy());
    EXPECT_EQ(UIController::Instance()->Peek(), Panel().name);
    EXPECT_TRUE(Ads().creativeImage->sprite);
    EXPECT_FALSE(Ads().closeButton->ActiveSelf());
    EXPECT_EQ(events, std::vector<std::string>{"shown"});
    Back();  // 0.3 s in: refused
    RunFor(2.0);
    EXPECT_FALSE(Ads().CloseButtonShown());
    Back();  // 2.6 s in: still refused
    EXPECT_TRUE(Ads().IsShowing());
    RunFor(0.5);
    EXPECT_TRUE(Ads().CloseButtonShown());
    Back();
    EXPECT_FALSE(Ads().IsShowing());
    EXPECT_FALSE(Panel().ActiveInHierarchy());
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "closed"}));
    // The back key went to the ad alone: the game is still on screen, without the pause panel.
    EXPECT_FALSE(Ui().pauseGameScreen->ActiveInHierarchy());
}

TEST_F(AdScreenTest, TheCloseButtonClosesARewardedAdWithItsReward) {
    Show(true);
    Ads().OnCloseButtonPressed();  // not yet there: nothing happens
    EXPECT_TRUE(Ads().IsShowing());
    Ads().OnCreativeClicked();
    RunFor(3.1);
    Ads().OnCloseButtonPressed();
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "clicked", "closed with reward"}));
}

TEST_F(AdScreenTest, TheGameStandsStillWhileAnAdShows) {
    RunFor(0.5);
    const double before = GameNow();
    Show();
    RunFor(5.0);
    EXPECT_NEAR(GameNow(), before, 0.02);
    Ads().OnCloseButtonPressed();
    RunFor(1.0);
    EXPECT_NEAR(GameNow(), before + 1.0, 0.05);
}

TEST_F(AdScreenTest, AnAdWaitsWhileAPieceIsHeld) {
    SetTray({"Single"});
    BlockShape& piece = *SlotShape(0);
    piece.BeginHold();
    Frame();
    Show();
    EXPECT_FALSE(Ads().IsShowing());
    EXPECT_TRUE(Ads().IsWaiting());
    EXPECT_TRUE(events.empty());
    RunFor(1.0);
    EXPECT_FALSE(Ads().IsShowing());
    piece.Drop();
    RunFor(1.0);  // the drop, and any clear it makes
    EXPECT_TRUE(Ads().IsShowing());
    EXPECT_EQ(events, std::vector<std::string>{"shown"});
}

TEST_F(AdScreenTest, AnAdWaitsUntilAClearHasPlayed) {
    FillRow(4, {8});
    SetTray({"Single"});
    Drop(*SlotShape(0), 4, 8);
    ASSERT_TRUE(Board().IsClearPlaying());
    Show();
    EXPECT_FALSE(Ads().IsShowing());
    RunFor(0.3);
    EXPECT_FALSE(Ads().IsShowing());
    RunFor(0.8);
    EXPECT_FALSE(Board().IsClearPlaying());
    EXPECT_TRUE(Ads().IsShowing());
}

TEST_F(AdScreenTest, TheBannerFillsTheRoomTheGameScreenMakes) {
    platform::AdCreative creative;
    creative.imagePath = kCreative;
    std::vector<std::string> clicks;
    Ads().ShowBanner("banner-unit", creative, platform::BannerPosition::BottomCenter,
                     {0.2f, 0.3f, 0.4f, 1}, {[&clicks] { clicks.push_back("banner"); }});
    Frame();
    engine::Node& strip = *Ads().bannerStrip;
    EXPECT_TRUE(strip.ActiveInHierarchy());
    const ScreenController* screen = Ui().GetNode()->GetComponent<ScreenController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->adPlacement);
    EXPECT_FLOAT_EQ(strip.transform.SizeDelta().y, screen->PlacementHeight());
    EXPECT_FLOAT_EQ(strip.GetComponent<engine::Image>()->color.b, 0.4f);
    Ads().OnBannerClicked();
    EXPECT_EQ(clicks, std::vector<std::string>{"banner"});
    Ads().SetBannerHidden("other-unit", true);
    EXPECT_TRUE(strip.ActiveSelf());
    Ads().SetBannerHidden("banner-unit", true);
    EXPECT_FALSE(strip.ActiveSelf());
    Ads().DestroyBanner("banner-unit");
    Ads().SetBannerHidden("banner-unit", false);
    EXPECT_FALSE(strip.ActiveSelf());
}

TEST_F(AdScreenTest, ASecondAdWhileOneShowsFailsAndTheFirstStays) {
    Show();
    Show();
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "failed: an ad is already showing"}));
    EXPECT_TRUE(Ads().IsShowing());
}

/// What the game asks of the ads, in order, with the game's time of each request.
struct RecordingAds : EndOfGameServices {
    std::vector<std::string>* calls;
    int timing;
    RecordingAds(std::vector<std::string>* c, int t) : calls(c), timing(t) {}
    void ShowLoadedInterstitials(int state) override {
        calls->push_back("interstitial " + std::to_string(state));
    }
    int InterstitialTiming() const override { return timing; }
};

class AdHooksTest : public testsupport::GameTest {
protected:
    AdHooksTest() : GameTest(0.01) {}
    ~AdHooksTest() override { EndOfGameServices::Set(nullptr); }
    void Timing(int timing) {
        EndOfGameServices::Set(std::make_unique<RecordingAds>(&calls, timing));
    }
    std::vector<std::string> calls;
};

TEST_F(AdHooksTest, TheEndOfAGameAsksForAnInterstitialOneAndAHalfSecondsAfterItsMessage) {
    Timing(0);
    Start(GameMode::Mode_9X9);
    Ui().TryRescueGame(GameOverReason::GRID_FILLED);
    RunFor(1.45);
    EXPECT_TRUE(calls.empty());
    RunFor(0.1);
    EXPECT_EQ(calls, std::vector<std::string>{"interstitial 0"});
}

TEST_F(AdHooksTest, WithTheOtherTimingTheEndAsksForNone) {
    Timing(1);
    Start(GameMode::Mode_9X9);
    Ui().TryRescueGame(GameOverReason::GRID_FILLED);
    RunFor(2.0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(AdHooksTest, RestartFromThePausePanelAsksBeforeTheGameRestarts) {
    Timing(0);
    Start(GameMode::Mode_9X9);
    RunFor(0.3);
    Ui().OnPauseButtonPressed();
    RunFor(0.3);
    ASSERT_TRUE(Ui().pauseGameScreen->ActiveInHierarchy());
    const auto started = GameEvents::OnGameStartedEvent.Subscribe(
        [this](auto&&...) { calls.push_back("game started"); });
    Ui().pauseGameScreen->GetComponent<PauseGame>()->OnRestartButtonPressed();
    RunFor(0.5);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "interstitial 0");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "game started"), calls.end());
}

TEST_F(AdHooksTest, TheGamesAdManagerCarriesOneInterstitialAndOneBannerUnitAndNoRewarded) {
    testsupport::LogCapture log;
    engine::Node* node = engine::Node::Create("GameAdManager");
    node->SetActive(false);
    auto* ads = node->AddComponent<Assets::Scripts::Ads::GameAdManager>();
    ads->interstitialAdUnitId = "0123456789abcdef";
    ads->bannerAdUnitId = "fedcba9876543210";
    node->SetActive(true);
    Frame();
    EXPECT_EQ(ads->_interstitialDict.at("Applovin"), std::vector<std::string>{"0123456789abcdef"});
    EXPECT_EQ(ads->_bannerDict.at("Applovin"), std::vector<std::string>{"fedcba9876543210"});
    EXPECT_TRUE(ads->_rewardedDict.empty());
    // No rewarded ad can load, so none is offered.
    EXPECT_FALSE(ads->ShowRewardedVideo([] {}, [] {}));
    // The end of a game reaches it; without an application manager it refuses and says why.
    EndOfGameServices::Get().ShowLoadedInterstitials(0);
    EXPECT_TRUE(log.Contains("Not showing interstitial: [ZoltGameManager Not Initialized Yet.]"));
}

}  // namespace
