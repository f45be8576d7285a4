// The support summary keeps its pairs in order, ignores empty parts and
// encodes "key:value|" for each pair in Base64.
#include <gtest/gtest.h>

#include "analytics/SessionInfo.h"

namespace {

using StandardModule::SessionInfo;

TEST(SessionInfoTest, PairsKeepTheirOrderAndAnEmptyValueLeavesTheEarlierOne) {
    SessionInfo::Clear();
    SessionInfo::Set("a", "1");
    SessionInfo::Set("b", "2");
    SessionInfo::Set("a", "");
    SessionInfo::Set("", "3");
    EXPECT_EQ(SessionInfo::GetEncoded(), "YToxfGI6Mnw=");  // a:1|b:2|
    SessionInfo::Set("a", "9");
    EXPECT_EQ(SessionInfo::datum,
              (std::vector<std::pair<std::string, std::string>>{{"a", "9"}, {"b", "2"}}));
    SessionInfo::Clear();
    EXPECT_EQ(SessionInfo::GetEncoded(), "");
}

}  // namespace
