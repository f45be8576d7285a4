// The time sources against real servers on loopback addresses.

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <chrono>

#include "platform/DeviceClock.h"
#include "services/LoopbackServers.h"
#include "services/ZoltTime.h"
#include "support/LogCapture.h"

using StandardModule::Utils::ZoltTime;
using namespace std::chrono;
using servicestest::FakeNtpResponder;

namespace {

using Bytes = std::vector<std::uint8_t>;

/// A server reply to `request` at 2023-08-15 12:34:56 UTC, spoiled by `spoil`.
FakeNtpResponder::Reply Answering(std::function<void(Bytes&)> spoil = {}) {
    // The spoiling function is captured by value, because the responder calls this lambda long
    // after Answering has returned.
    return [spoil](const Bytes& request) {
        Bytes reply(48, 0);
        // The first NTP byte packs two bits of leap indicator, three of version and three of mode.
        // 4 << 3 | 4 is 36: no leap warning, version 4, mode 4 for a server.
        reply[0] = 4 << 3 | 4;
        reply[1] = 3;
        // The client's transmit timestamp in bytes 40 to 47 goes back as the originate timestamp
        // in bytes 24 to 31. That is how a client recognises the answer to its own request.
        std::copy(request.begin() + 40, request.begin() + 48, reply.begin() + 24);
        // NTP counts seconds from 1900, which is 2,208,988,800 more than Unix time: 1,692,102,896
        // + 2,208,988,800 = 3,901,091,696.
        const std::uint32_t seconds = 3'901'091'696U;  // 2023-08-15 12:34:56
        // The seconds go out highest byte first, with shifts of 24, 16, 8 and 0. The fraction in
        // bytes 44 to 47 stays zero, so the result can be compared with a whole second.
        for (int i = 0; i < 4; ++i)
            reply[40 + static_cast<std::size_t>(i)] = seconds >> (24 - 8 * i);
        // Runs last, on a finished valid reply, so each spoiled case differs from a good answer
        // only in what its function changes.
        if (spoil) spoil(reply);
        return reply;
    };
}

const auto Aug15 =
    platform::DateTimeAt(year{2023} / August / 15) + hours{12} + minutes{34} + seconds{56};

}  // namespace

TEST(ZoltTimeServers, NtpBadRepliesAreRefusedWithTheirReasonAndTheNextHostAnswers) {
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
        const char* reason;
    };
    // Each row breaks one field and expects the reason for exactly that field. Leap 3, for
    // example, sets the top two bits and turns the first byte from 36 into 228.
    const Case cases[] = {
        {"mode 3", [](Bytes& r) { r[0] = 4 << 3 | 3; }, "mode 3 is not a server reply"},
        {"stratum 0", [](Bytes& r) { r[1] = 0; }, "stratum 0"},
        {"leap 3", [](Bytes& r) { r[0] |= 3 << 6; }, "leap indicator 3"},
        {"zero transmit", [](Bytes& r) { std::fill(r.begin() + 40, r.end(), 0); },
         "transmit timestamp is zero"},
        {"wrong originate", [](Bytes& r) { r[24] ^= 0x80; }, "originate timestamp does not match"},
        {"short", [](Bytes& r) { r.resize(20); }, "reply of 20 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture logs;
        FakeNtpResponder bad({"127.0.0.2"}, Answering(c.spoil));
        // The settings hold one NTP port for all hosts, so the second responder has to take the
        // port of the first on another loopback address.
        FakeNtpResponder good({"127.0.0.3"}, Answering(), bad.Port());
        ASSERT_NE(good.Port(), 0);
        auto settings = servicestest::LoopbackTimeouts();
        settings.ntpPort = bad.Port();
        EXPECT_EQ(ZoltTime::GetTimeFromNtpServer({"127.0.0.2", "127.0.0.3"}, settings), Aug15);
        EXPECT_TRUE(logs.Contains(std::string("Pulling time from NTP server 127.0.0.2 failed: ") +
                                  c.reason))
            << c.name;
        // One request each: a refused reply is not asked for again from the same host, and the
        // next host is asked once.
        EXPECT_EQ(bad.Handled(), 1);
        EXPECT_EQ(good.Handled(), 1);
    }
}

