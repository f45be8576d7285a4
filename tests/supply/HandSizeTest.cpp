// The size floor and ceiling of a full deal: a hand with too few (or too many)
// cells has its smallest (or largest) slot redrawn, at most ten times.

#include <gtest/gtest.h>

#include "tests/supply/SupplyFixture.h"

namespace {

using supplytest::Limits;
using supplytest::SupplyTest;

using HandSizeTest = SupplyTest;

// Deals full hands against a floor and a ceiling on their total cells and checks the final hand
// and what is left in the queue. The first three queue entries form the first hand and the
// following ones serve as redraws, so the number left over shows how many redraws took place. The
// second test lets redraws come from the fittable hand as well, until it is used up.
TEST_F(HandSizeTest, TheSmallestOrLargestSlotIsRedrawnUntilTheHandFitsTheLimits) {
    // Cells: Single 1, Bar2 2, Bar3 3, Bar4/Square2 4, Bar5 5, Square3 9.
    struct Case {
        const char* what;
        // Both limits are inclusive: 1+4+4 is kept for 9 to 9. A floor of 0 or a ceiling of 100
        // has no effect, since three shapes of at most 9 cells reach only 27.
        int min, max;
        std::vector<std::string> first;  // the three slots as first drawn
        // Queued behind the first three. The give-up cases list twelve, so the ten that are used
        // leave two.
        std::vector<std::string> redraws;
        // In name order, as HandNames returns them, not in slot order.
        std::vector<std::string> hand;
        std::size_t left;
    } cases[] = {
        {"1+4+4 against 12: the single is redrawn until 12 is reached",
         12,
         100,
         {"Single", "Square2", "Bar4H"},
         {"Bar2H", "Bar3H", "Bar4V", "Bar5H"},
         {"Bar4H", "Bar4V", "Square2"},
         1},
        {"the floor gives up after ten redraws",
         100,
         100,
         {"Single", "Square2", "Bar4H"},
         {"Bar2H", "Bar2H", "Bar2H", "Bar2H", "Bar2H", "Bar2H", "Bar2H", "Bar2H", "Bar2H", "Bar3H",
          "Bar5H", "Bar5V"},
         {"Bar3H", "Bar4H", "Square2"},
         2},
        {"on equal counts the earlier slot is the smallest",
         10,
         100,
         {"Bar2H", "Square2", "Bar2V"},
         {"Bar4H", "Bar5H"},
         {"Bar2V", "Bar4H", "Square2"},
         1},
        {"the slot first found smallest is redrawn even once another is smaller",
         12,
         100,
         {"Single", "Bar2H", "Square2"},
         {"Bar4H", "Bar5H", "Square3", "Bar5V"},
         {"Bar2H", "Square2", "Square3"},
         1},
        {"5+4+1 against 7: the bar is redrawn until 7 is reached",
         0,
         7,
         {"Bar5H", "Square2", "Single"},
         {"Bar4H", "Bar3H", "Bar2H", "Bar5V"},
         {"Bar2H", "Single", "Square2"},
         1},
        {"on equal counts the earlier slot is the largest",
         0,
         6,
         {"Square2", "Single", "Bar4H"},
         {"Bar2H", "Single", "Bar5V"},
         {"Bar4H", "Single", "Single"},
         1},  // redraws are not checked for duplicates
        {"the ceiling gives up after ten redraws",
         0,
         3,
         {"Bar5H", "Bar5V", "Square3"},
         {"Bar4H", "Bar4H", "Bar4H", "Bar4H", "Bar4H", "Bar4H", "Bar4H", "Bar4H", "Bar4H", "Bar4V",
          "Single", "Single"},
         {"Bar4V", "Bar5H", "Bar5V"},
         2},
        {"an overshot floor is corrected on the slot first found largest",
         12,
         13,
         {"Single", "Bar2H", "Square2"},
         {"Bar4H", "Bar5H", "Square3", "Single", "Bar5V"},
         {"Bar2H", "Single", "Square3"},
         1},
        {"a hand exactly at both limits is kept",
         9,
         9,
         {"Single", "Square2", "Bar4H"},
         {"Bar5H"},
         {"Bar4H", "Single", "Square2"},
         1},
    };
    // The overshot case shows both corrections: 1+2+4 = 7 is short of 12, so slot 0 becomes 4, 5,
    // then 9 cells, giving 15. That exceeds 13, and the slot redrawn is the third, largest in the
    // first hand, not slot 0 with its 9: Single makes it 9+2+1 = 12.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Placeable 0 sends each draw to the queue, and the empty pool adds nothing to it, so the
        // count left is exact.
        UseProfile({Info("Single", 0)}, Limits{.min = {c.min}, .max = {c.max}, .placeable = {0}});
        std::vector<std::string> queue = c.first;
        queue.insert(queue.end(), c.redraws.begin(), c.redraws.end());
        SetQueue(queue);
        Deal();
        EXPECT_EQ(HandNames(), c.hand);
        EXPECT_EQ(Supply().upcomingBlockShapes.size(), c.left);
    }
}

TEST_F(HandSizeTest, RedrawingAFittableShapeGivesItsPlaceInTheFittableHandBack) {
    // All three of the fittable hand have 3 cells, so each redraw of the first
    // slot leaves the total short until the hand is used up.
    UseProfile({Info("Bar3H", 0), Info("Bar3V", 0), Info("CornerSmall0", 0)},
               Limits{.min = {18}, .max = {100}, .placeable = {1}});
    UseSearch({{0, 0}, {1, 0}, {2, 0}});
    // The first hand is 3+9+5 = 17, one short of 18. Two redraws from the fittable hand keep it at
    // 17, then Bar4H from the queue makes 18 and Single is not needed.
    SetQueue({"Square3", "Bar5H", "Bar4H", "Single"});
    Deal();
    EXPECT_TRUE(Supply().fittableBlocks.empty()) << "both others were drawn as replacements";
    EXPECT_EQ(Supply().fittableBlocksPicked, 0)
        << "the last fittable shape was replaced from the queue";
    EXPECT_EQ(HandNames(), (std::vector<std::string>{"Bar4H", "Bar5H", "Square3"}));
    EXPECT_EQ(QueueNames(), std::vector<std::string>{"Single"});
}

}  // namespace
