// The shell's screen stack: what the back key does for each top of the stack,
// the quit dialog, the ordered popups, starting a game with and without the
// lesson, and the review prompt rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameOver.h"
#include "core/UIExtentions.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Node.h"
#include "framework/InputManager.h"
#include "profile/ProfileManager.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"
#include "ui/CommonMessageScreen.h"
#include "ui/HomeScreen.h"
#include "ui/PauseGame.h"
#include "ui/UIController.h"

namespace {

using Stack = std::vector<std::string>;

// Shell panels with their binding names on a bare canvas.
class ShellTest : public testsupport::EngineTest {
protected:
    // Builds the least scene the controller needs. Every panel field is filled before the first
    // frame runs, so when the controller starts it already finds its home screen and its message
    // dialog.
    ShellTest() {
        RegisterGameComponents();
        engine::Node* services = engine::Node::Create("Services");
        engine::Node::Create("InputManager", services)->AddComponent<InputManager>();
        engine::Node* canvas = engine::Node::Create("Canvas");
        ui = engine::Node::Create("UIController", services)->AddComponent<UIController>();
        Bind(ui->homeScreen, canvas, "HomeScreen");
        Bind(ui->selectModeScreen, canvas, "SelectMode");
        Bind(ui->settingScreen, canvas, "Settings");
        Bind(ui->lanagueSelectionScreen, canvas, "SelectLangauge");
        Bind(ui->pauseGameScreen, canvas, "PauseGame");
        Bind(ui->reviewScreen, canvas, "ReviewAppScreen");
        Bind(ui->rescueGameScreen, canvas, "RescueGame");
        Bind(ui->consentScreen, canvas, "ConsentSetting");
        Bind(ui->dailyRewardScreen, canvas, "DailyRewardScreen");
        Bind(ui->gameScreen, canvas, "GamePlay");
        Bind(ui->commonMessageScreen, canvas, "CommonMessageScreen");
        message = ui->commonMessageScreen->AddComponent<CommonMessageScreen>();
        for (const char* button : {"Confirm", "Positive", "Negative"})
            engine::Node::Create(button, ui->commonMessageScreen.Get());
        message->btnConfirm = ui->commonMessageScreen->Find("Confirm");
        message->btnPositive = ui->commonMessageScreen->Find("Positive");
        message->btnNegative = ui->commonMessageScreen->Find("Negative");
        // All panels are still inactive here. This frame lets the controller start, which opens
        // the home screen and leaves the stack as HomeScreen alone, the state each test below
        // begins from.
        Frame();
    }

    // The node name matters as much as the field, because the screen stack holds panels by name
    // and the tests compare against those strings. The panel is switched off directly, so binding
    // leaves no entry on the stack.
    static void Bind(engine::Handle<engine::Node>& field, engine::Node* canvas, const char* name) {
        engine::Node* n = engine::Node::Create(name, canvas);
        n->SetActive(false);
        field = n;
    }
    // Goes through the shell's own activation, so the panel lands on the screen stack as well as
    // becoming visible. The back key acts on the top of that stack.
    void Show(engine::Node* panel) { UIExtentions::Activate(panel, true); }
    // One full press and release. The wait at the end lets a test call this repeatedly and have
    // each press count; a test about rapid presses has to push its events by hand.
    void Back() {
        engine::Input::Push({engine::InputEvent::Type::KeyDown, 0, {}, engine::Key::Back});
        Frame();
        engine::Input::Push({engine::InputEvent::Type::KeyUp, 0, {}, engine::Key::Back});
        RunFor(0.3);  // past the input gate
    }
    bool Shown(const engine::Handle<engine::Node>& panel) const { return panel->ActiveSelf(); }

