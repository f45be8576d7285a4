// The end of a game: one sequence per end, the banner, the rescue offer and
// its repairs, the game-over panel with its reward and best score, and a
// game that stays over.

#include <gtest/gtest.h>

#include "core/Bomb.h"
#include "core/EndOfGameServices.h"
#include "core/GameOver.h"
#include "core/GameProgressTracker.h"
#include "core/InGameMessage.h"
#include "core/RescueGame.h"
#include "core/ShapeContainer.h"
#include "core/TimeModeProgresssBar.h"
#include "core/UIExtentions.h"
#include "core/ZoltGameOver.h"
#include "engine/input/HitArea.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneGraph.h"
#include "engine/ui/Image.h"
#include "profile/CurrencyManager.h"
#include "profile/ProfileManager.h"
#include "support/GameFixture.h"
#include "ui/UIController.h"

namespace {

// Counts the interstitial calls in an int it does not own, so that int must outlive its use as the
// installed service.
struct RecordingServices : EndOfGameServices {
    int* interstitials;
    explicit RecordingServices(int* count) : interstitials(count) {}
    void ShowLoadedInterstitials(int) override { ++*interstitials; }
};

class EndOfGameTest : public testsupport::GameTest {
protected:
    EndOfGameTest() : GameTest(0.01) {
        EndOfGameServices::Set(std::make_unique<RecordingServices>(&interstitials));
    }
    // The destructor body runs before the members are destroyed, so the recorder is uninstalled
    // while the counter it points to still exists.
    ~EndOfGameTest() override { EndOfGameServices::Set(nullptr); }

    RescueGame& Rescue() { return *Ui().rescueGameScreen->GetComponent<RescueGame>(); }
    GameOver& Over() { return *Ui().gameOverScreen->GetComponent<GameOver>(); }
    bool RescueShown() { return Ui().rescueGameScreen->ActiveInHierarchy(); }
    bool OverShown() { return Ui().gameOverScreen->ActiveInHierarchy(); }
    std::string Banner() { return Ui().inGameMessage->txtMessageText->text; }
    int Gems() { return CurrencyManager::Instance()->GetCurrentGemsBalance(); }
    // Brings the balance to exactly n by adding or deducting the difference. If n is already the
    // balance, nothing is called.
    void SetGems(int n) {
        const int now = Gems();
        if (n > now) CurrencyManager::Instance()->AddGems(n - now);
        if (n < now) CurrencyManager::Instance()->DeductGems(now - n);
    }
    /// Ends the game and waits until the rescue panel (or the game-over panel) is up.
    void EndWith(GameOverReason reason) {
        Ui().TryRescueGame(reason);
        // The offer comes 1.75 s after the first request, so 1.8 s is just past it.
        RunFor(1.8);
    }
    // Buys the rescue with a balance of exactly one price, then waits for the repairs to be done.
    // The rescue panel must already be up.
    void PayRescue() {
        SetGems(RescueGame::Price());
        RunFor(0.3);  // the input gate
        Rescue().OnContinueWithGemsButtonPressed();
        RunFor(1.6);
    }
    // A cell without a bomb gives -1, which keeps it apart from a bomb whose counter has reached
    // 0.
    int BombAt(int r, int c) { return Cell(r, c).isBomb ? Cell(r, c).GetRemainingCounter() : -1; }
    /// The device's back key, pressed and let go.
    void Back() {
        engine::Input::Push({engine::InputEvent::Type::KeyDown, 0, {}, engine::Key::Back});
        // A frame between press and release lets the press be handled before the release arrives.
        Frame();
        engine::Input::Push({engine::InputEvent::Type::KeyUp, 0, {}, engine::Key::Back});
        RunFor(0.3);
    }
    /// A clearing drop that leaves no room: the single on (0, 0) completes row 0 and column 0,
    /// and the 3x3 square finds no three free rows anywhere.
    void PlayTheLastMove() {
        for (int r = 0; r < 9; ++r) FillRow(r);
        // The drop fills (0, 0), which completes row 0 and column 0. The hole at (1, 1) keeps the
        // top left box incomplete, so two lines are counted and not three. After the clear only
        // row 0, column 0 and (1, 1) are free, which is too narrow for the 3x3 square.
        Board().ClearCells({{0, 0}, {1, 1}});
        SetTray({"Single", "Square3"});
        Drop(*SlotShape(0), 0, 0);
    }

