// The yes/no hand check against the reference search asked about the same three pieces:
// small boards that show each way a hand can fit or fail, then hands drawn at random on
// the corpus boards of every class and size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../bench/support/Corpus.h"
#include "BoardPicture.h"
#include "QuietLog.h"
#include "supply/search/BitBoard.h"
#include "supply/search/BitPiece.h"
#include "supply/search/HandCheck.h"
#include "supply/search/ReferenceFittableSearch.h"

namespace BlockModules::Scripts {
namespace {

using searchtest::Filled;
using searchtest::kBar2;
using searchtest::kBar3;
using searchtest::kCorner;
using searchtest::kSingle;
using searchtest::Picture;

bool ReferenceFits(const Matrix& board, const std::array<SearchCandidate, 3>& hand, int boxSize) {
    ReferenceFittableSearch reference;
    return reference.FindHand(board, {hand.begin(), hand.end()}, boxSize).found;
}

std::array<SearchCandidate, 3> Hand(const Matrix& a, const Matrix& b, const Matrix& c) {
    return {SearchCandidate{0, a, 0}, SearchCandidate{1, b, 0}, SearchCandidate{2, c, 0}};
}

TEST(HandCheckTest, AnswersAsTheReferenceOnBoardsThatShowEachCase) {
    searchtest::QuietLog quiet;
    struct Case {
        const char* name;
        Matrix board;
        std::array<SearchCandidate, 3> hand;
        int boxSize;
        bool fits;
    };
    const Case cases[] = {
        {"an empty board", Filled(9, 0), Hand(kBar3, kCorner, kSingle), 3, true},
        {"a full board", Filled(6, 1), Hand(kSingle, kSingle, kSingle), 3, false},
        // Two free cells: the first single completes the top row and the first column,
        // and only that clear makes room for the third.
        {"the third piece fits only after a clear", Picture({".XXX", "XXXX", "XXXX", "XXX."}),
         Hand(kSingle, kSingle, kSingle), 4, true},
        // The bars fit only once the single has filled the board and it has been emptied.
        {"the only first placement clears for both others",
         Picture({"XXXX", "XXXX", "XXXX", "XXX."}), Hand(kBar3, kBar3, kSingle), 4, true},
        // On a checkerboard the corner has no place, and two singles cannot complete a
        // line: each has three free cells.
        {"a piece that no clear lets in",
         Picture({".X.X.X", "X.X.X.", ".X.X.X", "X.X.X.", ".X.X.X", "X.X.X."}),
         Hand(kCorner, kSingle, kSingle), 6, false},
        {"a piece larger than the board", Filled(3, 0), Hand(Filled(4, 1), kSingle, kSingle), 3,
         false},
        {"a board too large for bit boards", Filled(17, 0), Hand(kBar3, kBar3, kBar3), 3, true},
    };
    HandCheck check;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReferenceFits(c.board, c.hand, c.boxSize), c.fits);
        EXPECT_EQ(check.Fits(c.board, c.hand, c.boxSize), c.fits);
    }
}

TEST(HandCheckTest, EqualPiecesGiveTheSameAnswerAsOnePointerOrAsThree) {
    searchtest::QuietLog quiet;
    const BitPiece a(kSingle), b(kSingle), c(kSingle);
    for (const Matrix& board : {Picture({".XXX", "XXXX", "XXXX", "XXX."}),
                                Picture({"X.X.", "XXXX", "XXXX", "XXXX"}), Filled(4, 1)}) {
        BitBoard bits;
        ASSERT_TRUE(BitBoard::FromMatrix(board, bits));
        const BitGeometry g(4, 4, 4);
        const bool expected = ReferenceFits(board, Hand(kSingle, kSingle, kSingle), 4);
        EXPECT_EQ(HandCheck::Fits(g, bits, {&a, &a, &a}), expected);
        EXPECT_EQ(HandCheck::Fits(g, bits, {&a, &b, &c}), expected);
        EXPECT_EQ(HandCheck::Fits(g, bits, {&a, &b, &a}), expected);
    }
}

// Hands drawn at random on every corpus class and board size, with the catalogue each
// size deals: the reference decides each hand by trying all six orders.
TEST(HandCheckTest, AgreesWithTheReferenceOnCorpusHands) {
    searchtest::QuietLog quiet;
    Corpus::Catalogues catalogues;
    std::string error;
    ASSERT_TRUE(Corpus::LoadCatalogues(Corpus::DefaultContentDir(), catalogues, error)) << error;
    HandCheck check;
    constexpr int kBoards = 12, kHands = 6;
    int fitting = 0, failing = 0;
    for (Corpus::BoardMode mode : Corpus::kBoardModes) {
        const auto shapes =
            Corpus::Catalogue(catalogues, mode.size >= 12 ? Corpus::CatalogueKind::Mixed
                                                          : Corpus::CatalogueKind::Standard);
        for (Corpus::BoardClass cls : Corpus::kBoardClasses)
            for (int b = 0; b < kBoards; ++b) {
                const std::uint64_t seed = 31 + static_cast<std::uint64_t>(b);
                const Matrix board = Corpus::MakeBoard(cls, mode, shapes, seed);
                for (int h = 0; h < kHands; ++h) {
                    const auto hand =
                        Corpus::RandomHand(shapes, seed * 97 + static_cast<unsigned>(h));
                    const bool expected = ReferenceFits(board, hand, mode.boxSize);
                    (expected ? fitting : failing) += 1;
                    if (check.Fits(board, hand, mode.boxSize) != expected)
                        ADD_FAILURE()
                            << Corpus::ClassName(cls) << " " << Corpus::ModeName(mode) << " seed "
                            << seed << " hand " << h << ": expected " << expected;
                }
            }
    }
    // The corpus holds both answers in number, or the comparison would prove little.
    EXPECT_GT(fitting, 200);
    EXPECT_GT(failing, 200);
}

}  // namespace
}  // namespace BlockModules::Scripts
