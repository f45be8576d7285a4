/*
 * Checks the catalogues and generated boards that the search tests share with the benchmarks:
 * loading, template conversion, repeatability per seed and the promise that crowded boards refuse
 * every hand. Tests that need shapes load the catalogues first and stop if that fails, because the
 * later checks mean nothing without them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../bench/support/Corpus.h"
#include "QuietLog.h"
#include "supply/search/FastFittableSearch.h"
#include "supply/search/SearchCandidate.h"

namespace BlockModules::Scripts::Corpus {
namespace {

TEST(CorpusTest, LoadsBothShippedCatalogues) {
    Catalogues c;
    std::string error;
    ASSERT_TRUE(LoadCatalogues(DefaultContentDir(), c, error)) << error;
    EXPECT_EQ(c.standard.size(), 36u);
    EXPECT_EQ(c.advanced.size(), 28u);
    // Order matters as well as count: the differential test picks its small catalogue by position,
    // so a reordered catalogue would change which shapes it searches.
    EXPECT_EQ(c.standard[0], (Matrix{{1}}));                      // Single
    EXPECT_EQ(c.standard[19], (Matrix{{1, 0}, {1, 0}, {1, 1}}));  // L0
    EXPECT_EQ(c.advanced[0], (Matrix{{1, 1, 1}, {1, 1, 1}}));     // Rect2x3
}

TEST(CorpusTest, MissingContentIsReportedWithItsPath) {
    Catalogues c;
    std::string error;
    EXPECT_FALSE(LoadCatalogues("/nonexistent/content", c, error));
    // Searches for the path inside the message, so the wording around it is free to change.
    EXPECT_NE(error.find("/nonexistent/content/data/GamePlaySettings.json"), std::string::npos);
}

TEST(CorpusTest, ShapeTemplateGridIsYUpAndInactiveCellsWidenIt) {
    const auto shape = nlohmann::json::parse(R"({"children": [
        {"active": true,  "rect": {"pos": [0, 0]}},
        {"active": true,  "rect": {"pos": [0, -100]}},
        {"active": true,  "rect": {"pos": [100, -100]}},
        {"active": false, "rect": {"pos": [200, -100]}}]})");
    // Positions step by 100: x of 0, 100 and 200 gives columns 0 to 2, and y of 0 lies above y of
    // -100. The inactive cell at x 200 stays 0 yet makes the grid three columns wide.
    EXPECT_EQ(ShapeFromTemplate(shape), (Matrix{{1, 0, 0}, {1, 1, 0}}));
}

TEST(CorpusTest, BoardsAreDeterministicPerSeed) {
    Catalogues c;
    std::string error;
    ASSERT_TRUE(LoadCatalogues(DefaultContentDir(), c, error)) << error;
    for (BoardClass cls : kBoardClasses) {
        SCOPED_TRACE(std::string(ClassName(cls)));
        const Matrix a = MakeBoard(cls, {9, 3}, c.standard, 5);
        EXPECT_EQ(a, MakeBoard(cls, {9, 3}, c.standard, 5));
        EXPECT_EQ(a.Rows(), 9);
    }
    // Without this, a generator that ignored its seed would pass the equality checks above.
    EXPECT_NE(MakeBoard(BoardClass::Fill50, {9, 3}, c.standard, 5),
              MakeBoard(BoardClass::Fill50, {9, 3}, c.standard, 6));
}

TEST(CorpusTest, CrowdedBoardsLeaveNoHandOfTheCatalogue) {
    searchtest::QuietLog quiet;
    Catalogues c;
    std::string error;
    ASSERT_TRUE(LoadCatalogues(DefaultContentDir(), c, error)) << error;
    FastFittableSearch search;
    const auto candidates = BuildCandidates(c.standard, false, false);
    for (std::uint64_t seed = 0; seed < 4; ++seed) {
        const Matrix board = MakeBoard(BoardClass::Crowded, {9, 3}, c.standard, seed);
        // The 3 is the box size of the {9, 3} mode, not a number of pieces.
        EXPECT_FALSE(search.FindHand(board, candidates, 3).found) << seed;
    }
}

}  // namespace
}  // namespace BlockModules::Scripts::Corpus