    int interstitials = 0;
};

TEST(MiddleLines, AreCentredOnEveryBoardSide) {
    struct Case {
        int lines, side;
        std::vector<int> ids;
    };
    for (const Case& c : {Case{3, 9, {3, 4, 5}}, Case{3, 8, {2, 3, 4}}, Case{3, 6, {1, 2, 3}},
                          Case{3, 12, {4, 5, 6}}, Case{1, 9, {4}}}) {
        SCOPED_TRACE(testing::Message() << c.lines << " on " << c.side);
        EXPECT_EQ(GamePlay::GetMiddleLinesFromGrid(c.lines, c.side), c.ids);
    }
}

TEST_F(EndOfGameTest, ABurstOfRequestsRunsOneSequenceWithTheStrongestReasonDecidedOnce) {
    Start(GameMode::Mode_9X9);
    // The stored id goes up by one for each end sequence, so the difference shows how many ran.
    // The default 0 covers a store without the key.
    const int before = engine::PlayerPrefs::GetInt(GamePlayUI::kGameOverIdKey, 0);
    Ui().TryRescueGame(GameOverReason::GRID_FILLED);
    // Comes in the same frame as the first request, before the sequence has moved on. The reason
    // checked at the end is still that of the first request.
    Ui().TryRescueGame(GameOverReason::BOMB_BLAST);
    Frame();
    EXPECT_EQ(Banner(), InGameMessage::GetRescueReason(GameOverReason::GRID_FILLED));
    EXPECT_TRUE(Ui().inGameMessageBG->ActiveSelf());
    RunFor(1.8);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GamePlayUI::kGameOverIdKey, 0), before + 1);
    EXPECT_EQ(interstitials, 1) << "no review this time: the interstitial step runs once";
    EXPECT_TRUE(RescueShown());
    EXPECT_FALSE(OverShown());
    EXPECT_FALSE(Ui().inGameMessageBG->ActiveSelf());
    EXPECT_EQ(Ui().Session().currentGameOverReason, GameOverReason::GRID_FILLED)
        << "a later request while the end runs changes nothing";
}

TEST_F(EndOfGameTest, ALastMoveThatSetsABombOffAndLeavesNoRoomEndsForTheBombAndItsRescueRemovesIt) {
    EditMode(GameMode::Mode_9X9, [](GameModeSettings& m) {
        m.addBombs = true;
        m.blastSettings.addBombAfterMoves = 0;  // no bomb but the one laid here
    });
    Start(GameMode::Mode_9X9);
    // Free only where row and column are both even: no two free cells touch, so no square
    // fits, and the single on (0, 0) completes nothing. The bomb at 1 stands on (4, 4).
    for (int r = 0; r < 9; ++r) {
        // Even rows leave columns 0, 2, 4, 6 and 8 free; odd rows get an empty list and are filled
        // completely.
        std::vector<int> free;
        for (int c = 0; c < 9; c += 2)
            if (r % 2 == 0) free.push_back(c);
        FillRow(r, free);
    }
    Board().PlaceBomb(Cell(4, 4), 1);
    // The single brings the bomb from 1 to 0, and the square left in the tray has no place. Both
    // ends become due from one move, the bomb's check first.
    SetTray({"Single", "Square2"});
    Drop(*SlotShape(0), 0, 0);
    RunFor(0.7);  // the bomb's check at 0.3 s, the tray's game-over test at 0.6 s
    EXPECT_TRUE(Ui().IsGameEnding());
    EXPECT_EQ(Ui().Session().currentGameOverReason, GameOverReason::BOMB_BLAST);
    EXPECT_EQ(Banner(), InGameMessage::GetRescueReason(GameOverReason::BOMB_BLAST));
    RunFor(1.5);  // the banner, then the offer 1.75 s after the first request
    ASSERT_TRUE(RescueShown());
    // Kept from before the payment, so the difference afterwards is what the rescue itself added.
    const int lines = Ui().Session().totalLinesCompleted;

    PayRescue();
    EXPECT_FALSE(Board().Model().AnyBombWentOff());
    EXPECT_EQ(BombAt(4, 4), -1) << "the bomb that ended the game is gone";
    EXPECT_EQ(Ui().Session().totalLinesCompleted, lines + 6)
        << "still no room for the square: the middle lines go too";
    // Gives the rescued game time to settle before the tray is replaced with a shape that fits.
    RunFor(1.0);
    SetTray({"Single"});
    Drop(*SlotShape(0), 0, 2);
    // Runs well past the bomb check at 0.3 s and the tray test at 0.6 s, so either would have
    // ended the game by now.
    RunFor(1.5);
    EXPECT_FALSE(Ui().IsGameEnding()) << "the next placement goes on with the game";
}