TEST(ZoltTimeServers, NtpWithNoAnsweringHostListsThemAll) {
    testsupport::LogCapture logs;
    auto settings = servicestest::LoopbackTimeouts();
    settings.ntpPort = servicestest::FreePort(SOCK_DGRAM);
    try {
        // The two hosts fail in different ways. Nothing answers on the first, and the name of the
        // second cannot be resolved, because the .invalid domain is reserved for names that never
        // exist.
        ZoltTime::GetTimeFromNtpServer({"127.0.0.1", "no-such-host.invalid"}, settings);
        ADD_FAILURE() << "a time without any server";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "Could not get time from any of the following NTP servers: "
                     "127.0.0.1,no-such-host.invalid");
    }
    EXPECT_TRUE(logs.Contains("Pulling time from NTP server 127.0.0.1 failed: "));
    EXPECT_TRUE(logs.Contains("Failed to get host entry for no-such-host.invalid: "));
    // An empty list is a mistake of the caller, so it gets another exception type than hosts that
    // fail. A handler for std::runtime_error does not catch it.
    EXPECT_THROW(ZoltTime::GetTimeFromNtpServer({}, settings), std::invalid_argument);
}

TEST(ZoltTimeServers, NtpFromChrony) {
    servicestest::ChronyServer chrony;
    // A machine without a usable chronyd skips the test, but one where it is available and fails
    // to start does not pass.
    if (!chrony.Unavailable().empty()) GTEST_SKIP() << chrony.Unavailable();
    ASSERT_EQ(chrony.Failure(), "");
    auto settings = servicestest::LoopbackTimeouts();
    settings.ntpPort = chrony.Port();
    const auto time = ZoltTime::GetTimeFromNtpServer({"127.0.0.1"}, settings);
    // chronyd serves this machine's own clock.
    const auto apart = abs(time - platform::SystemDeviceClock().UtcNow());
    EXPECT_LT(apart, seconds{5});
}

TEST(ZoltTimeServers, DaytimeTriesChosenHostsUntilOneIsHealthy) {
    testsupport::LogCapture logs;
    // The two texts differ only in the second digit after the 50, the server's health: 0 is
    // healthy, 1 is not. The date and time are the same, so a match with Aug15 alone would not
    // show which server was believed.
    servicestest::DaytimeServer sick({"127.0.0.2"},
                                     "\n60171 23-08-15 12:34:56 50 0 1 0.0 UTC(NIST) *\n");
    servicestest::DaytimeServer healthy(
        {"127.0.0.3"}, "\n60171 23-08-15 12:34:56 50 0 0 0.0 UTC(NIST) *\n", sick.Port());
    ASSERT_NE(healthy.Port(), 0);
    auto settings = servicestest::LoopbackTimeouts();
    settings.daytimePort = sick.Port();
    const std::vector<std::string> hosts = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};
    // The seed decides the order in which the hosts are tried. The third host has no server at
    // all, so the right time has to come out whichever of the three goes first.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(ZoltTime::GetTimeFromNistServer(hosts, seed, settings), Aug15);
    }
    // Each of the six runs ends at the healthy host after asking it once.
    EXPECT_EQ(healthy.Handled(), 6);
    // This line and the next need both bad hosts to have been tried before the healthy one in at
    // least one of the six runs. A change in how the seed picks hosts can break them although the
    // times are still right.
    EXPECT_TRUE(logs.Contains("Pulling time from 127.0.0.2 failed: serverResponse is not healthy"));
    EXPECT_TRUE(logs.Contains("Server not successful: 127.0.0.4"));
}

TEST(ZoltTimeServers, DaytimeNeedsThreeHostsToChooseFrom) {
    auto settings = servicestest::LoopbackTimeouts();
    // Two hosts are too few only while daytimeHostsToTry keeps its default. The tests below set it
    // to 1 and pass a single host.
    EXPECT_THROW(ZoltTime::GetTimeFromNistServer({"127.0.0.1", "127.0.0.2"}, 1, settings),
                 std::invalid_argument);
}

