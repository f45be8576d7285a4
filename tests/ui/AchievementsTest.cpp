// The game's achievements on the real main scene: the play records counted from real drops,
// an achievement completed by a drop arriving as its toast with its gems, once; the toast
// over everything without a hit area of its own; the achievements screen listing every
// achievement with its progress, in English and mirrored in Arabic; and every achievement's
// name and description in every shipped language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "achievements/AchievementManager.h"
#include "achievements/AchievementToastController.h"
#include "achievements/QuestRewards.h"
#include "core/GameAchievements.h"
#include "core/PlayRecords.h"
#include "core/UIExtentions.h"
#include "engine/input/HitArea.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Find.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/orvane/LocalizationManager.h"
#include "profile/CurrencyManager.h"
#include "support/GameFixture.h"
#include "ui/AchievementsScreen.h"
#include "ui/UIController.h"

namespace {

using Orvane::Localization::LocalizationManager;
using StandardModules::Social_Platform_Plugin::Scripts::AchievementManager;
using StandardModules::Social_Platform_Plugin::Scripts::QuestRewards;
using StandardModules::Social_Platform_Plugin::Scripts::ZoltAchievement;
using StandardModules::Toast::AchievementToastController;
using StandardModules::Toast::ToastState;

class AchievementsTest : public testsupport::GameTest {
protected:
    AchievementsTest() {
        AchievementManager::Reset();
        achievements = GameAchievements::Create();
        // The application manager is not in this scene: the records' node runs the checks.
        host = engine::FindObjectOfType<PlayRecords>();
        EXPECT_NE(host, nullptr);
        AchievementManager::Bind(host, &achievements);
        RunFor(1.0);  // the first launch's daily reward comes up; it is not under test here
        UIExtentions::Deactivate(UIController::Instance()->dailyRewardScreen.Get());
        Frame();
    }
    ~AchievementsTest() override {
        AchievementManager::Unbind(host);
        AchievementManager::Reset();
    }

    AchievementToastController* Toast() {
        return engine::FindObjectOfType<AchievementToastController>();
    }
    void UseLanguage(const std::string& code) {
        LocalizationManager* l = LocalizationManager::Instance();
        if (!l->hasInitialized) RunFor(0.2);
        for (const auto& lang : l->allLocalizedLanaguages)
            if (lang->languageCode == code) l->SetLocalizedLanguage(lang);
        ASSERT_EQ(l->currentLanaguage->languageCode, code);
        Frame();
    }
    /// A cross on a 9x9 board that one single cell completes: row 2 and column 5, which leaves
    /// the board empty unless `extra` cells stay.
    void DropCross(const std::vector<std::pair<int, int>>& extra = {}) {
        Start(GameMode::Mode_9X9);
        FillRow(2, {5});
        FillColumn(5, {2});
        Fill(extra);
        SetTray({"Single"});
        Drop(*SlotShape(0), 2, 5);
    }
    engine::Node* ScreenRow(const std::string& id) {
        UIController* ui = UIController::Instance();
        return ui->achievementsScreen ? ui->achievementsScreen->Find("Window/Content/" + id)
                                      : nullptr;
    }