TEST_F(EndOfGameTest, BackOnTheRescueOfferOfARealGameEndsItOnTheGameOverPanel) {
    Start(GameMode::Mode_9X9);
    PlayTheLastMove();
    ASSERT_EQ(Ui().Session().totalLinesCompleted, 2);
    RunFor(3.0);  // the game-over test, the banner, and the review gate if this is its count
    ASSERT_TRUE(RescueShown());
    UIController& shell = *UIController::ExistingInstance();
    // The back key is meant for the screen on top of the shell's stack, so the offer has to be
    // there before the key is pressed.
    ASSERT_EQ(shell.Peek(), Ui().rescueGameScreen->name);

    Back();
    EXPECT_FALSE(RescueShown());
    EXPECT_TRUE(OverShown()) << "declining the offer by the back key ends the game";
    EXPECT_EQ(shell.Peek(), Ui().gameOverScreen->name);
    EXPECT_EQ(Over().txtScore->text, Score().txtScore->text);
}

TEST_F(EndOfGameTest, BackWhileAPaidRescueIsOnItsWayKeepsTheRescue) {
    Start(GameMode::Mode_9X9);
    PlayTheLastMove();
    RunFor(3.0);
    ASSERT_TRUE(RescueShown());
    SetGems(RescueGame::Price());
    RunFor(0.3);
    Rescue().OnContinueWithGemsButtonPressed();
    // Pressed after the payment but before the repairs are done. The key must not turn a paid
    // rescue into a declined one.
    Back();
    RunFor(1.5);
    EXPECT_FALSE(OverShown());
    EXPECT_TRUE(Ui().Session().rescueDone);
    EXPECT_FALSE(Ui().IsGameEnding());
}

TEST_F(EndOfGameTest, TooFewGemsPayNothingAndKeepTheOfferOpenUntilClosed) {
    Start(GameMode::Mode_9X9);
    EndWith(GameOverReason::GRID_FILLED);
    ASSERT_TRUE(RescueShown());
    // One gem short of the price is the closest balance that must still be refused.
    SetGems(RescueGame::Price() - 1);
    RunFor(0.3);
    Rescue().OnContinueWithGemsButtonPressed();
    // Longer than the 1.6 s a paid rescue is given, so a rescue wrongly started would show by now.
    RunFor(2.0);
    EXPECT_EQ(Gems(), RescueGame::Price() - 1);
    EXPECT_TRUE(RescueShown());
    EXPECT_FALSE(Ui().Session().rescueDone);
    EXPECT_TRUE(Rescue().notEnoughGems->ActiveSelf());

    // Closing declines the offer, with the same outcome as the back key: the game-over panel.
    Rescue().OnCloseButtonPressed();
    Frame();
    EXPECT_FALSE(RescueShown());
    EXPECT_TRUE(OverShown());
}

