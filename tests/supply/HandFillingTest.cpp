// Dealing a full hand: how many shapes come from the fittable hand, how they
// are turned, and how each lands in its slot.

#include <gtest/gtest.h>

#include <algorithm>

#include "supply/search/FastFittableSearch.h"
#include "tests/supply/SupplyFixture.h"

namespace {

using supplytest::Limits;
using supplytest::SupplyTest;

using HandFillingTest = SupplyTest;

// Deals whole hands and checks where each shape came from, how it is turned and how it sits in its
// slot. A test sets the profile, the search result and the queue before calling Deal, because the
// draw depends on all three, then reads the slots, the queue and what the fittable hand still
// holds. Sprites are checked only after a Frame, and the end of the slide only after RunFor.
bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Slots are filled from the fittable hand until the placeable count is reached, then from the
// queue. With placeable 1, one catalogue shape is dealt, then Bar5H and Bar5V, and Square3 stays
// queued. With placeable 5 the hand's three shapes run out first and the queue is untouched.
TEST_F(HandFillingTest, ThePlaceableCountSaysHowManyDealtShapesComeFromTheFittableHand) {
    struct Case {
        int placeable;
        bool handFound;
        int fromHand;
    } cases[] = {
        {3, true, 3},  {1, true, 1},
        {0, true, 0},  {5, true, 3},  // the fittable hand has only three
        {3, false, 0},
    };
    // The catalogue the search picks from is never pooled, so a dealt
    // catalogue shape can only have come from the fittable hand.
    const std::vector<std::string> catalogue{"Bar2H", "Bar3H", "Single"};
    // Listed in name order, because HandNames returns sorted names and the queue's share of them
    // is compared with the front of this list.
    const std::vector<std::string> queue{"Bar5H", "Bar5V", "Square3"};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "placeable " << c.placeable << ", hand found " << c.handFound);
        // Weight 0 keeps all three out of the pool while still offering them to the search.
        UseProfile({Info("Single", 0), Info("Bar2H", 0), Info("Bar3H", 0)},
                   Limits{.placeable = {c.placeable}});
        if (c.handFound)
            Supply().Search().SetSearch(
                std::make_unique<BlockModules::Scripts::FastFittableSearch>());
        else
            UseSearch({});
        SetQueue(queue);

        Deal();
        const std::vector<std::string> hand = HandNames();
        std::vector<std::string> fromHand, fromQueue;
        // The catalogue and the queue share no name, so the name alone tells the source.
        for (const auto& n : hand) (Contains(catalogue, n) ? fromHand : fromQueue).push_back(n);
        EXPECT_EQ(static_cast<int>(fromHand.size()), c.fromHand) << testing::PrintToString(hand);
        EXPECT_EQ(Supply().fittableBlocksPicked, c.fromHand);
        EXPECT_EQ(fromQueue,
                  std::vector<std::string>(queue.begin(), queue.begin() + (3 - c.fromHand)))
            << "the rest from the queue's front";
        EXPECT_EQ(QueueNames(),
                  std::vector<std::string>(queue.begin() + (3 - c.fromHand), queue.end()));

        // What was not dealt of a found hand is still held, each catalogue shape once.
        std::vector<std::string> whole = fromHand;
        for (const auto& f : Supply().fittableBlocks) whole.push_back(NameOf(f.block));
        // Sorted because entries leave the fittable hand in random order.
        EXPECT_EQ(Sorted(whole), c.handFound ? catalogue : std::vector<std::string>{});
    }
}

TEST_F(HandFillingTest, FittableShapesAreDealtTurnedAsTheSearchPlacedThem) {
    // Without this flag a fittable draw reports rotation 0, and no turn would show.
    Supply().currentModeSettings.spawnRotation = true;
    UseProfile({Info("Single", 0), Info("Bar2H", 0), Info("Bar3H", 0)}, Limits{.placeable = {3}});
    // Each pair is a catalogue index and a rotation: {1, 90} places Bar2H turned by 90, which the
    // view must show as -90.
    UseSearch({{1, 90}, {2, 270}, {0, 0}});
    Deal();
    ASSERT_EQ(HandNames(), (std::vector<std::string>{"Bar2H", "Bar3H", "Single"}));
    for (std::size_t i = 0; i < 3; ++i) {
        const BlockShape& shape = *Slot(i).blockShape;
        const std::string name = shape.GetNode()->name;
        SCOPED_TRACE(name);
        const float turn = name == "Bar2H" ? 90.0f : name == "Bar3H" ? 270.0f : 0.0f;
        // The search turns matrices clockwise; the view turns counter-clockwise for positive
        // angles.
        EXPECT_FLOAT_EQ(shape.GetTransform().LocalRotation(), -turn);
    }
}