    UIController* ui = nullptr;
    CommonMessageScreen* message = nullptr;
};

TEST_F(ShellTest, TheStackStartsWithTheHomeScreen) {
    EXPECT_EQ(ui->screenStack, Stack{"HomeScreen"});
    EXPECT_TRUE(Shown(ui->homeScreen));
}

TEST_F(ShellTest, PeekOnAnEmptyStackIsEmptyAndBackDoesNothing) {
    // Closing the last screen through the shell takes its name off the stack, which is how the
    // empty case is reached.
    UIExtentions::Deactivate(ui->homeScreen.Get());
    EXPECT_EQ(ui->Peek(), "");
    Back();
    // The quit dialog belongs to the home screen being on top, so an empty stack must not bring it
    // up.
    EXPECT_FALSE(Shown(ui->commonMessageScreen));
    EXPECT_TRUE(ui->screenStack.empty());
}

TEST_F(ShellTest, PushAndPopIgnoreRepeatsAndStrangers) {
    // HomeScreen is already on the stack, so a second push must not add a duplicate, and popping
    // an unknown name must leave the entries alone.
    ui->Push("HomeScreen");
    ui->Pop("Nobody");
    EXPECT_EQ(ui->screenStack, Stack{"HomeScreen"});
}

TEST_F(ShellTest, BackClosesTheTopPanelOnly) {
    struct Case {
        // A pointer to member lets the table name a panel field without a controller object; it is
        // resolved against the current controller inside the loop.
        engine::Handle<engine::Node> UIController::*panel;
        bool closes;
    };
    for (const Case c :
         {Case{&UIController::selectModeScreen, true}, Case{&UIController::settingScreen, true},
          Case{&UIController::lanagueSelectionScreen, true},
          Case{&UIController::pauseGameScreen, true}, Case{&UIController::reviewScreen, true},
          Case{&UIController::commonMessageScreen, true},
          Case{&UIController::rescueGameScreen, true}, Case{&UIController::gameScreen, false},
          Case{&UIController::consentScreen, false},
          Case{&UIController::dailyRewardScreen, false}}) {
        engine::Node* panel = (ui->*c.panel).Get();
        SCOPED_TRACE(panel->name);
        // Settings lies under the tested panel as a witness: the stack becomes HomeScreen,
        // Settings, panel. In the row that tests Settings itself the second activation adds
        // nothing, so one back press is enough to close it.
        Show(ui->settingScreen.Get());
        Show(panel);
        Back();
        EXPECT_EQ(panel->ActiveSelf(), !c.closes);
        // The second half exempts the Settings row, where the witness is the panel that was meant
        // to close.
        EXPECT_TRUE(Shown(ui->settingScreen) || panel == ui->settingScreen.Get())
            << "only the top panel closes";
        // Restores the starting stack for the next row, top panel first. The active check skips
        // panels that the back key has closed, and also covers the Settings row, where both
        // entries are the same node.
        for (engine::Node* n : {panel, ui->settingScreen.Get()})
            if (n->ActiveSelf()) UIExtentions::Deactivate(n);
        EXPECT_EQ(ui->screenStack, Stack{"HomeScreen"});
    }
}

TEST_F(ShellTest, BackOnHomeAsksToQuitAndNoKeepsTheProgramRunning) {
    Back();
    ASSERT_TRUE(Shown(ui->commonMessageScreen));
    EXPECT_EQ(ui->Peek(), "CommonMessageScreen");
    EXPECT_TRUE(message->btnPositive->ActiveSelf());
    EXPECT_TRUE(message->btnNegative->ActiveSelf());
    EXPECT_FALSE(message->btnConfirm->ActiveSelf());
    message->OnPositiveButtonPressed();  // labelled "No"
    // Longer than the half second that a confirmed quit takes, so a quit started by mistake would
    // have shown up by the check below.
    RunFor(1.0);
    EXPECT_FALSE(Shown(ui->commonMessageScreen));
    EXPECT_FALSE(App().QuitRequested());
    EXPECT_EQ(ui->screenStack, Stack{"HomeScreen"});
}

TEST_F(ShellTest, YesEndsTheProgramHalfASecondLater) {
    Back();
    message->OnNegativeButtonPressed();  // labelled "Yes"
    EXPECT_FALSE(Shown(ui->commonMessageScreen));
    // The quit is delayed by half a second: at 0.4 it must still be pending, and 0.2 more brings
    // the total to 0.6, past the delay.
    RunFor(0.4);
    EXPECT_FALSE(App().QuitRequested());
    RunFor(0.2);
    EXPECT_TRUE(App().QuitRequested());
}

TEST_F(ShellTest, TwoBackPressesWithinTheGateActOnce) {
    Show(ui->settingScreen.Get());
    // Two closable panels are stacked so that a second accepted press would be visible: it would
    // close Settings as well.
    Show(ui->pauseGameScreen.Get());
    engine::Input::Push({engine::InputEvent::Type::KeyDown, 0, {}, engine::Key::Back});
    Frame();
    engine::Input::Push({engine::InputEvent::Type::KeyUp, 0, {}, engine::Key::Back});
    // The release is processed, so the next key down is a genuine new press. Only two frames
    // separate the two presses, which keeps the second inside the gate.
    Frame();
    engine::Input::Push({engine::InputEvent::Type::KeyDown, 0, {}, engine::Key::Back});
    Frame();
    EXPECT_FALSE(Shown(ui->pauseGameScreen));
    EXPECT_TRUE(Shown(ui->settingScreen));
}

TEST_F(ShellTest, PopupsRequestedTogetherAppearOneAfterAnotherInRequestOrder) {
    ui->ShowReviewPopup();
    ui->ShowConsentDialogue();
    ui->ShowDailyRewardsPopup();
    // A repeated request is queued again and not merged with the first, so four popups are
    // expected in all.
    ui->ShowReviewPopup();
    std::vector<std::string> seen;
    // Four popups are expected, so five rounds leave one spare and still end the loop if the queue
    // never drains.
    for (int i = 0; i < 5 && !ui->orderedPopupStack.empty(); ++i) {
        std::vector<engine::Node*> open;
        for (auto* h : {&ui->reviewScreen, &ui->consentScreen, &ui->dailyRewardScreen})
            if ((*h)->ActiveSelf()) open.push_back(h->Get());
        ASSERT_EQ(open.size(), 1u) << "one popup at a time";
        seen.push_back(open.front()->name);
        // Closed by its own control, as the daily reward closes itself.
        open.front()->SetActive(false);
        // The next popup appears only once a frame has run after the current one closed.
        Frame();
    }
    EXPECT_EQ(seen,
              (Stack{"ReviewAppScreen", "ConsentSetting", "DailyRewardScreen", "ReviewAppScreen"}));
    EXPECT_TRUE(ui->orderedPopupStack.empty());
    // The popups were switched off directly, without the shell's deactivation, yet none of their
    // names may linger on the stack.
    EXPECT_EQ(ui->screenStack, Stack{"HomeScreen"});
}

TEST_F(ShellTest, WithoutAGameScreenGoingHomeIsQuietAndAGameStartNamesWhatIsMissingOnce) {
    testsupport::LogCapture capture;
    ui->ShowHomeScreenNow();
    ui->OpenHomeScreenFromPauseGame();
    Frame();
    EXPECT_EQ(capture.Count("GamePlayUI"), 0) << "no game screen before the first game is normal";
    ui->LoadGamePlay(GameMode::Mode_9X9);
    // The second attempt fails in the same way but must add nothing to the log.
    ui->LoadGamePlay(GameMode::Mode_9X9);
    EXPECT_EQ(capture.Count("[UIController] 'UIController' finds no GamePlayUI in the scene"), 1);
    // Counts any mention of the name, where the check above counts the exact message. Both being
    // one shows that no differently worded complaint was logged.
    EXPECT_EQ(capture.Count("GamePlayUI"), 1);
}

TEST_F(ShellTest, AnInfoMessageShowsOnlyItsConfirmButtonWhichClosesIt) {
    ui->ShowMessage("Title", "Body");
    ASSERT_TRUE(Shown(ui->commonMessageScreen));
    EXPECT_TRUE(message->btnConfirm->ActiveSelf());
    EXPECT_FALSE(message->btnPositive->ActiveSelf());
    message->OnConfirmButtonPressed();
    EXPECT_FALSE(Shown(ui->commonMessageScreen));
}

// The real main scene: starting games, the pause panel and the review rules.
class MainShellTest : public testsupport::GameTest {
protected:
    MainShellTest() {
        // A first launch's daily reward comes up above the home screen.
        RunFor(1.0);
        EXPECT_EQ(Ui().screenStack, (Stack{"HomePanel", "DailyRewardScreen"}));
        // Leaves HomePanel alone on the stack, so the tests below start without a popup covering
        // the home screen. The main scene's panel is named HomePanel, unlike the HomeScreen of the
        // bare canvas.
        UIExtentions::Deactivate(Ui().dailyRewardScreen.Get());
    }
    UIController& Ui() { return *UIController::Instance(); }
};

TEST_F(MainShellTest, TheFirstGameWithTheLessonOffMarksItShownAndStarts) {
    engine::PlayerPrefs::DeleteKey("tutorialShown");  // the first game after installing
    BlockSettingsController::Instance()->gamePlaySettings->tutorialModeSettings.modeEnabled = false;
    Ui().LoadGamePlay(GameMode::Mode_8X8);
    Frame();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorialShown", 0), 1);
    EXPECT_TRUE(Ui().IsGamePlay());
    EXPECT_FALSE(Ui().homeScreen->ActiveSelf());
    EXPECT_EQ(Side(), 8);
}

TEST_F(MainShellTest, TheFirstGameWithTheLessonOnOpensTheLessonAndRemembersTheMode) {
    engine::PlayerPrefs::DeleteKey("tutorialShown");  // the first game after installing
    engine::Node* lesson = engine::Node::Create("GamePlay_Tutorial", Ui().homeScreen->Parent());
    lesson->SetActive(false);
    Ui().gameScreen_Tutorial = lesson;
    Ui().LoadGamePlay(GameMode::Mode_12X12);
    EXPECT_TRUE(lesson->ActiveSelf());
    EXPECT_FALSE(Ui().homeScreen->ActiveSelf());
    EXPECT_EQ(Ui().cachedSelectedMode, GameMode::Mode_12X12);
    // Opening the lesson does not count as having shown it; the key stays absent at this point,
    // while the chosen mode is kept in the controller.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("tutorialShown"));
    EXPECT_EQ(Ui().Peek(), "GamePlay_Tutorial");
}

TEST_F(MainShellTest, WithoutALessonPanelTheLessonStaysDueAndTheGameStarts) {
    engine::PlayerPrefs::DeleteKey("tutorialShown");  // the first game after installing
    // An empty handle stands for a scene with no lesson panel. The game must start anyway, and the
    // key must stay unset so that the lesson is still due.
    Ui().gameScreen_Tutorial = {};
    Ui().LoadGamePlay(GameMode::Mode_6X6);
    Frame();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("tutorialShown"));
    EXPECT_EQ(Ui().cachedSelectedMode, GameMode::Mode_6X6);
    EXPECT_TRUE(Ui().IsGamePlay());
}

