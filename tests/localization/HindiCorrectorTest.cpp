// The Hindi corrector: the vowel sign I moves before its consonant, word by
// word, after the substitution table has run in order.
#include <gtest/gtest.h>

#include "localization/HindiCorrector.h"
#include "support/EngineFixture.h"

namespace {

using Localization::HindiCorrector;

TEST(HindiCorrectorTest, MovesTheVowelSignIBeforeTheCharacterItFollows) {
    struct Case {
        const char* what;
        std::string in, out;
    };
    const Case cases[] = {
        {"two-character word", "\u0915\u093F", "\u093F\u0915"},
        {"leading sign, nothing before it", "\u093F\u0915", "\u093F\u0915"},
        {"each word on its own", "\u0915\u093F \u0930\u093F", "\u093F\u0915 \u093F\u0930"},
        {"inside a word", "\u0926\u093F\u0928", "\u093F\u0926\u0928"},
        {"double spaces kept", "\u0915\u093F  \u0915", "\u093F\u0915  \u0915"},
        {"other text untouched", "Level 5", "Level 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HindiCorrector::Correct(c.in, {}), c.out);
    }
}

TEST(HindiCorrectorTest, SubstitutionsRunInTableOrderBeforeTheSwap) {
    // The second entry sees what the first wrote; the swap sees what both wrote.
    const HindiCorrector::Table table = {{"\u0915\u094D\u0937", "\uE001"}, {"\uE001a", "\uE002"}};
    EXPECT_EQ(HindiCorrector::Correct("\u0915\u094D\u0937a\u093F", table), "\u093F\uE002");
}

class ShippedHindiTableTest : public testsupport::EngineTest {};

TEST_F(ShippedHindiTableTest, TheShippedTableLoadsAndOurRendererNeedsNoCorrection) {
    EXPECT_TRUE(logs.Lines().empty());
    (void)HindiCorrector::ShippedTable();
    EXPECT_FALSE(logs.Contains("[Localization]")) << "the shipped table is well-formed";
    EXPECT_FALSE(HindiCorrector::RendererNeedsIt());
    Backend().shapesComplexScripts = false;
    EXPECT_TRUE(HindiCorrector::RendererNeedsIt());
}

}  // namespace