TEST_F(EndOfGameTest, AGridRescueClearsTheMiddleLinesAndScoresThemAsSixLines) {
    Start(GameMode::Mode_9X9);
    // Row 0 leaves column 0 free. No column is numbered 99, so the other rows are filled
    // completely.
    for (int r = 0; r < 9; ++r) FillRow(r, {r == 0 ? 0 : 99});
    const int lines = Ui().Session().totalLinesCompleted;
    EndWith(GameOverReason::GRID_FILLED);
    // The 10 extra gems make the charge exact: a balance of 10 afterwards means that the price was
    // taken once, although the button was pressed twice.
    const int gems = RescueGame::Price() + 10;
    SetGems(gems);
    RunFor(0.3);
    Rescue().OnContinueWithGemsButtonPressed();
    Rescue().OnContinueWithGemsButtonPressed();  // a second press pays nothing more
    RunFor(1.6);
    EXPECT_EQ(Gems(), 10);
    // Walks along the three middle rows and the three middle columns together. They cross in nine
    // cells, so 27 + 27 - 9 = 45 cells are checked as free.
    for (int i = 0; i < 9; ++i) {
        for (int id : {3, 4, 5}) {
            EXPECT_TRUE(Cell(id, i).isAvailable) << "row " << id;
            EXPECT_TRUE(Cell(i, id).isAvailable) << "column " << id;
        }
    }
    // Lies outside the middle rows and columns, so the rescue must leave it filled.
    EXPECT_FALSE(Cell(1, 1).isAvailable);
    // Three rows and three columns count as six lines even though they share cells.
    EXPECT_EQ(Ui().Session().totalLinesCompleted, lines + 6);
    EXPECT_GT(Score().GetScore(), 0);
}

TEST_F(EndOfGameTest, ATimedRescueAtZeroGivesFifteenSecondsThatRunAfterThePanelCloses) {
    EditMode(GameMode::Mode_9X9, [](GameModeSettings& m) {
        m.addTimeLimits = true;
        m.timeSettings.initialTime = 60;
    });
    Start(GameMode::Mode_9X9);
    TimeModeProgresssBar& bar = *Ui().timeModeProgresssBar;
    // Cuts the 60 s down to 1 s, so the game runs out of time without a long wait; the 1.05 s that
    // follow are just past zero.
    bar.SetTimer(1);
    RunFor(1.05);
    EXPECT_EQ(bar.GetRemainingTimer(), 0);
    RunFor(1.8);
    ASSERT_TRUE(RescueShown());
    RunFor(5);
    EXPECT_EQ(bar.GetRemainingTimer(), 0) << "the panel holds the clock";
    PayRescue();
    EXPECT_FALSE(RescueShown());
    // PayRescue runs 1.6 s after the press. Had the new time started at the press, the bar would
    // already read less than 15.
    EXPECT_EQ(bar.GetRemainingTimer(), 15);
    RunFor(1.0);
    EXPECT_EQ(bar.GetRemainingTimer(), 14);
}

TEST_F(EndOfGameTest, ABombRescueRemovesCountersOfFourOrLessAndKeepsFivePlus) {
    EditMode(GameMode::Mode_9X9, [](GameModeSettings& m) { m.addBombs = true; });
    Start(GameMode::Mode_9X9);
    // The counters 4 and 5 stand on the two sides of the limit, 0 is the bomb that has run out and
    // 9 is far above it.
    Board().PlaceBomb(Cell(0, 0), 0);
    Board().PlaceBomb(Cell(1, 1), 4);
    Board().PlaceBomb(Cell(2, 2), 5);
    Board().PlaceBomb(Cell(7, 7), 9);
    RunFor(0.3);
    // A single still fits on this board, so the rescue has no need to clear the middle lines and
    // the effect on the bombs is seen alone.
    SetTray({"Single"});
    EndWith(GameOverReason::BOMB_BLAST);
    PayRescue();
    EXPECT_EQ(BombAt(0, 0), -1);
    EXPECT_EQ(BombAt(1, 1), -1);
    EXPECT_TRUE(Cell(1, 1).isAvailable);
    // The cell and the board model each hold whether a place is taken, and the rescue must free
    // both.
    EXPECT_FALSE(Board().Model().IsFilled(1, 1));
    EXPECT_EQ(BombAt(2, 2), 5);
    EXPECT_EQ(BombAt(7, 7), 9);
}

