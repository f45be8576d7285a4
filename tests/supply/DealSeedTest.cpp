// Deals are reproducible from the program's seed: queue shuffles, the hand
// search, fittable picks and rotations all draw from engine::Random.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "tests/supply/SupplyFixture.h"

namespace {

using supplytest::SupplyTest;

class DealSeedTest : public SupplyTest {
protected:
    /// A new game's queue and four hands on the shipped profile, as text.
    std::vector<std::string> DealsFrom(std::uint64_t seed) {
        engine::Random::InitState(seed);
        Supply().ResetUpcomingShapes();
        std::vector<std::string> deals;
        for (int d = 0; d < 4; ++d) {
            Deal();
            for (std::size_t i = 0; i < 3; ++i) {
                const BlockShape& s = *Slot(i).blockShape;
                deals.push_back(s.GetNode()->name + "@" +
                                std::to_string(s.GetTransform().LocalRotation()));
            }
            deals.push_back("picked " + std::to_string(Supply().fittableBlocksPicked));
        }
        return deals;
    }
};

TEST_F(DealSeedTest, TheSameSeedDealsTheSameHandsAndAnotherSeedOthers) {
    Supply().currentModeSettings.spawnRotation = true;
    Fill(
        {{0, 0}, {0, 1}, {1, 0}, {4, 4}, {4, 5}, {8, 8}});  // a board the search has to work around
    const std::vector<std::string> first = DealsFrom(7);
    EXPECT_EQ(DealsFrom(7), first);
    EXPECT_NE(DealsFrom(8), first);
}

}  // namespace