TEST_F(MainShellTest, ThePausePanelPausesAndEveryWayOfClosingItResumes) {
    // Declared before the subscription whose callback captures it by reference, so it is destroyed
    // after it.
    std::vector<bool> paused;
    auto sub =
        GamePlayUI::OnGamePausedEvent.Subscribe([&](GameMode, bool p) { paused.push_back(p); });
    Start(GameMode::Mode_9X9);
    Ui().ShowScreen("PauseGame");
    EXPECT_EQ(Ui().Peek(), "PauseGame");
    // Gets past the input gate so that the key press below is accepted.
    RunFor(0.3);
    engine::Input::Push({engine::InputEvent::Type::KeyDown, 0, {}, engine::Key::Back});
    Frame();
    EXPECT_TRUE(Ui().IsGamePlay());
    Ui().ShowScreen("PauseGame");
    RunFor(0.3);
    Ui().pauseGameScreen->GetComponent<PauseGame>()->OnHomeButtonPressed();
    RunFor(0.2);
    // Opening gives true and the back key false; opening again gives true and the home button
    // false. A missing or doubled event would change the list.
    EXPECT_EQ(paused, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(Ui().screenStack, Stack{"HomePanel"});
}

TEST_F(MainShellTest, TheEndOfGamePanelsHomeButtonTakesThePlayerHome) {
    Start(GameMode::Mode_9X9);
    RunFor(0.5);
    engine::Node* panel = GamePlayUI::Instance()->gameOverScreen.Get();
    ASSERT_NE(panel, nullptr);
    // The panel is opened directly, so the test needs no lost game to reach its home button.
    UIExtentions::Activate(panel, true);
    RunFor(0.3);
    panel->GetComponent<GameOver>()->OnHomeButtonPressed();
    RunFor(0.2);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(Ui().gameScreen->ActiveSelf());
    EXPECT_TRUE(Ui().homeScreen->ActiveSelf());
    EXPECT_EQ(Ui().screenStack.back(), "HomePanel");
}

TEST_F(MainShellTest, ReviewRulesFollowTheSessionListsAndAppRated) {
    ProfileManager& profile = *ProfileManager::Instance();
    // The two lists differ by one on purpose: launch 3 and game over 2 are the sessions that ask
    // for a review.
    profile.appLaunchReviewSessions = {3};
    profile.gameOverReviewSessions = {2};
    struct Case {
        bool rated;
        bool neverIfRated;
        int count;
        bool queued;
    };
    // The first row misses both lists and the other three hit them. Among those, only a rated app
    // combined with the never-if-rated setting holds the popup back.
    for (const Case c : {Case{false, true, 2, false}, Case{false, true, 3, true},
                         Case{true, true, 3, false}, Case{true, false, 3, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "rated " << c.rated << " never " << c.neverIfRated << " count " << c.count);
        if (c.rated)
            engine::PlayerPrefs::SetInt("AppRated", 1);
        else
            engine::PlayerPrefs::DeleteKey("AppRated");
        const_cast<AppSettings&>(profile.GetAppSettings()).neverShowReviewPopupIfRated =
            c.neverIfRated;
        Ui().orderedPopupStack.clear();
        Ui().CheckForReviewAppPopupOnLauch(c.count);
        EXPECT_EQ(Ui().orderedPopupStack.size(), c.queued ? 1u : 0u) << "on launch";
        // Emptied again so that an entry from the launch check cannot carry over into the game
        // over check.
        Ui().orderedPopupStack.clear();
        // One less than the launch count, to match the shifted list: count 3 tests game over 2,
        // which is listed, and count 2 tests game over 1, which is not. The answer is read from
        // the return value here, not from the queue.
        EXPECT_EQ(Ui().CheckForReviewAppPopupOnGameOver(c.count - 1), c.queued) << "on game over";
    }
}

TEST_F(MainShellTest, HomeTilesShowEachBestScoreAndMarkASavedGame) {
    ProfileManager::SetBestScore(12345, GameMode::Mode_8X8);
    engine::PlayerPrefs::SetString("gameProgress_Mode_12X12", "{\"score\":10}");
    // The tiles are expected to pick up the new score and saved game when the home screen opens,
    // so it is closed and opened again after both are stored.
    UIExtentions::Deactivate(Ui().homeScreen.Get());
    UIExtentions::Activate(Ui().homeScreen.Get(), true);
    const HomeScreen& home = *Ui().homeScreen->GetComponent<HomeScreen>();
    // The loop below indexes both lists up to 3, so a wrong size has to stop the test first.
    ASSERT_EQ(home.bestScoreFields.size(), 4u);
    ASSERT_EQ(home.inProgressMarks.size(), 4u);
    std::vector<std::string> best;
    std::vector<bool> marked;
    for (std::size_t i = 0; i < 4; ++i) {
        best.push_back(home.bestScoreFields[i]->text);
        marked.push_back(home.inProgressMarks[i]->ActiveSelf());
    }
    // The 8X8 score appears at index 1 with a thousands separator, and the saved 12X12 game marks
    // index 3. Modes without a stored score read as 0.
    EXPECT_EQ(best, (Stack{"Best 0", "Best 12,345", "Best 0", "Best 0"}));
    EXPECT_EQ(marked, (std::vector<bool>{false, false, false, true}));
}

}  // namespace