TEST_F(EndOfGameTest, TheRewardIsPerLineRoundedDownAndPaidASecondAfterThePanel) {
    GamePlaySettings& s = *BlockSettingsController::Instance()->gamePlaySettings;
    s.rewardOnGameOver = true;
    s.giveFixedReward = false;
    s.rewardPerLineCompleted = 0.5f;
    struct Case {
        int lines, reward;
    };
    // At 0.5 per line, 7 lines give 3.5, paid as 3, and 1 line gives 0.5, paid as 0. The second
    // case covers a panel with nothing to pay.
    for (const Case& c : {Case{7, 3}, Case{1, 0}}) {
        SCOPED_TRACE(c.lines);
        Start(GameMode::Mode_9X9);
        // Set directly, so the reward does not depend on lines really played.
        Ui().Session().totalLinesCompleted = c.lines;
        Ui().Session().rescueDone = true;  // the rescue is used: straight to the game-over panel
        EndWith(GameOverReason::GRID_FILLED);
        ASSERT_TRUE(OverShown());
        EXPECT_FALSE(RescueShown());
        EXPECT_EQ(Over().rewardAmount, c.reward);
        EXPECT_EQ(Over().txtReward->text, std::to_string(c.reward));
        // Read while the panel is up but the reward is not yet paid; the 1.1 s that follow cover
        // the one second delay.
        const int before = Gems();
        RunFor(1.1);
        EXPECT_EQ(Gems(), before + c.reward);
        EXPECT_EQ(Over().rewardAnimation->ActiveSelf(), c.reward > 0);
        // Leaves the ended game through the panel, so the next case starts from home.
        Over().OnHomeButtonPressed();
        RunFor(0.3);
    }
}

TEST_F(EndOfGameTest, ANewBestIsStoredAndShownWithItsBadgeALowerScoreIsNot) {
    EditMode(GameMode::Mode_9X9, [](GameModeSettings& m) { m.allowRescueGame = false; });
    ProfileManager::SetBestScore(100, GameMode::Mode_9X9);
    // No popup over the panel: the replay below is pressed as if nothing covered it. The first
    // launch's daily reward comes up at home and is closed.
    ProfileManager::Instance()->gameOverReviewSessions.clear();
    RunFor(1.0);
    UIExtentions::Deactivate(UIController::ExistingInstance()->dailyRewardScreen.Get());
    struct Case {
        int score;
        bool best;
        const char* bestText;
    };
    // The order matters: 250 beats the stored 100 and becomes the best, so 120 is then a lower
    // score, though it would have beaten 100.
    for (const Case& c : {Case{250, true, "250"}, Case{120, false, "250"}}) {
        SCOPED_TRACE(c.score);
        Start(GameMode::Mode_9X9);
        // Written straight into the session without a scoring move, so the new best has to be
        // stored by the end of the game.
        Ui().Session().score = c.score;
        EndWith(GameOverReason::TIME_OVER);
        ASSERT_TRUE(OverShown()) << "no rescue in this mode";
        EXPECT_EQ(Over().txtBestScore->text, c.bestText);
        EXPECT_EQ(Over().highScoreParticle->ActiveSelf(), c.best);
        EXPECT_EQ(ProfileManager::GetBestScore(GameMode::Mode_9X9), 250);
        RunFor(0.3);
        Over().OnReplayButtonPressed();
        RunFor(0.3);
        EXPECT_FALSE(OverShown());
        EXPECT_EQ(Score().GetScore(), 0) << "replay starts a fresh game";
        EXPECT_FALSE(Ui().IsGameEnding());
    }
}

