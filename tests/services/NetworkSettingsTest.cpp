// The network settings record: the shipped one reads without a problem, a
// member of the wrong kind keeps its built-in value and is named, and the
// remote-configuration document refuses anything but an object.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "services/NetworkSettings.h"
#include "services/RemoteConfigDocument.h"
#include "support/EngineFixture.h"

namespace {

using StandardModules::DeviceInfo::NetworkSettings;
using StandardModules::DeviceInfo::RemoteConfigDocument;

class NetworkSettingsTest : public testsupport::EngineTest {};

TEST_F(NetworkSettingsTest, TheShippedRecordReadsWholeAndUsesTheNetwork) {
    const std::string text = engine::Resources::LoadText(NetworkSettings::kContentPath).value();
    std::string problems;
    const NetworkSettings settings = NetworkSettings::Parse(text, problems);
    EXPECT_EQ(problems, "");
    EXPECT_TRUE(settings.networkEnabled);
    EXPECT_TRUE(settings.remoteConfigUrl.starts_with("https://")) << settings.remoteConfigUrl;
    EXPECT_EQ(settings.ips.size(), 2u);
}

TEST(NetworkSettingsParseTest, AWrongMemberKeepsItsDefaultAndIsNamed) {
    std::string problems;
    const NetworkSettings settings = NetworkSettings::Parse(
        R"({"networkEnabled": false, "remoteConfigTimeoutMs": "soon", "ips": ["127.0.0.1"]})",
        problems);
    EXPECT_FALSE(settings.networkEnabled);
    // Comparing with a freshly built record, not a literal, keeps the test valid when the built-in
    // timeout is changed.
    EXPECT_EQ(settings.remoteConfigTimeoutMs, NetworkSettings{}.remoteConfigTimeoutMs);
    // The members around the bad one are still read: one wrong kind costs only its own value, not
    // the whole record.
    EXPECT_EQ(settings.ips, std::vector<std::string>{"127.0.0.1"});
    EXPECT_NE(problems.find("remoteConfigTimeoutMs"), std::string::npos) << problems;
    // The string still holds the problem from the first call. The exact match below therefore
    // requires Parse to replace its content, not append to it.
    NetworkSettings::Parse("[1]", problems);
    EXPECT_EQ(problems, "not a JSON object");
}

TEST(RemoteConfigDocumentTest, ValuesAreKeptAsTextsAndOnlyAnObjectIsADocument) {
    std::string error;
    const auto values = RemoteConfigDocument::Parse(
        R"({"n": 30, "f": 2.5, "b": true, "s": "x", "table": [{"experiment": "b"}], "gone": null})",
        error);
    ASSERT_TRUE(values) << error;
    // The null member "gone" has no entry at all, and the nested table comes back as compact JSON,
    // without the space that followed its colon in the input.
    EXPECT_EQ(*values, (RemoteConfigDocument::Values{{"n", "30"},
                                                     {"f", "2.5"},
                                                     {"b", "true"},
                                                     {"s", "x"},
                                                     {"table", R"([{"experiment":"b"}])"}}));
    // Every value is a text by now, so this round trip checks that Write produces a document from
    // which Parse gets the same texts, "30" and the nested table included.
    EXPECT_EQ(RemoteConfigDocument::Parse(RemoteConfigDocument::Write(*values), error), values);
    // A number beyond a double is refused like malformed text, not thrown past the caller.
    for (const char* bad : {"[1, 2]", "\"text\"", "{\"a\": 1,", "", "{\"n\": [0, 2.5e700]}"}) {
        SCOPED_TRACE(bad);
        // Cleared on each pass, so a message left by the previous bad document cannot satisfy the
        // check for a non-empty error.
        error.clear();
        EXPECT_FALSE(RemoteConfigDocument::Parse(bad, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
