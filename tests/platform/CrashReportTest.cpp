// The crash report reader and its symbols: a whole report reads back with
// its keys and breadcrumbs, a report cut short keeps what it has, garbage is
// refused with a reason, and a frame inside this test program is named from
// its own debug data (while a module whose build id differs is left unnamed).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/CrashReport.h"

namespace {

using platform::CrashReport;

// Kept out of line so that the code at its address carries this name. The symbol test below takes
// that address and expects the name back.
[[gnu::noinline]] int FunctionToFind(int x) {
    return x * 3 + 1;
}

TEST(CrashReportTest, AWholeReportReadsBackWithKeysAndBreadcrumbs) {
    // The doubled backslash puts a backslash and an n into the report, which the reader turns into
    // a real newline. A build id of "-" stands for none, frame -1 belongs to no module, and frame
    // 7 points past the two modules listed.
    const std::string text =
        "tessivo-crash 1\nsignal 11 SIGSEGV\naddress 0x10\nreason a\\nb\n"
        "module 0 abcd /opt/tessivo\nmodule 1 - /lib/libc.so.6\n"
        "frame 0 0x1234\nframe 1 0xff\nframe -1 0xdead\nframe 7 0x1\n"
        "key Log Severity=\nkey level=Mode_9X9\nbreadcrumb [E] failed\\n\nbreadcrumb plain\n"
        "end\n";
    std::string error;
    const auto report = CrashReport::Parse(text, error);
    ASSERT_TRUE(report) << error;
    EXPECT_TRUE(report->complete);
    EXPECT_EQ(report->signal, 11);
    EXPECT_EQ(report->signalName, "SIGSEGV");
    EXPECT_EQ(report->address, 0x10u);
    EXPECT_EQ(report->reason, "a\nb");
    ASSERT_EQ(report->modules.size(), 2u);
    EXPECT_EQ(report->modules[0].buildId, "abcd");
    EXPECT_EQ(report->modules[1].buildId, "");
    ASSERT_EQ(report->frames.size(), 4u);
    EXPECT_EQ(report->frames[0].offset, 0x1234u);
    EXPECT_EQ(report->frames[3].module, -1) << "a module index out of range is unknown";
    // A frame without a function name is shown as the last part of its module's path plus the
    // offset, so /opt/tessivo gives "tessivo". With no module there is only the bare address.
    EXPECT_EQ(report->FrameText(report->frames[0]), "tessivo+0x1234");
    EXPECT_EQ(report->FrameText(report->frames[2]), "0xdead");
    EXPECT_EQ(report->keys, (std::vector<std::pair<std::string, std::string>>{
                                {"Log Severity", ""}, {"level", "Mode_9X9"}}));
    EXPECT_EQ(report->breadcrumbs, (std::vector<std::string>{"[E] failed\n", "plain"}));
}

TEST(CrashReportTest, AReportCutShortKeepsWhatItHasAndGarbageIsRefused) {
    std::string error;
    // There is neither an "end" line nor a final newline, yet the last, possibly half-written line
    // still counts as a frame.
    const auto cut = CrashReport::Parse("tessivo-crash 1\nsignal 6 SIGABRT\nframe 0 0x12", error);
    ASSERT_TRUE(cut);
    EXPECT_FALSE(cut->complete);
    EXPECT_EQ(cut->signal, 6);
    ASSERT_EQ(cut->frames.size(), 1u);
    EXPECT_EQ(cut->frames[0].module, -1) << "a frame of a module never named has none";
    for (const char* garbage : {"", "hello\n", "tessivo-crash 2\nend\n"}) {
        // Cleared each round, or the reason left by the previous text would satisfy the check.
        error.clear();
        EXPECT_FALSE(CrashReport::Parse(garbage, error)) << garbage;
        EXPECT_FALSE(error.empty());
    }
}

TEST(CrashReportTest, AFrameOfThisProgramIsNamedAndAnotherBuildIsNot) {
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&FunctionToFind), &info), 0);
    // Four bytes past the entry, so the lookup must find the function that contains an address and
    // not only one that starts there. Taking off the load base gives an offset within the module,
    // which stays the same wherever the program is loaded.
    const auto offset = reinterpret_cast<std::uintptr_t>(&FunctionToFind) + 4 -
                        reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    for (const bool sameBuild : {true, false}) {
        SCOPED_TRACE(sameBuild);
        CrashReport report;
        // An empty build id does not stop the naming, while "0000" differs from this program's and
        // must. On Linux /proc/self/exe leads to the running program.
        report.modules.push_back({sameBuild ? "" : "0000", "/proc/self/exe"});
        report.frames.push_back({0, offset, {}, {}, 0});
        report.Symbolise();
        if (sameBuild) {
            EXPECT_NE(report.frames[0].function.find("FunctionToFind"), std::string::npos)
                << report.frames[0].function;
            EXPECT_NE(report.frames[0].file.find("CrashReportTest.cpp"), std::string::npos);
            EXPECT_GT(report.frames[0].line, 0);
        } else {
            EXPECT_EQ(report.frames[0].function, "");
        }
    }
    EXPECT_EQ(FunctionToFind(1), 4);
}

}  // namespace