    std::vector<ZoltAchievement> achievements;
    PlayRecords* host = nullptr;
};

TEST_F(AchievementsTest, DropsCountLinesBoxesStreaksAndABoardEmptiedByOnePiece) {
    DropCross({{8, 8}});
    EXPECT_EQ(PlayRecords::Get(PlayRecords::kLinesCleared), 2);
    EXPECT_EQ(PlayRecords::Get(PlayRecords::kMostLinesAtOnce), 2);
    EXPECT_EQ(PlayRecords::Get(PlayRecords::kLongestStreak), 1);
    EXPECT_EQ(PlayRecords::Get(PlayRecords::kPerfectClears), 0) << "a cell was left";
    EXPECT_EQ(PlayRecords::Get(PlayRecords::GamesStartedKey(GameMode::Mode_9X9)), 1);
    EXPECT_EQ(PlayRecords::ModesPlayed(), 1);

    // Row 0 and the top-left box with one cell; the bottom-right cell still stands.
    RunFor(0.5);
    FillRow(0, {2});
    Fill({{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}});
    SetTray({"Single"});
    Drop(*SlotShape(0), 0, 2);
    EXPECT_EQ(PlayRecords::Get(PlayRecords::kBoxesCleared), 1);
    EXPECT_EQ(PlayRecords::Get(PlayRecords::kLinesCleared), 3);
    EXPECT_EQ(PlayRecords::Get(PlayRecords::kLongestStreak), 2);
    EXPECT_EQ(PlayRecords::Get(PlayRecords::kPerfectClears), 0);

    RunFor(0.5);
    SetTray({"Single"});
    Drop(*SlotShape(0), 4, 4);  // clears nothing: the run of clearing drops ends
    RunFor(0.5);
    FillRow(8, {4});
    SetTray({"Single"});
    Drop(*SlotShape(0), 8, 4);
    EXPECT_EQ(PlayRecords::Get(PlayRecords::kLongestStreak), 2);
    EXPECT_EQ(PlayRecords::Get(PlayRecords::kPerfectClears), 0) << "the drop at (4, 4) stays";
}

TEST_F(AchievementsTest, ADropThatEmptiesTheBoardCompletesItsAchievementsWithToastAndGemsOnce) {
    CurrencyManager* gems = CurrencyManager::Instance();
    RunFor(1.5);  // the first launch's daily gems have counted in
    const int before = gems->GetCurrentGemsBalance();
    DropCross();
    EXPECT_EQ(PlayRecords::Get(PlayRecords::kPerfectClears), 1);
    AchievementToastController* toast = Toast();
    ASSERT_NE(toast, nullptr);
    std::vector<std::string> toasts;
    for (int n = 0; n < 60 * 20; ++n) {
        const std::string shown = toast->ShownText();
        if (!shown.empty() && (toasts.empty() || toasts.back() != shown)) toasts.push_back(shown);
        Frame();
    }
    // The drop completes the first line and the board emptied by one piece (no box was full).
    // The check the game's start began is still going down its list a report a second, and
    // meets the empty board first; the first line waits for the next pass.
    EXPECT_EQ(toasts, (std::vector<std::string>{"Achievement unlocked: Spotless",
                                                "Achievement unlocked: Clean Cut"}));
    EXPECT_TRUE(QuestRewards::IsGranted("ach_first_line"));
    EXPECT_TRUE(QuestRewards::IsGranted("ach_perfect_clear"));
    EXPECT_FALSE(QuestRewards::IsGranted("ach_first_box"));
    EXPECT_EQ(gems->GetCurrentGemsBalance(), before + 2 * PlayRecords::kRewardGems);

    // Another perfect clear pays nothing more and shows no toast.
    RunFor(0.5);
    FillRow(2, {5});
    FillColumn(5, {2});
    SetTray({"Single"});
    Drop(*SlotShape(0), 2, 5);
    RunFor(5);
    EXPECT_EQ(PlayRecords::Get(PlayRecords::kPerfectClears), 2);
    EXPECT_EQ(toast->State(), ToastState::Hidden);
    EXPECT_EQ(gems->GetCurrentGemsBalance(), before + 2 * PlayRecords::kRewardGems);
}

TEST_F(AchievementsTest, TheToastDrawsOverEverythingAndTakesNoTouch) {
    AchievementToastController* toast = Toast();
    ASSERT_NE(toast, nullptr);
    engine::Node* root = toast->GetNode();
    while (root->Parent()) root = root->Parent();
    EXPECT_EQ(root->name, "ToastCanvas");
    auto* canvas = root->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    engine::ForEachLoadedRoot([&](engine::Node* other) {
        if (other == root) return;
        if (const auto* c = other->GetComponent<engine::Canvas>()) {
            EXPECT_GT(canvas->sortingOrder, c->sortingOrder) << other->name;
        }
    });
    EXPECT_TRUE(root->GetComponentsInChildren<engine::HitArea>(true).empty());

    // A toast showing over the home screen: the settings button beside it still answers.
    toast->Send("Achievement unlocked: Test", 10);
    RunFor(1);
    ASSERT_EQ(toast->State(), ToastState::Displayed);
    const engine::Vector2 card = toast->toastContainer->transform.Position();
    const engine::HitArea* under = engine::HitArea::Probe(card);
    if (under) {
        const engine::Node* n = under->GetNode();
        while (n->Parent()) n = n->Parent();
        EXPECT_NE(n, root);
    }
}

TEST_F(AchievementsTest, TheScreenListsEveryAchievementWithItsProgressAPageAtATime) {
    engine::PlayerPrefs::SetInt(PlayRecords::kMostLinesAtOnce, 2);  // four at once: 50 %
    engine::PlayerPrefs::SetInt(PlayRecords::kGamesFinished, 1);    // first game: done
    UseLanguage("EN");
    UIController* ui = UIController::Instance();
    ASSERT_TRUE(ui->achievementsScreen);
    ui->ShowAchievements();
    Frame(2);
    ASSERT_TRUE(ui->achievementsScreen->ActiveInHierarchy());
    EXPECT_EQ(ui->Peek(), "AchievementsScreen");
    auto* screen = ui->achievementsScreen->GetComponent<AchievementsScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->PageCount(), 2);

