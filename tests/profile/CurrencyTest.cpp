// The gem balance: a new player's amount, additions that save and announce
// even when they add nothing, deductions refused below zero, and the display's
// count-up on the stepped clock.
#include <gtest/gtest.h>

#include <limits>

#include "engine/assets/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Node.h"
#include "profile/AudioController.h"
#include "profile/CurrencyDisplay.h"
#include "profile/CurrencyManager.h"
#include "support/EngineFixture.h"

namespace {

// The fixture records announced balances in a vector and counts sounds in the audio backend's list
// of played clips, so a test can check a change by its stored value, its announcement and its
// sound. Balances are set up by writing the preference key directly, before the manager is asked.
// The display tests build on this fixture, adding a label and running frames to collect the texts
// it shows.
class CurrencyTest : public testsupport::EngineTest {
protected:
    CurrencyTest() {
        updated = CurrencyManager::OnCurrencyUpdated.Subscribe(
            [this](int balance) { announced.push_back(balance); });
        engine::Node* node = engine::Node::Create("AudioController");
        audio = node->AddComponent<AudioController>();
        audio->addGemsSound = engine::Resources::LoadAudioClip("sounds/gem.wav");
        audio->addGemsSoundChord = engine::Resources::LoadAudioClip("sounds/add_score.wav");
    }
    CurrencyManager& Gems() { return *CurrencyManager::Instance(); }
    int Plays(const std::string& clip) {
        int n = 0;
        // The list keeps growing during a test, so a test with several additions compares the
        // count before and after.
        for (const auto& p : Backend().audio.played) n += p.clip == clip ? 1 : 0;
        return n;
    }