TEST_F(HandFillingTest, AnUnpooledShapeDealtFromTheFittableHandCarriesItsCataloguesColour) {
    // Cleared first, so that Cyan can only come from the catalogue entry.
    Template("Plus")->spriteTag.clear();
    UseProfile(
        {Info("Single", 1, {}, "Pink"), Info("Bar2H", 1, {}, "Green"), Info("Plus", 0, {}, "Cyan")},
        Limits{.placeable = {3}});
    ASSERT_EQ(Copies(Supply().blockShapesPool, Template("Plus")), 0);
    // With placeable 3 all three entries are dealt, so index 2, Plus, is sure to be in one of the
    // slots.
    UseSearch({{2, 0}, {0, 0}, {1, 0}});
    Deal();
    Frame();  // the dealt shapes start and take their theme sprite
    const BlockShape* plus = nullptr;
    for (std::size_t i = 0; i < 3; ++i) {
        if (Slot(i).blockShape && Slot(i).blockShape->GetNode()->name == "Plus")
            plus = Slot(i).blockShape.Get();
    }
    ASSERT_NE(plus, nullptr) << testing::PrintToString(HandNames());
    EXPECT_EQ(plus->spriteTag, "Cyan");
    EXPECT_TRUE(plus->thisBlockSprite) << "a tagged shape is drawn with its colour";
}

TEST_F(HandFillingTest, EachDealtShapeIsAnUnsuffixedCopyUnderItsSlotSlidingInFromTheRight) {
    UseProfile({Info("Single", 0)});
    SetQueue({"Bar2H", "Square2", "L0"});
    Deal();
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        BlockShape* shape = Slot(i).blockShape.Get();
        ASSERT_NE(shape, nullptr);
        EXPECT_NE(shape, Template(shape->GetNode()->name).Get()) << "a copy, not the template";
        EXPECT_EQ(shape->GetNode()->Parent(), Slot(i).blockParent.Get());
        EXPECT_FLOAT_EQ(shape->GetTransform().LocalScale().x, Supply().shapeInactiveScale.x);
        EXPECT_FLOAT_EQ(shape->GetTransform().AnchoredPosition().x, 2500);
    }
    EXPECT_EQ(HandNames(), (std::vector<std::string>{"Bar2H", "L0", "Square2"}))
        << "names keep no \"(Clone)\"";

    // The slide starts after a delay: at 0.2 every shape is still at its start of 2500.
    RunFor(0.2);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(Slot(i).blockShape->GetTransform().AnchoredPosition().x, 2500);
    // At 0.9 in total (0.2 + 0.7) the delay and the slide are both over, and each shape rests at
    // 0.
    RunFor(0.7);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(Slot(i).blockShape->GetTransform().AnchoredPosition().x, 0);
}

TEST_F(HandFillingTest, AShapeIsNeverPutIntoAnOccupiedSlot) {
    UseProfile({Info("Single", 0)});
    SetQueue({"Bar2H", "Square2", "L0"});
    Deal();
    Frame();  // the previous hand's shapes are gone
    BlockShape* before = Slot(0).blockShape.Get();
    ASSERT_EQ(Slot(0).blockParent->ChildCount(), 1);
    BlockInfo info{Template("Bar5H"), Template("Bar5H")->blockId, 0, false};
    Supply().FillShapeInContainer(Slot(0), info);
    // A copy that was made but not stored would leave blockShape unchanged, so the child count is
    // checked as well.
    EXPECT_EQ(Slot(0).blockShape.Get(), before);
    EXPECT_EQ(Slot(0).blockParent->ChildCount(), 1);
}

}  // namespace