    engine::Node* first = ScreenRow("ach_first_game");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Find("Name")->GetComponent<engine::Text>()->text, "First Steps");
    EXPECT_EQ(first->Find("Description")->GetComponent<engine::Text>()->text,
              "Finish your first game.");
    EXPECT_TRUE(first->Find("Done")->ActiveSelf());
    EXPECT_FALSE(first->Find("Bar")->ActiveSelf());
    engine::Node* four = ScreenRow("ach_four_at_once");
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->Find("Percent")->GetComponent<engine::Text>()->text, "50%");
    EXPECT_FLOAT_EQ(four->Find("Bar/Fill")->GetComponent<engine::Image>()->fillAmount, 0.5f);
    EXPECT_FALSE(four->Find("Done")->ActiveSelf());
    EXPECT_EQ(screen->txtSummary->text, "1 of 15 unlocked");
    EXPECT_EQ(ScreenRow("ach_games_100"), nullptr) << "on the second page";

    RunFor(0.3);
    screen->OnNextPage();
    Frame();
    EXPECT_NE(ScreenRow("ach_games_100"), nullptr);
    EXPECT_EQ(ScreenRow("ach_first_game"), nullptr);
    EXPECT_EQ(screen->txtPage->text, "2 / 2");
    EXPECT_FALSE(screen->nextButton->ActiveSelf());
    EXPECT_TRUE(screen->previousButton->ActiveSelf());

    RunFor(0.3);
    ASSERT_EQ(ui->Peek(), "AchievementsScreen");
    ui->ProcessBackButton(ui->Peek());
    Frame();
    EXPECT_FALSE(ui->achievementsScreen->ActiveSelf());
}

TEST_F(AchievementsTest, InArabicEachRowReadsFromTheRightAndItsBarFillsFromTheRight) {
    engine::PlayerPrefs::SetInt(PlayRecords::kMostLinesAtOnce, 1);
    UseLanguage("AR");
    UIController* ui = UIController::Instance();
    ui->ShowAchievements();
    Frame(2);
    engine::Node* row = ScreenRow("ach_four_at_once");
    ASSERT_NE(row, nullptr);
    EXPECT_GT(row->Find("Icon")->transform.AnchoredPosition().x, 0) << "icon on the right";
    EXPECT_LT(row->Find("Percent")->transform.AnchoredPosition().x, 0) << "progress on the left";
    EXPECT_EQ(row->Find("Bar/Fill")->GetComponent<engine::Image>()->fillOrigin, 1);
    EXPECT_EQ(row->Find("Name")->GetComponent<engine::Text>()->text,
              *LocalizationManager::Instance()->GetTextWithTag("txtAchievement_ach_four_at_once"));
}

TEST_F(AchievementsTest, EveryAchievementHasANameAndADescriptionInEveryShippedLanguage) {
    LocalizationManager* l = LocalizationManager::Instance();
    RunFor(0.2);
    ASSERT_GE(l->allLocalizedLanaguages.size(), 13u);
    ASSERT_GE(GameAchievements::Table().size(), 12u);
    for (const auto& lang : l->allLocalizedLanaguages) {
        SCOPED_TRACE(lang->languageCode);
        UseLanguage(lang->languageCode);
        std::vector<std::string> names;
        for (const ZoltAchievement& a : achievements) {
            const auto name = l->GetTextWithTag(a.NameTag());
            const auto description = l->GetTextWithTag(a.DescriptionTag());
            ASSERT_TRUE(name && !name->empty()) << a.NameTag();
            ASSERT_TRUE(description && !description->empty()) << a.DescriptionTag();
            EXPECT_EQ(std::count(names.begin(), names.end(), *name), 0) << "two share " << *name;
            names.push_back(*name);
        }
        for (const char* tag :
             {"txtAchievements", "txtAchievementsSummary", "txtAchievementUnlocked"})
            EXPECT_TRUE(l->GetTextWithTag(tag).has_value()) << tag;
    }
}

}  // namespace