    AudioController* audio = nullptr;
    std::vector<int> announced;
    // Declared after the vector its callback writes to: members are destroyed in reverse order, so
    // the subscription goes first.
    engine::Event<int>::Subscription updated;
};

TEST_F(CurrencyTest, ANewPlayerHasTheConfiguredGemsWhichAreStoredOnlyByTheFirstChange) {
    EXPECT_EQ(Gems().GetCurrentGemsBalance(), 240);
    // Reading the default must not write it; the key appears with the first addition, as 240 + 10
    // = 250.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("currentBalance"));
    Gems().AddGems(10);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentBalance"), 250);
}

TEST_F(CurrencyTest, AStoredBalanceIsReadBack) {
    engine::PlayerPrefs::SetInt("currentBalance", 7);
    EXPECT_EQ(Gems().GetCurrentGemsBalance(), 7);
}

TEST_F(CurrencyTest, AddingNothingOrLessLeavesTheBalanceButStillSavesAnnouncesAndSounds) {
    for (int amount : {0, -5, 12}) {
        SCOPED_TRACE(amount);
        // Without the key the balance falls back to the configured 240, so the three rounds expect
        // 240, 240 and 252 independently of each other.
        engine::PlayerPrefs::DeleteKey("currentBalance");
        const int before = Gems().GetCurrentGemsBalance();
        announced.clear();
        const int sounds = Plays("sounds/gem.wav");
        Gems().AddGems(amount);
        const int expected = before + std::max(amount, 0);
        EXPECT_EQ(Gems().GetCurrentGemsBalance(), expected);
        // The default of -1 tells a missing key from a stored balance, so this fails if adding
        // nothing skipped the save.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("currentBalance", -1), expected);
        EXPECT_EQ(announced, std::vector<int>{expected});
        EXPECT_EQ(Plays("sounds/gem.wav"), sounds + 1);
    }
}

TEST_F(CurrencyTest, ABalanceAtTheLargestIntStopsThere) {
    engine::PlayerPrefs::SetInt("currentBalance", std::numeric_limits<int>::max() - 5);
    // The plain sum would pass the largest int by 95 and overflow, so the addition has to be
    // capped.
    Gems().AddGems(100);
    EXPECT_EQ(Gems().GetCurrentGemsBalance(), std::numeric_limits<int>::max());
}

TEST_F(CurrencyTest, ADeductionSucceedsDownToZeroAndIsRefusedBelowIt) {
    engine::PlayerPrefs::SetInt("currentBalance", 35);
    EXPECT_FALSE(Gems().DeductGems(36));
    EXPECT_EQ(Gems().GetCurrentGemsBalance(), 35);
    EXPECT_TRUE(announced.empty()) << "a refused deduction announces nothing";
    EXPECT_TRUE(Gems().DeductGems(35));
    EXPECT_EQ(Gems().GetCurrentGemsBalance(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentBalance", -1), 0);
    EXPECT_EQ(announced, std::vector<int>{0});
    EXPECT_FALSE(Gems().DeductGems(1));
    EXPECT_EQ(Plays("sounds/gem.wav"), 0) << "spending plays no gem sound";
}

class CurrencyDisplayTest : public CurrencyTest {
protected:
    CurrencyDisplayTest() {
        engine::PlayerPrefs::SetInt("currentBalance", 100);
        engine::Node* node = engine::Node::Create("Balance");
        // The node stays inactive until the label is assigned, so the display does not become
        // active with a null label.
        node->SetActive(false);
        label = node->AddComponent<engine::Text>();
        display = node->AddComponent<CurrencyDisplay>();
        display->txtGemsBalance = label;
        node->SetActive(true);
        Frame();
    }
    /// The label at every frame for `seconds`, each change once.
    std::vector<std::string> Watch(double seconds) {
        // The first entry is the text before any frame runs, so the first change is at index 1.
        std::vector<std::string> shown{label->text};
        const double end = engine::Time::unscaledTime + seconds;
        while (engine::Time::unscaledTime < end) {
            Frame();
            if (label->text != shown.back()) shown.push_back(label->text);
        }
        return shown;
    }

    engine::Text* label = nullptr;
    CurrencyDisplay* display = nullptr;
};

TEST_F(CurrencyDisplayTest, From100To135TheDisplayStepsByThreeNineTimesThenShowsTheBalance) {
    EXPECT_EQ(label->text, "100");
    Gems().AddGems(35);
    EXPECT_EQ(Watch(0.73), std::vector<std::string>{"100"}) << "the count waits 0.75 s";
    const auto shown = Watch(1.0);
    // The step is a tenth of the difference in whole numbers: 35 / 10 = 3. Nine steps lead from
    // 100 to 127, and the last change jumps the remaining 8 to land exactly on 135.
    EXPECT_EQ(shown, (std::vector<std::string>{"100", "103", "106", "109", "112", "115", "118",
                                               "121", "124", "127", "135"}));
    EXPECT_EQ(display->lastBalance, 135);
    int chords = 0;
    for (const auto& p : Backend().audio.played)
        if (p.clip == "sounds/add_score.wav") {
            ++chords;
            EXPECT_FLOAT_EQ(p.volume, 0.15f);
            EXPECT_EQ(p.channel, engine::AudioChannel::Quiet);
        }
    // The nine small steps sound a chord; the final jump to the balance does not.
    EXPECT_EQ(chords, 9);
}

TEST_F(CurrencyDisplayTest, ASpendCountsDownAndLargeBalancesShowThousandsSeparators) {
    Gems().AddGems(2400);
    EXPECT_EQ(Watch(2.0).back(), "2,500");
    ASSERT_TRUE(Gems().DeductGems(400));
    const auto shown = Watch(2.0);
    // The step is 400 / 10 = 40 downwards, so the first change after 2,500 is 2,460.
    EXPECT_EQ(shown.at(1), "2,460");
    EXPECT_EQ(shown.back(), "2,100");
}

TEST_F(CurrencyDisplayTest, AChangeDuringACountStartsFromTheValueOnScreen) {
    Gems().AddGems(100);  // 100 -> 200 in steps of 10
    // The 0.75 s wait is over and the count has run for about 0.1 s, so the value is between the
    // two balances.
    Watch(0.85);
    const int onScreen = display->ShownValue();
    EXPECT_GT(onScreen, 100);
    EXPECT_LT(onScreen, 200);
    EXPECT_EQ(label->text, std::to_string(onScreen));
    Gems().AddGems(70);
    const auto shown = Watch(2.0);
    // The new step is worked out from the value on screen, not from 200. If 120 were showing, it
    // would be (270 - 120) / 10 = 15 and the next text 135.
    EXPECT_EQ(shown.at(1), std::to_string(onScreen + (270 - onScreen) / 10));
    EXPECT_EQ(shown.back(), "270");
    EXPECT_EQ(display->lastBalance, 270);
}

}  // namespace