TEST(ZoltTimeServers, HttpDateHeaderIsTheTime) {
    servicestest::HttpTestServer server({"127.0.0.1"},
                                        {200, {"Date: Tue, 15 Aug 2023 12:34:56 GMT"}});
    auto settings = servicestest::LoopbackTimeouts();
    EXPECT_EQ(ZoltTime::GetTimeFromHttp(server.Url("/time"), settings), Aug15);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // rfind with position 0 looks only at the start of the text, so this checks a prefix without
    // searching the whole request.
    EXPECT_EQ(requests[0].rfind("GET /time HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(requests[0].find("Content-Type: text/html; charset=UTF-8\r\n"), std::string::npos);
    EXPECT_NE(requests[0].find("User-Agent: " + settings.userAgent + "\r\n"), std::string::npos);
}

TEST(ZoltTimeServers, HttpWithoutAUsableDateFails) {
    auto settings = servicestest::LoopbackTimeouts();
    servicestest::HttpTestServer noDate({"127.0.0.1"}, {200, {}});
    // A successful status is not enough: without a Date header there is no time to return, and the
    // call must throw instead of falling back to some other clock.
    EXPECT_THROW(ZoltTime::GetTimeFromHttp(noDate.Url(), settings), std::runtime_error);
    servicestest::HttpTestServer badDate({"127.0.0.1"}, {200, {"Date: soon"}});
    EXPECT_THROW(ZoltTime::GetTimeFromHttp(badDate.Url(), settings), std::runtime_error);
    const std::string closed =
        "http://127.0.0.1:" + std::to_string(servicestest::FreePort(SOCK_STREAM)) + "/";
    EXPECT_THROW(ZoltTime::GetTimeFromHttp(closed, settings), std::runtime_error);
    // A scheme other than HTTP fails with the same exception type as a dead server, so a caller
    // needs one handler for both.
    EXPECT_THROW(ZoltTime::GetTimeFromHttp("file:///etc/hostname", settings), std::runtime_error);
}

TEST(ZoltTimeServers, ADaytimeServerTricklingBytesIsEndedByTheSourceDeadline) {
    testsupport::LogCapture logs;
    // A byte every half second never lets the one-second read time-out run out; only the
    // deadline of the whole exchange ends it.
    servicestest::TricklingServer slow(
        {"127.0.0.1"}, "\n60171 23-08-15 12:34:56 50 0 0 0.0 UTC(NIST) *\n", milliseconds{500});
    ASSERT_NE(slow.Port(), 0);
    auto settings = servicestest::LoopbackTimeouts();
    settings.daytimePort = slow.Port();
    // Bytes come 500 ms apart, well within this limit, so no single read times out. The deadline
    // of 1500 ms is reached after about three bytes.
    settings.daytimeReadTimeoutMs = 1000;
    settings.daytimeHostsToTry = 1;
    settings.timeSourceDeadlineMs = 1500;
    const auto start = steady_clock::now();
    // With one host to try there is no fallback, so the missed deadline surfaces as the exception
    // for the whole call.
    EXPECT_THROW(ZoltTime::GetTimeFromNistServer({"127.0.0.1"}, 1, settings), std::runtime_error);
    // Without the deadline the exchange would last until 1024 bytes came: over eight minutes.
    EXPECT_LT(steady_clock::now() - start, seconds{60});
    EXPECT_TRUE(
        logs.Contains("Pulling time from 127.0.0.1 failed: the exchange ran past its deadline"));
    EXPECT_EQ(slow.Handled(), 1);
}

TEST(ZoltTimeServers, ASingleAbsurdReplyIsRefusedByEverySource) {
    testsupport::LogCapture logs;
    auto settings = servicestest::LoopbackTimeouts();
    {
        FakeNtpResponder ntp({"127.0.0.1"}, Answering([](Bytes& r) {
                                 // Only the four bytes of seconds are set to 0xFF and the fraction
                                 // stays zero, so the seconds alone must be enough for the
                                 // refusal.
                                 std::fill(r.begin() + 40, r.begin() + 44, 0xFF);
                             }));
        settings.ntpPort = ntp.Port();
        EXPECT_THROW(ZoltTime::GetTimeFromNtpServer({"127.0.0.1"}, settings), std::runtime_error);
        EXPECT_TRUE(logs.Contains("transmit timestamp is all ones"));
    }
    {
        // The reply is well formed and its health digit is 0. The two-digit year 99 is read as
        // 2099, and only the check of the believable span stops it.
        servicestest::DaytimeServer daytime({"127.0.0.1"},
                                            "\n99999 99-12-31 23:59:59 50 0 0 0.0 UTC(NIST) *\n");
        settings.daytimePort = daytime.Port();
        settings.daytimeHostsToTry = 1;
        EXPECT_THROW(ZoltTime::GetTimeFromNistServer({"127.0.0.1"}, 1, settings),
                     std::runtime_error);
        EXPECT_TRUE(
            logs.Contains("Pulling time from 127.0.0.1 failed: the time 2099-12-31 23:59:59 "
                          "lies outside the believable span"));
    }
    {
        servicestest::HttpTestServer web({"127.0.0.1"},
                                         {200, {"Date: Fri, 31 Dec 9999 23:59:59 GMT"}});
        try {
            ZoltTime::GetTimeFromHttp(web.Url("/"), settings);
            ADD_FAILURE() << "the year 9999 was taken";
        } catch (const std::runtime_error& e) {
            // There is no list of hosts here, so the reason travels in the exception itself, while
            // the two sources above write it to the log for each host.
            EXPECT_NE(std::string(e.what()).find("the time 9999-12-31 23:59:59 lies outside"),
                      std::string::npos)
                << e.what();
        }
    }
}
