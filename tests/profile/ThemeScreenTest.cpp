// The theme screen in the real main scene: one button per listed theme with
// the right state, selecting an unlocked theme, buying a locked one, and a
// purchase refused for too few gems.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Find.h"
#include "profile/CurrencyManager.h"
#include "profile/ProfileFixture.h"
#include "profile/ThemeManager.h"
#include "ui/SelectTheme.h"
#include "ui/ThemeButton.h"

namespace {

// Each test calls Open() first, because that launches the program in which the screen, its buttons
// and the services live.
class ThemeScreenTest : public testsupport::ProfileTest {
protected:
    /// The screen opened with `gems` in the balance (whatever the daily reward gave).
    SelectTheme& Open(int gems = 240) {
        // The balance is read only after the launch, as the daily reward has changed it by then.
        SelectTheme& screen = OpenScreen();
        CurrencyManager& balance = *CurrencyManager::Instance();
        // The two calls are one-sided and at most one moves gems. With 300 held and 299 wanted,
        // AddGems gets 0 and DeductGems gets 1; with 100 held, 199 are added and the second call,
        // which reads the balance again, deducts 0.
        balance.AddGems(std::max(0, gems - balance.GetCurrentGemsBalance()));
        balance.DeductGems(std::max(0, balance.GetCurrentGemsBalance() - gems));
        EXPECT_EQ(balance.GetCurrentGemsBalance(), gems);
        return screen;
    }
    SelectTheme& OpenScreen() {
        Launch();
        RunFor(4.0);  // a first start: the daily reward pops up and collects by itself
        SelectTheme* screen = engine::FindObjectOfType<SelectTheme>(true);
        EXPECT_NE(screen, nullptr);
        screen->Open();
        Frame();
        return *screen;
    }
    ThemeButton* Button(SelectTheme& screen, const std::string& name) {
        // The name must be one the screen lists. A miss records a failure without ending the test
        // and returns null, while the callers dereference the result at once.
        for (ThemeButton* b : screen.Buttons())
            if (b->ThemeName() == name) return b;
        ADD_FAILURE() << "no button for " << name;
        return nullptr;
    }
    // The three marks are tested independently, so a button showing two at once gives "active
    // select " and fails the comparison. The trailing space belongs to the expected strings; after
    // "unlock " comes the cost text.
    static std::string State(ThemeButton& b) {
        std::string s;
        if (b.activeState->ActiveSelf()) s += "active ";
        if (b.selectButton->ActiveSelf()) s += "select ";
        if (b.unlockButton->ActiveSelf()) s += "unlock " + b.txtUnlockCost->text;
        return s;
    }
    /// A press as the player makes one, after the input gate has opened again.
    void Press(ThemeButton& b) {
        RunFor(0.3);
        b.OnButtonPressed();
    }
};

TEST_F(ThemeScreenTest, ListsEveryThemeWithItsStateAndStoresTheFreeOnesAsUnlocked) {
    SelectTheme& screen = Open();
    std::vector<std::string> states;
    for (ThemeButton* b : screen.Buttons()) states.push_back(b->ThemeName() + ": " + State(*b));
    EXPECT_EQ(states, (std::vector<std::string>{"classic: active ", "ocean: unlock 300",
                                                "sunset: unlock 400", "clarity: select ",
                                                "contrast: select "}));
    // A free theme is stored as 1, while a locked one has no key at all rather than a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ThemeUnlockStatus_clarity"), 1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("ThemeUnlockStatus_ocean"));
}

TEST_F(ThemeScreenTest, SelectingAnUnlockedThemeMakesItCurrentAndMovesTheActiveMark) {
    SelectTheme& screen = Open();
    // This theme was listed as "select", so one press is enough and no gems are involved.
    Press(*Button(screen, "contrast"));
    EXPECT_EQ(ThemeManager::Instance()->GetCurrentThemeName(), "contrast");
    EXPECT_EQ(engine::PlayerPrefs::GetString("currentThemeName"), "contrast");
    EXPECT_EQ(State(*Button(screen, "contrast")), "active ");
    EXPECT_EQ(State(*Button(screen, "classic")), "select ");
}

TEST_F(ThemeScreenTest, TooFewGemsChangeNothing) {
    // One gem below the cost of 300, the closest balance that must still be refused.
    SelectTheme& screen = Open(299);
    ThemeButton& ocean = *Button(screen, "ocean");
    Press(ocean);
    // Longer than the 1.3 seconds after which a successful purchase changes its button, so a
    // delayed unlock would be noticed too.
    RunFor(1.5);
    EXPECT_EQ(CurrencyManager::Instance()->GetCurrentGemsBalance(), 299);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("ThemeUnlockStatus_ocean"));
    EXPECT_EQ(State(ocean), "unlock 300");
    EXPECT_EQ(ThemeManager::Instance()->GetCurrentThemeName(), "classic");
}

TEST_F(ThemeScreenTest, BuyingPaysStoresTheUnlockAndShowsSelectAfterTheAnimation) {
    SelectTheme& screen = Open(350);
    ThemeButton& ocean = *Button(screen, "ocean");
    Press(ocean);
    // 350 - 300 = 50. Payment and unlock are checked before another frame runs: both take effect
    // in the press itself, and only the look of the button waits.
    EXPECT_EQ(CurrencyManager::Instance()->GetCurrentGemsBalance(), 50);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ThemeUnlockStatus_ocean"), 1);
    // The two runs bracket the change: still locked 1.1 seconds after the press, selectable at
    // 1.3.
    RunFor(1.1);
    EXPECT_EQ(State(ocean), "unlock 300") << "the button waits for the gems to land";
    RunFor(0.2);
    EXPECT_EQ(State(ocean), "select ");
    EXPECT_EQ(ThemeManager::Instance()->GetCurrentThemeName(), "classic") << "bought, not worn";
    // The second press on the same button selects instead of buying, so the balance stays at 50.
    Press(ocean);
    EXPECT_EQ(ThemeManager::Instance()->GetCurrentThemeName(), "ocean");
    EXPECT_EQ(CurrencyManager::Instance()->GetCurrentGemsBalance(), 50);
}

}  // namespace
