// Language files: what is read, what is ignored, and the three faults that
// fail a whole file with its name and the line of the fault.
#include <gtest/gtest.h>

#include "localization/LanguageFile.h"

namespace {

using Localization::LanguageFile;

// Hands small XML texts straight to LanguageFile::Parse and compares the returned tag map or error
// text, so no file on disk is involved. The second argument is the label that returns as the
// prefix of an error. One test fixes what is read from a good file, the other what a fault reports
// and that it leaves no tags behind.
TEST(LanguageFileTest, ReadsStringEntriesAndIgnoresEverythingElse) {
    const auto result = LanguageFile::Parse(
        "<?xml version=\"1.0\"?>\n<anything version=\"2\">\n"
        "  <string name=\"txtYes\" text=\"Oui\" note=\"extra attributes are ignored\"/>\n"
        "  <comment>other elements are ignored</comment>\n"
        "  <string name=\"TXTYES\" text=\"tags are case-sensitive\"/>\n"
        "  <string name=\"txtDay\" text=\"Jour {0} &amp; {1}\"/>\n"
        "  <group><string name=\"txtNested\" text=\"only direct children count\"/></group>\n"
        "</anything>\n",
        "strings-FR");
    ASSERT_TRUE(result.Ok()) << result.error;
    // The whole map is compared, so a tag read from the comment or the nested group would fail
    // here too. The entity &amp; arrives decoded, while {0} and {1} stay as written.
    EXPECT_EQ(result.tags, (Localization::TagMap{{"txtYes", "Oui"},
                                                 {"TXTYES", "tags are case-sensitive"},
                                                 {"txtDay", "Jour {0} & {1}"}}));
}

TEST(LanguageFileTest, AFaultFailsTheWholeFileNamingFileAndLine) {
    struct Case {
        const char* what;
        const char* xml;
        const char* error;
    };
    const Case cases[] = {
        {"not well-formed",
         "<strings>\n<string name=\"a\" text=\"A\"/>\n<string name=\"b\"\n</strings>",
         "strings-XX:4: "},
        {"repeated tag",
         "<strings>\n<string name=\"a\" text=\"A\"/>\n<string name=\"b\" text=\"B\"/>\n"
         "<string name=\"a\" text=\"again\"/>\n</strings>",
         "strings-XX:4: tag \"a\" is given twice"},
        {"no text", "<strings>\n\n<string name=\"a\"/>\n</strings>",
         "strings-XX:3: <string> without a \"text\" attribute"},
        {"no name", "<strings><string text=\"A\"/></strings>",
         "strings-XX:1: <string> without a \"name\" attribute"},
        {"empty file", "", "strings-XX:1: "},
        {"entries under another root",
         "<?xml version=\"1.0\"?>\n<resources>\n<strings>\n<string name=\"a\" text=\"A\"/>\n"
         "</strings>\n</resources>",
         "strings-XX:2: the root element <resources> holds no <string> entries"},
        {"no entries at all", "<strings/>",
         "strings-XX:1: the root element <strings> holds no <string> entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = LanguageFile::Parse(c.xml, "strings-XX");
        EXPECT_FALSE(result.Ok());
        // rfind with position 0 can match only at the start, so each expected text is a prefix.
        // Cases ending after the line number leave the rest of the message open.
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << result.error;
        EXPECT_TRUE(result.tags.empty()) << "nothing of a failed file is used";
    }
}

}  // namespace
