// Refilling the last slot after a placement in modes that keep the tray filled:
// one draw, no search, no size correction.

#include <gtest/gtest.h>

#include "tests/supply/SupplyFixture.h"

namespace {

using supplytest::Limits;
using supplytest::SupplyTest;

class LastSlotRefillTest : public SupplyTest {
protected:
    LastSlotRefillTest() {
        UseProfile(
            {Info("Single", 0), Info("Bar2H", 0), Info("Bar3H", 0)},
            Limits{.thresholds = {0, 100}, .min = {0, 0}, .max = {100, 100}, .placeable = {1, 3}});
        UseSearch({{0, 0}, {1, 0}, {2, 0}});
        SetQueue({"Square2", "Bar4H", "L0", "Bar5H", "Square3"});
        Deal();  // one fittable shape and Square2 and Bar4H from the queue
        Frame();
    }
};

TEST_F(LastSlotRefillTest, AnEmptyLastSlotGetsTheQueuesFrontSlidingInFromNearby) {
    // A floor no hand could reach: the refill must not try to correct the size.
    Supply().currentBlockSettings.minBlockSizeByThreshold = {100, 100};
    Slot(2).Reset();
    Supply().FillLastShapeContainer();

    BlockShape* shape = Slot(2).blockShape.Get();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetNode()->name, "L0");
    EXPECT_NE(shape, Template("L0").Get());
    EXPECT_EQ(shape->GetNode()->Parent(), Slot(2).blockParent.Get());
    EXPECT_FLOAT_EQ(shape->GetTransform().LocalScale().x, Supply().shapeInactiveScale.x);
    EXPECT_EQ(QueueNames(), (std::vector<std::string>{"Bar5H", "Square3"})) << "one draw";

    EXPECT_FLOAT_EQ(shape->GetTransform().AnchoredPosition().x, 300);
    RunFor(0.05);
    EXPECT_FLOAT_EQ(shape->GetTransform().AnchoredPosition().x, 300);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(shape->GetTransform().AnchoredPosition().x, 0);
}

TEST_F(LastSlotRefillTest, AnOccupiedLastSlotIsLeftAloneWhateverTheOtherSlotsHold) {
    BlockShape* last = Slot(2).blockShape.Get();
    Slot(0).Reset();
    Supply().FillLastShapeContainer();
    EXPECT_EQ(Slot(2).blockShape.Get(), last);
    EXPECT_TRUE(Slot(0).IsEmpty()) << "only the last slot is refilled";
    EXPECT_EQ(QueueNames(), (std::vector<std::string>{"L0", "Bar5H", "Square3"}));
}

TEST_F(LastSlotRefillTest, TheRefillFollowsTheScoreOfTheLastFullDealAndKeepsItsFittableHand) {
    ASSERT_EQ(Supply().fittableBlocks.size(), 2u);
    // Past the next threshold, three shapes would be taken from the fittable hand.
    Ui().Session().score = 500;
    Slot(2).Reset();
    Supply().FillLastShapeContainer();
    EXPECT_EQ(NameOf(Slot(2).blockShape), "L0") << "still dealt as at the last full deal's score";
    EXPECT_EQ(Supply().fittableBlocks.size(), 2u) << "no new search";
    EXPECT_EQ(Supply().fittableBlocksPicked, 1);
}

}  // namespace