TEST_F(EndOfGameTest, AGameThatBeatTheBestShowsItsBadgeThoughItsCountUpStoredTheBestAlready) {
    EditMode(GameMode::Mode_9X9, [](GameModeSettings& m) { m.allowRescueGame = false; });
    ProfileManager::SetBestScore(100, GameMode::Mode_9X9);
    Start(GameMode::Mode_9X9);
    PlayTheLastMove();
    RunFor(0.5);  // the count-up has run and stored the new best
    // By now the stored best equals the score of this game. Comparing the two at the end would
    // find no improvement, so the badge has to rest on something remembered from before.
    const int score = Score().GetScore();
    ASSERT_GT(score, 100);
    ASSERT_EQ(ProfileManager::GetBestScore(GameMode::Mode_9X9), score);
    RunFor(2.5);
    ASSERT_TRUE(OverShown());
    EXPECT_TRUE(Over().newBest);
    EXPECT_TRUE(Over().highScoreParticle->ActiveSelf());
    EXPECT_EQ(Over().txtBestScore->text, Over().txtScore->text);
}

TEST_F(EndOfGameTest, AnEndedGameTakesNoPieceAndIsNotContinuedNextTime) {
    Start(GameMode::Mode_9X9);
    SetTray({"Single", "Single"});
    Drop(*SlotShape(0), 0, 0);
    // Waits until the placement has been saved; the later check for no progress would prove
    // nothing if there had been none.
    RunFor(1.2);
    ASSERT_TRUE(GameProgressTracker::Instance()->HasGameProgress(GameMode::Mode_9X9));
    Ui().TryRescueGame(GameOverReason::GRID_FILLED);
    Frame();
    // Board and score are noted once the end is running, so that the refused drop can be shown to
    // change neither.
    const std::string board = BoardText();
    const int score = Score().GetScore();
    Drop(*SlotShape(1), 5, 5);
    RunFor(1.8);
    EXPECT_EQ(BoardText(), board);
    EXPECT_EQ(Score().GetScore(), score);
    EXPECT_NE(SlotShape(1), nullptr) << "the refused shape goes back to its slot";
    EXPECT_FALSE(GameProgressTracker::Instance()->HasGameProgress(GameMode::Mode_9X9));
    RunFor(2.0);  // a save still pending from the last placement writes nothing
    EXPECT_FALSE(GameProgressTracker::Instance()->HasGameProgress(GameMode::Mode_9X9));

    // Goes home with the rescue offer still open, which must close it as well.
    ModeLauncher::Instance()->GoHome();
    Frame();
    EXPECT_FALSE(RescueShown());
    Start(GameMode::Mode_9X9);
    EXPECT_FALSE(Ui().Session().hasPreviosSessionProgress);
    // The single of the ended game lay here, so a free cell shows that its board was not restored.
    EXPECT_TRUE(Cell(0, 0).isAvailable);
    EXPECT_FALSE(Ui().IsGameEnding());
}

// A placement that clears the line through a bomb defuses it, even when the same
// placement would have brought its counter to 0: the game goes on.
TEST_F(EndOfGameTest, ClearingTheLineOfABombAtOneDefusesItInsteadOfEndingTheGame) {
    EditMode(GameMode::Mode_9X9, [](GameModeSettings& m) {
        m.addBombs = true;
        m.blastSettings.addBombAfterMoves = 0;
    });
    Start(GameMode::Mode_9X9);
    Board().PlaceBomb(Cell(4, 0), 1);
    // Column 0 holds the bomb and column 8 is left for the drop that completes the row.
    FillRow(4, {0, 8});
    RunFor(0.3);
    SetTray({"Single", "Single"});
    Drop(*SlotShape(0), 4, 8);
    // Well past the bomb check at 0.3 s, so a bomb that was not defused would have ended the game.
    RunFor(1.0);
    EXPECT_EQ(BombAt(4, 0), -1);
    EXPECT_FALSE(Ui().IsGameEnding());

    // Without the clear, the same counter ends the game 0.3 s after the placement.
    Board().PlaceBomb(Cell(6, 6), 1);
    RunFor(0.3);
    Drop(*SlotShape(1), 0, 0);
    // The two waits put the check between 0.25 s and 0.35 s after the placement: not ending
    // before, ending after.
    RunFor(0.25);
    EXPECT_FALSE(Ui().IsGameEnding());
    RunFor(0.1);
    EXPECT_TRUE(Ui().IsGameEnding());
    EXPECT_EQ(Ui().Session().currentGameOverReason, GameOverReason::BOMB_BLAST);
    EXPECT_EQ(Cell(6, 6).thisBomb->txtCounter->text, "0");
}

