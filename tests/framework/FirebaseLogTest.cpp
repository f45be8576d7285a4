// The caught-failure channel: each level reaches the crash reporter with its
// "Log Severity" key set while the report is made and empty afterwards, the
// message followed by the caller's stack; custom keys and history lines go
// to the crash reports.
#include <gtest/gtest.h>

#include "framework/FirebaseLog.h"
#include "platform/CrashHandler.h"

namespace {

using standardmodules::ZoltFirebase::FirebaseLog;

TEST(FirebaseLogTest, EachLevelSetsLogSeverityOnlyWhileItsReportIsMade) {
    std::vector<std::pair<std::string, std::string>> seen;
    FirebaseLog::SetReporter([&](FirebaseLog::Severity, const std::string& message) {
        seen.emplace_back(platform::CrashHandler::Key("Log Severity"), message);
    });
    FirebaseLog::Error("[CAUGHT] one");
    FirebaseLog::Warn("two");
    FirebaseLog::Debug("three");
    FirebaseLog::SetReporter(nullptr);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, "Error");
    EXPECT_EQ(seen[1].first, "Warn");
    EXPECT_EQ(seen[2].first, "Debug");
    EXPECT_TRUE(seen[0].second.starts_with("[CAUGHT] one @ ")) << seen[0].second;
    EXPECT_EQ(platform::CrashHandler::Key("Log Severity"), "");
}

TEST(FirebaseLogTest, AFailingReporterIsLoggedAndTheKeyStillClears) {
    FirebaseLog::SetReporter(
        [](FirebaseLog::Severity, const std::string&) { throw std::runtime_error("down"); });
    EXPECT_NO_THROW(FirebaseLog::Error("x"));
    FirebaseLog::SetReporter(nullptr);
    EXPECT_EQ(platform::CrashHandler::Key("Log Severity"), "");
}

TEST(FirebaseLogTest, KeysAreSetAndRemoved) {
    FirebaseLog::SetKey("mode", "Mode_8X8");
    EXPECT_EQ(platform::CrashHandler::Key("mode"), "Mode_8X8");
    FirebaseLog::SetKey("mode", "");
    EXPECT_EQ(platform::CrashHandler::Key("mode"), "");
}

}  // namespace
