/*
 * Resolves family names, a font file path and sample texts to faces using whatever fonts the
 * machine has, so cases whose family is absent are passed over instead of failing. Family answers
 * for one name and may find nothing, while ForText starts from a family and moves to another when
 * the name is missing or lacks the glyphs.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/sdl/FontLocator.h"
#include "support/LogCapture.h"

namespace {

using engine::sdl::FontLocator;

bool Installed(FontLocator& fonts, const char* family) {
    return fonts.Family(family, false).has_value();
}

TEST(FontLocatorTest, FindsInstalledFamiliesAndTheirBoldFaces) {
    FontLocator fonts;
    for (const char* family :
         {"Noto Sans", "DejaVu Sans", "Noto Sans Devanagari", "Noto Sans CJK JP"}) {
        SCOPED_TRACE(family);
        // The list is a wish list: a missing family is passed over, so a machine with none of them
        // still runs the lookup at the end.
        if (!Installed(fonts, family)) continue;
        const auto regular = fonts.Family(family, false);
        const auto bold = fonts.Family(family, true);
        ASSERT_TRUE(bold);
        EXPECT_EQ(regular->family, family);
        // A real bold face lives in its own file; getting the regular file back would mean the
        // weight was ignored.
        EXPECT_NE(regular->file, bold->file);
        EXPECT_FALSE(bold->syntheticBold);
    }
    EXPECT_FALSE(fonts.Family("No Such Family Anywhere", false));
}

TEST(FontLocatorTest, AFontFileWithoutABoldFaceIsEmboldened) {
    FontLocator fonts;
    const auto dejavu = fonts.Family("DejaVu Sans", false);
    if (!dejavu) GTEST_SKIP() << "DejaVu Sans is not installed";
    // The file path stands in for the family name, which pins the lookup to that one file, so
    // boldness has to be simulated.
    const auto asFile = fonts.Family(dejavu->file, true);
    ASSERT_TRUE(asFile);
    EXPECT_EQ(asFile->file, dejavu->file);
    EXPECT_TRUE(asFile->syntheticBold);
}

TEST(FontLocatorTest, FallsBackToAFamilyWithTheTextsGlyphs) {
    FontLocator plain;
    FontLocator overridden("DejaVu Sans");
    struct Case {
        const char* what;
        FontLocator& fonts;
        const char* family;
        const char* text;
        const char* expected;
    } cases[] = {
        {"Latin in the asked family", plain, "DejaVu Sans", "Hello", "DejaVu Sans"},
        {"Devanagari not in Noto Sans", plain, "Noto Sans", "हिन्दी", "Noto Sans Devanagari"},
        {"Arabic not in Noto Sans", plain, "Noto Sans", "العربية", "Noto Sans Arabic"},
        {"Japanese not in DejaVu", plain, "DejaVu Sans", "日本語", "Noto Sans CJK JP"},
        {"missing family", plain, "No Such Family Anywhere", "Hello", "Noto Sans"},
        {"override replaces the label's family", overridden, "Noto Sans", "Hello", "DejaVu Sans"},
        {"override still falls back for other scripts", overridden, "Noto Sans", "हिन्दी",
         "Noto Sans Devanagari"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Tests the expected family, not the asked one, because the missing-family case asks for a
        // name that is absent on purpose.
        if (!Installed(plain, c.expected)) continue;
        const auto face = c.fonts.ForText(c.family, false, c.text);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->family, c.expected);
    }
}

TEST(FontLocatorTest, AMissingFamilyIsReportedOnce) {
    testsupport::LogCapture logs;
    FontLocator fonts;
    fonts.ForText("No Such Family Anywhere", false, "Hello");
    fonts.ForText("No Such Family Anywhere", false, "World");
    // Neither another text nor another weight makes the same missing name a new report.
    fonts.ForText("No Such Family Anywhere", true, "World");
    EXPECT_EQ(logs.Count("[SDL] font \"No Such Family Anywhere\" is not installed"), 1);
}

}  // namespace
