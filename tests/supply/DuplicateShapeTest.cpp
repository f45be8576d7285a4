// The duplicate rule of a full deal: without spawnDuplicates, a draw equal to
// one already in the hand (template, rotation and origin) is drawn once more.

#include <gtest/gtest.h>

#include "tests/supply/SupplyFixture.h"

namespace {

using supplytest::Limits;
using supplytest::SupplyTest;

class DuplicateShapeTest : public SupplyTest {
protected:
    // With no placeable shape asked for, all three slots are filled from the queue, so the
    // duplicate rule can be traced draw by draw.
    DuplicateShapeTest() {
        UseProfile({Info("Single", 0), Info("Bar2H", 0), Info("Bar3H", 0)},
                   Limits{.placeable = {0}});
    }
};

TEST_F(DuplicateShapeTest, ADuplicateQueueDrawIsReplacedByOneFreshDraw) {
    // In the first case the second Single equals the first and is replaced by Bar2H, then Bar3H
    // fills the last slot, which uses up all four entries. In the last case the hand Single,
    // Bar2H, Square2 has 1 + 2 + 4 = 7 cells, below 8, so Bar3H takes the place of Single: 2 + 3 +
    // 4 = 9, and Bar5H stays queued.
    struct Case {
        bool duplicatesAllowed;
        int min;  // of the hand's cells
        std::vector<std::string> queue;
        std::vector<std::string> hand;
        std::vector<std::string> left;
    } cases[] = {
        {false, 0, {"Single", "Single", "Bar2H", "Bar3H"}, {"Bar2H", "Bar3H", "Single"}, {}},
        {false,
         0,
         {"Single", "Bar2H", "Single", "Bar3H"},
         {"Bar2H", "Bar3H", "Single"},
         {}},  // any earlier slot
        {false,
         0,
         {"Single", "Single", "Single", "Bar2H"},
         {"Bar2H", "Single", "Single"},
         {}},  // the redraw is kept
        {true, 0, {"Single", "Single", "Bar2H", "Bar3H"}, {"Bar2H", "Single", "Single"}, {"Bar3H"}},
        // Only the redrawn shape counts towards the hand's size: 1 + 2 + 4 is short of 8.
        {false,
         8,
         {"Single", "Single", "Bar2H", "Square2", "Bar3H", "Bar5H"},
         {"Bar2H", "Bar3H", "Square2"},
         {"Bar5H"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "duplicates " << c.duplicatesAllowed << ", queue "
                                        << testing::PrintToString(c.queue));
        Supply().currentModeSettings.spawnDuplicates = c.duplicatesAllowed;
        // A single entry gives one minimum; 0 switches the size rule out of the way.
        Supply().currentBlockSettings.minBlockSizeByThreshold = {c.min};
        SetQueue(c.queue);
        Deal();
        // HandNames is compared in sorted order, so a hand listed above does not show which slot
        // holds which shape.
        EXPECT_EQ(HandNames(), c.hand);
        EXPECT_EQ(QueueNames(), c.left);
    }
}

TEST_F(DuplicateShapeTest, TheSameTemplateAtAnotherRotationIsNoDuplicate) {
    Supply().currentModeSettings.spawnRotation = true;
    // Three placeable shapes fill the hand from the search result alone.
    UseProfile({Info("Bar2H", 0), Info("Single", 0)}, Limits{.placeable = {3}});
    // Pairs of candidate index and rotation: the same Bar2H at three angles.
    UseSearch({{0, 0}, {0, 90}, {0, 180}});
    SetQueue({"Square3", "Bar5H"});
    Deal();
    EXPECT_EQ(HandNames(), (std::vector<std::string>{"Bar2H", "Bar2H", "Bar2H"}));
    std::vector<float> turns;
    for (std::size_t i = 0; i < 3; ++i)
        turns.push_back(-Slot(i).blockShape->GetTransform().LocalRotation());
    // The order of the slots is not fixed, so the angles are sorted before comparing.
    std::sort(turns.begin(), turns.end());
    EXPECT_EQ(turns, (std::vector<float>{0, 90, 180}));
    EXPECT_EQ(QueueNames(), (std::vector<std::string>{"Square3", "Bar5H"})) << "nothing redrawn";
}

TEST_F(DuplicateShapeTest, AQueueDrawOfAShapeAlsoDealtFromTheFittableHandIsNoDuplicate) {
    // One slot comes from the search result and the other two from the queue.
    UseProfile({Info("Single", 0), Info("Bar2H", 0), Info("Bar3H", 0)}, Limits{.placeable = {1}});
    UseSearch({{0, 0}, {1, 0}, {2, 0}});
    // The fittable pick is random; deal until it has matched a queue draw.
    bool matchedAQueueDraw = false;
    // Bar3H as the fittable pick matches nothing in the queue and proves nothing, so the loop goes
    // on until Single or Bar2H is picked.
    for (int round = 0; round < 12 && !matchedAQueueDraw; ++round) {
        SCOPED_TRACE(round);
        // The two Square3 entries would be used up by a redraw, so finding both afterwards shows
        // that none took place.
        SetQueue({"Single", "Bar2H", "Square3", "Square3"});
        Deal();
        // Three fittable blocks minus the one dealt; the name missing from these two is the shape
        // that went to the tray.
        ASSERT_EQ(Supply().fittableBlocks.size(), 2u);
        std::vector<std::string> held{NameOf(Supply().fittableBlocks[0].block),
                                      NameOf(Supply().fittableBlocks[1].block)};
        std::string fittable;
        for (const char* n : {"Single", "Bar2H", "Bar3H"}) {
            if (std::find(held.begin(), held.end(), n) == held.end()) fittable = n;
        }
        matchedAQueueDraw = fittable != "Bar3H";
        EXPECT_EQ(HandNames(), Sorted({fittable, "Single", "Bar2H"}));
        EXPECT_EQ(QueueNames(), (std::vector<std::string>{"Square3", "Square3"}))
            << "nothing redrawn";
    }
    // Fails the test if twelve rounds never produced the case it is about.
    EXPECT_TRUE(matchedAQueueDraw);
}

}  // namespace