// Counts the components of one type under a node, inactive ones included. A null root counts as 0.
template <class T>
std::size_t CountIn(const engine::Node* root) {
    return root ? root->GetComponentsInChildren<T>(true).size() : 0u;
}

// The picture panel copies the board and the tray as they ended; the copies only draw, and the
// game's own board and tray stay as they are.
TEST_F(EndOfGameTest, ThePicturePanelShowsAStillCopyOfTheBoardAndTrayAndDropsItWhenHidden) {
    Start(GameMode::Mode_9X9);
    SetTray({"Single", "Single"});
    Drop(*SlotShape(0), 2, 3);
    RunFor(0.5);
    engine::SceneGraph& graph = engine::SceneGraph::Get();
    engine::Node* panel = graph.CreateNode("PicturePanel", Ui().GetNode()->Parent());
    // Showing the panel is what makes the copies, so it stays hidden until its areas, score text
    // and screen are set.
    panel->SetActive(false);
    auto* picture = panel->AddComponent<ZoltGameOver>();
    picture->boardArea = graph.CreateNode("BoardArea", panel);
    picture->piecesArea = graph.CreateNode("PiecesArea", panel);
    picture->scoreText = graph.CreateNode("Score", panel)->AddComponent<engine::Text>();
    picture->SetScreen(Ui());  // as the game screen hands it to the panel it shows at the end
    // Counted before the panel is shown, hidden objects included, so that any piece or cell
    // component added by the copies would change the totals.
    const std::size_t cells = engine::FindObjectsOfType<Block>(true).size();
    const std::size_t shapes = engine::FindObjectsOfType<BlockShape>(true).size();

    panel->SetActive(true);
    Frame();
    const engine::Node* board = picture->boardCopy.Get();
    const engine::Node* pieces = picture->piecesCopy.Get();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(picture->scoreText->text, std::to_string(Score().GetScore()));
    EXPECT_EQ(board->transform.LocalScale().x, ZoltGameOver::kCopyScale);
    EXPECT_EQ(pieces->transform.LocalScale().x, ZoltGameOver::kCopyScale);
    EXPECT_EQ(pieces->transform.AnchoredPosition(), (engine::Vector2{0, 110}));
    // A 9x9 board has 81 cells, each drawn by at least one image; further images are allowed.
    EXPECT_GE(CountIn<engine::Image>(board), 81u) << "every cell is drawn";
    EXPECT_GT(CountIn<engine::Image>(pieces), 0u);
    for (const engine::Node* copy : {board, pieces}) {
        EXPECT_EQ(CountIn<Block>(copy), 0u);
        EXPECT_EQ(CountIn<BlockShape>(copy), 0u);
        EXPECT_EQ(CountIn<ShapeContainer>(copy), 0u);
        EXPECT_EQ(CountIn<engine::HitArea>(copy), 0u) << "nothing of it takes a touch";
    }
    EXPECT_EQ(engine::FindObjectsOfType<Block>(true).size(), cells) << "the game's own board stays";
    EXPECT_EQ(engine::FindObjectsOfType<BlockShape>(true).size(), shapes);
    EXPECT_EQ(Board().allRows.size(), 9u);
    EXPECT_FALSE(Cell(2, 3).isAvailable);

    // Hiding the panel destroys both copies. After one more frame their handles test false and no
    // image is left under the panel.
    panel->SetActive(false);
    Frame();
    EXPECT_FALSE(picture->boardCopy);
    EXPECT_FALSE(picture->piecesCopy);
    EXPECT_EQ(panel->GetComponentsInChildren<engine::Image>(true).size(), 0u);
}

}  // namespace
