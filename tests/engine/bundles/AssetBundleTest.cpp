// Bundles as zip archives: assets found by name or stem ignoring case, the
// same entries always giving the same bytes, and every archive that could
// reach outside the bundle or that is damaged refused whole with the entry
// named.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/Hash128.h"

namespace {

using engine::AssetBundle;
using engine::AssetBundleWriter;
using engine::BundleEntry;

// An asset answers to its full path or to its file name without folder and extension, in any
// letter case. The list of names still gives the paths as they were written, with their case kept.
TEST(AssetBundleTest, AssetsAreFoundByPathOrStemIgnoringCase) {
    const std::string bytes = AssetBundleWriter::Build(
        {{"GamePlaySettings.json", "{\"a\": 1}"}, {"lang/strings-EN.xml", "<r/>"}});
    std::string error;
    const auto bundle = AssetBundle::Open(bytes, "data", &error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->Name(), "data");
    EXPECT_EQ(bundle->AssetCount(), 2u);
    // A missing asset becomes an empty string here, which differs from the expected text and fails
    // the check.
    EXPECT_EQ(bundle->LoadText("GamePlaySettings").value_or(""), "{\"a\": 1}");
    EXPECT_EQ(bundle->LoadText("gameplaysettings.JSON").value_or(""), "{\"a\": 1}");
    EXPECT_EQ(bundle->LoadText("strings-EN").value_or(""), "<r/>");
    EXPECT_EQ(bundle->LoadText("lang/strings-en.xml").value_or(""), "<r/>");
    EXPECT_FALSE(bundle->Contains("strings-FR"));
    EXPECT_EQ(bundle->GetAllAssetNames(),
              (std::vector<std::string>{"GamePlaySettings.json", "lang/strings-EN.xml"}));
}

// Equal input must give identical archives, so nothing that varies between runs, such as the
// current time, may enter the bytes. The last build has entries of the same names and sizes, so
// only their content can make the difference.
TEST(AssetBundleTest, TheSameEntriesAlwaysGiveTheSameBytes) {
    const std::vector<BundleEntry> entries = {{"a.json", std::string(5000, 'x')}, {"b.txt", "b"}};
    const std::string first = AssetBundleWriter::Build(entries);
    EXPECT_EQ(AssetBundleWriter::Build(entries), first);
    EXPECT_LT(first.size(), 1000u) << "entries are compressed";
    EXPECT_NE(AssetBundleWriter::Build({{"a.json", std::string(5000, 'y')}, {"b.txt", "b"}}),
              first);
}

// The offending entry follows a valid one, so a refusal shows that a good first entry does not
// save the archive. The writer packs these paths as given, which leaves the check to Open.
TEST(AssetBundleTest, AnArchiveWhoseEntryLeavesTheBundleIsRefusedNamingTheEntry) {
    struct Case {
        const char* name;
        BundleEntry entry;
        const char* says;
    };
    // The row "deep-parent" enters one folder and climbs two, so it ends above the bundle even
    // though it does not start with "..". In the row "link" the path is harmless and the mode
    // alone marks the entry as a symbolic link, with its content as the destination.
    const Case cases[] = {
        {"parent", {"../GamePlaySettings.json", "x"}, "\"..\""},
        {"deep-parent", {"a/../../b.json", "x"}, "\"..\""},
        {"absolute", {"/etc/passwd", "x"}, "absolute"},
        {"backslash", {"..\\b.json", "x"}, "backslash"},
        {"drive", {"C:b.json", "x"}, "drive"},
        {"link", {"settings.json", "/etc/passwd", S_IFLNK | 0777}, "symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = AssetBundleWriter::Build({{"ok.json", "{}"}, c.entry});
        std::string error;
        EXPECT_FALSE(AssetBundle::Open(bytes, "data", &error));
        EXPECT_NE(error.find(c.entry.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(AssetBundleTest, DamagedDuplicateOrOversizedArchivesAreRefused) {
    const std::string payload(4000, 'q');
    std::string good = AssetBundleWriter::Build({{"a.json", payload}});
    std::string error;
    ASSERT_TRUE(AssetBundle::Open(good, "data", &error)) << error;

    // A byte inside the compressed data: inflating or the CRC check fails.
    std::string damaged = good;
    // A zip local header takes 30 bytes and the name "a.json" 6, so with no extra field the data
    // starts at offset 36 and byte 40 lies within it. The exclusive or with a nonzero value always
    // changes the byte.
    damaged[40] = static_cast<char>(damaged[40] ^ 0x5a);
    EXPECT_FALSE(AssetBundle::Open(damaged, "data", &error));
    EXPECT_NE(error.find("a.json"), std::string::npos) << error;

    // A zip archive keeps its directory at the end, so cutting off the second half removes what a
    // reader needs to recognise it.
    EXPECT_FALSE(AssetBundle::Open(good.substr(0, good.size() / 2), "data", &error));
    EXPECT_NE(error.find("not a zip archive"), std::string::npos) << error;
    EXPECT_FALSE(AssetBundle::Open("plain text", "data", &error));

    // Both entries have the stem "settings" once case is ignored, so a lookup by stem could not
    // tell which one is meant, even though the folders and extensions differ.
    EXPECT_FALSE(AssetBundle::Open(
        AssetBundleWriter::Build({{"x/Settings.json", "1"}, {"y/settings.txt", "2"}}), "data",
        &error));
    EXPECT_NE(error.find("share the asset name"), std::string::npos) << error;

    AssetBundle::Limits small;
    // The limit applies to unpacked content: 4000 equal letters compress to far less than 1000
    // bytes, yet the archive is refused.
    small.maxTotalBytes = 1000;
    EXPECT_FALSE(AssetBundle::Open(good, "data", &error, small));
    EXPECT_NE(error.find("larger than 1000"), std::string::npos) << error;
    // Restoring the defaults first leaves the entry count as the only tightened limit, so the size
    // limit cannot cause this refusal.
    small = {};
    small.maxEntries = 1;
    EXPECT_FALSE(AssetBundle::Open(AssetBundleWriter::Build({{"a", "1"}, {"b", "2"}}), "data",
                                   &error, small));
    EXPECT_NE(error.find("too many entries"), std::string::npos) << error;
}

TEST(Hash128Test, TextIsThirtyTwoHexDigitsBothWays) {
    const engine::Hash128 hash = engine::Hash128::Of("abc");
    // SHA-256("abc") begins ba7816bf8f01cfea414140de5dae2223.
    EXPECT_EQ(hash.ToString(), "ba7816bf8f01cfea414140de5dae2223");
    // Parsing accepts upper-case digits, while ToString writes lower-case ones.
    EXPECT_EQ(engine::Hash128::Parse("BA7816BF8F01CFEA414140DE5DAE2223"), hash);
    // In turn: empty, one digit short, one digit too many, a letter outside the hex range, and a
    // leading space, which number parsers such as strtoul would skip.
    for (const char* bad :
         {"", "ba7816bf8f01cfea414140de5dae222", "ba7816bf8f01cfea414140de5dae22233",
          "ga7816bf8f01cfea414140de5dae2223", " a7816bf8f01cfea414140de5dae2223"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(engine::Hash128::Parse(bad));
    }
}

}  // namespace
