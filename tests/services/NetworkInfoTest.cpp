/*
 * Drives one NetworkInfo through its public fields and calls, with the device clock, interface,
 * pings and verifier faked and the time and web servers on loopback. A test sets up the fakes or
 * servers first, then calls StartRoutine and steps frames, because the routines do their work
 * during frames. Frame and RunFor move engine time, while FramesUntil also gives the server and
 * HTTP threads real time to answer. Results are read back from NetworkInfo's fields and from the
 * captured log. The parameterized suite at the end checks how answers from several time sources
 * are weighed against one another.
 */
#include <gtest/gtest.h>

#include "services/NetworkInfoFixture.h"

using namespace std::chrono;
using platform::VerifierStatus;
using servicestest::NetworkInfoTest;
using StandardModules::DeviceInfo::NetworkInfo;
using StandardModules::DeviceInfo::TimeUpdateStatus;

namespace {
// The fake device clock starts on 14 March 2026, so a result near this value can't have come from
// the device clock by accident.
const platform::DateTime Noon = platform::DateTimeAt(year{2026} / May / 4) + hours{12};
}

// The missing time needs no setup: nothing has been fetched in a new fixture, and without
// StartRoutine nothing will be.
TEST_F(NetworkInfoTest, NoNetworkNoPingNoTimeIsCode104ReadAs1101000) {
    network->reachability = platform::NetworkReachability::NotReachable;
    verifier->status = VerifierStatus::Offline;
    EXPECT_FALSE(info->InternetReachable());
    // InternetReachable works out _errorCode, so it has to be called before the code is read.
    EXPECT_EQ(info->_errorCode, 104);
    // GetErrorCode gives the binary digits of the code written as a decimal number: 104 is 64 + 32
    // + 8, which is 1101000 in binary.
    EXPECT_EQ(info->GetErrorCode(), 1101000);
    EXPECT_TRUE(logs.Contains(
        "[NetworkInfo]Connection Check failed with error code: NET_UNREACHABLE, NO_TIME, "
        "WEBCONN_FAIL, ."));
    EXPECT_TRUE(
        logs.Contains("[NetworkInfo]IF THIS LOG IS PRINTING BEFORE PINGCHECK STAGE, IT IS FINE."));
}

// Every case starts from the same good state and spoils one thing, so a nonzero code comes from
// that input alone. The routines are not started, so they don't overwrite the values set by hand.
TEST_F(NetworkInfoTest, EachFailingInputSetsItsOwnBit) {
    struct Case {
        const char* name;
        // Takes the fixture as an argument because the lambdas are not members of it; this is why
        // the fixture keeps its collaborators public.
        std::function<void(NetworkInfoTest&)> spoil;
        int code;
    };
    const Case cases[] = {
        {"all good", [](auto&) {}, 0},
        {"no network interface",
         [](auto& t) { t.network->reachability = platform::NetworkReachability::NotReachable; },
         NetworkInfo::NETWORK_UNREACHABLE},
        {"time never fetched", [](auto& t) { t.info->_timeStatus = TimeUpdateStatus::Pending; },
         NetworkInfo::NO_TIMEFETCH},
        {"time fetch failed", [](auto& t) { t.info->_timeStatus = TimeUpdateStatus::Fail; },
         NetworkInfo::NO_TIMEFETCH},
        {"ping above the limit",
         [](auto& t) {
             // These average 1050. The next case averages exactly 1000 and must pass, so a ping
             // equal to the limit is still good.
             t.info->lastResult = {1200, 900};
         },
         NetworkInfo::BAD_PING},
        {"ping at the limit",
         [](auto& t) {
             t.info->lastResult = {1000, 1000};
         },
         0},
        {"pings failed",
         [](auto& t) {
             // A failed ping is stored as -1. It counts as no measurement, not as a slow one, and
             // leaves the code at 0.
             t.info->lastResult = {-1, -1};
         },
         0},
        {"verifier error", [](auto& t) { t.verifier->status = VerifierStatus::Error; },
         NetworkInfo::CANT_REACH_WEB},
        {"captive portal", [](auto& t) { t.verifier->status = VerifierStatus::Mismatch; },
         NetworkInfo::CANT_REACH_WEB},
        {"pending, never verified",
         [](auto& t) { t.verifier->status = VerifierStatus::PendingVerification; },
         NetworkInfo::CANT_REACH_WEB},
        {"pending after a success",
         [](auto& t) {
             // The same pending status gives CANT_REACH_WEB in the case above; an earlier success
             // is what makes it acceptable here.
             t.info->_webSucceeded = true;
             t.verifier->status = VerifierStatus::PendingVerification;
         },
         0},
        {"time off, nothing fetched",
         [](auto& t) {
             // With networked time off, a fetch that is still pending is no longer an error.
             t.info->networkedTime = false;
             t.info->_timeStatus = TimeUpdateStatus::Pending;
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores what the previous case may have changed. A case that spoils another field needs
        // a reset here too, or it leaks into the cases after it.
        info->networkedTime = true;
        info->_timeStatus = TimeUpdateStatus::Success;
        info->_webSucceeded = false;
        info->lastResult = {40, 60};
        network->reachability = platform::NetworkReachability::ReachableViaLocalAreaNetwork;
        verifier->status = VerifierStatus::Verified;
        c.spoil(*this);
        EXPECT_EQ(info->InternetReachable(), c.code == 0);
        EXPECT_EQ(info->_errorCode, c.code);
    }
}

TEST_F(NetworkInfoTest, ZeroMillisecondPingCountsAsFailure) {
    info->StartRoutine();
    // Gives the ping routine time to put both pings in flight; FakePinger::Answer does nothing for
    // an address without one.
    Frame(2);
    ASSERT_EQ(pinger->inFlight.size(), 2u);
    pinger->Answer("ipv4.test", 0);
    pinger->Answer("ipv6.test", 40);
    Frame();
    // Results keep the order of settings.ips, IPv4 first. Zero is also what the list holds before
    // any ping has finished, so an answer of 0 ms is stored as -1.
    EXPECT_EQ(info->lastResult, (std::vector<std::int64_t>{-1, 40}));
    EXPECT_FALSE(NetworkInfo::IPv4Success());
    EXPECT_TRUE(NetworkInfo::IPv6Success());
    // The failed ping is left out of the average; counting its -1 would pull the result below 40.
    EXPECT_EQ(info->GetPing(), 40);
    EXPECT_TRUE(logs.Contains("[NetworkInfo]Got ping response from ipv4.test - -1ms"));
    EXPECT_TRUE(logs.Contains("[NetworkInfo]Got ping response from ipv6.test - 40ms"));
}

TEST_F(NetworkInfoTest, PingsRestartAfterTheCooldownAndTimeOutPastIt) {
    EXPECT_TRUE(NetworkInfo::IPv4Success()) << "no result yet counts as success";
    info->StartRoutine();
    Frame(2);
    pinger->Answer("ipv4.test", 30);
    pinger->Answer("ipv6.test", 50);
    Frame();
    // The average of 30 and 50.
    EXPECT_EQ(info->GetPing(), 40);
    // 1.9 s stays just under the cooldown, and the further 0.2 s crosses it.
    RunFor(1.9);
    EXPECT_EQ(pinger->started, 2) << "new pings wait for the cooldown";
    RunFor(0.2);
    EXPECT_EQ(pinger->started, 4);
    // These stay unanswered.
    RunFor(2.1);
    EXPECT_EQ(info->lastResult, (std::vector<std::int64_t>{-1, -1}));
    EXPECT_EQ(info->GetPing(), -1);
    EXPECT_TRUE(logs.Contains("[NetworkInfo]Ping to ipv4.test timed out (> 2000ms)."));
    Frame(2);
    EXPECT_EQ(pinger->started, 6) << "a timed-out ping is replaced";
}

TEST_F(NetworkInfoTest, StopRoutineEndsThePings) {
    info->StartRoutine();
    Frame(2);
    info->StopRoutine();
    EXPECT_TRUE(logs.Contains("[NetworkInfo]Stopping ping routine."));
    // The answer completes the task, but the stopped routine no longer collects it, so lastResult
    // keeps its initial zeros.
    pinger->Answer("ipv4.test", 30);
    // Longer than the cooldown and the ping time-out together, so a routine still alive would have
    // started new pings.
    RunFor(5);
    EXPECT_EQ(pinger->started, 2);
    EXPECT_EQ(info->lastResult, (std::vector<std::int64_t>{0, 0}));
}

TEST_F(NetworkInfoTest, ClockMovedForwardTenMinutesHoldsTheTimeAndAsksForANewOne) {
    FetchSucceeds(Noon);
    EXPECT_EQ(info->GetUtcTime(), Noon);
    // Network time moves on by as much as the device clock has moved since the fetch.
    clock->utc += seconds{30};
    EXPECT_EQ(info->GetUtcTime(), Noon + seconds{30});
    clock->utc += minutes{10};
    // No frame runs between the jump and this call, so the jump is caught by the read itself. It
    // returns the last accepted time, 12:00:30, not 12:10:30.
    EXPECT_EQ(info->GetUtcTime(), Noon + seconds{30});
    EXPECT_EQ(info->TimeStatus(), TimeUpdateStatus::Pending);
    EXPECT_TRUE(info->_shouldRefetchTime);
    EXPECT_TRUE(logs.Contains(
        "[NetworkInfo]Detected unusual variance in system time. Setting TimeUpdateStatus to "
        "pending and re-fetching."));
    // While pending the clock holds.
    clock->utc += minutes{1};
    EXPECT_EQ(info->GetUtcTime(), Noon + seconds{30});
}

TEST_F(NetworkInfoTest, ClockSetBackIsNotTrustedEither) {
    FetchSucceeds(Noon);
    clock->utc -= hours{24};
    // A step backwards is treated like a jump forwards: the time stays at the fetched noon and
    // doesn't go back a day.
    EXPECT_EQ(info->GetUtcTime(), Noon);
    EXPECT_EQ(info->TimeStatus(), TimeUpdateStatus::Pending);
}

TEST_F(NetworkInfoTest, BeforeAnyFetchTheClockReadsTheMinimumDateTime) {
    EXPECT_EQ(info->GetUtcTime(), platform::DateTimeMinValue);
    info->networkedTime = false;
    EXPECT_EQ(info->GetUtcTime(), clock->utc);
}

TEST_F(NetworkInfoTest, RefetchRequestsActOnlyInTheLoadingScene) {
    FetchSucceeds(Noon);
    // With another scene active, neither an explicit request nor a pause and resume may disturb
    // the fetched time.
    App().Graph().AttachScene(std::make_unique<engine::Scene>("Main"), true);
    info->RequestTimeRefetch();
    App().SetPaused(true);
    App().SetPaused(false);
    EXPECT_EQ(info->TimeStatus(), TimeUpdateStatus::Success);
    EXPECT_FALSE(info->_shouldRefetchTime);

    App().Graph().AttachScene(std::make_unique<engine::Scene>("_preload"), true);
    // Back in the loading scene, a pause and resume is enough to ask for a new time, without
    // RequestTimeRefetch.
    App().SetPaused(true);
    App().SetPaused(false);
    EXPECT_EQ(info->TimeStatus(), TimeUpdateStatus::Pending);
    EXPECT_TRUE(info->_shouldRefetchTime);
    EXPECT_EQ(info->_timeSinceLastFetch, -60);
}

TEST_F(NetworkInfoTest, TimeIsFetchedAgainAfterThreeMinutesOnline) {
    FetchSucceeds(Noon);
    // One second short of the three minutes. The responder inside FetchSucceeds stopped when that
    // call returned, so the next call can bind the same port again.
    RunFor(179);
    EXPECT_FALSE(info->_shouldRefetchTime);
    FetchSucceeds(Noon + minutes{3});
    EXPECT_EQ(info->GetUtcTime(), Noon + minutes{3});
    // 180 is the distance between the two fetched times, 12:00 and 12:03. It doesn't depend on how
    // many frames the waits took.
    EXPECT_NEAR(info->_secondsSinceFirstTimeFetch, 180, 1e-9);
}

TEST_F(NetworkInfoTest, SecondsSinceStartupFollowTheNetworkClock) {
    // Until a network time is known, the engine's own clock is used; after the fetch, counting
    // starts from the fetched time.
    EXPECT_EQ(NetworkInfo::TimeSinceStartup(), engine::Time::realtimeSinceStartup());
    FetchSucceeds(Noon);
    clock->utc += seconds{20};
    EXPECT_NEAR(NetworkInfo::TimeSinceStartup(), 20, 1e-9);
}

TEST_F(NetworkInfoTest, FailoverFromNtpToDaytime) {
    // Listens on the three addresses in settings.nistServers. NTP and HTTP have no listener, so
    // this also shows that a single answering source is accepted without a second to confirm it.
    servicestest::DaytimeServer daytime({"127.0.0.1", "127.0.0.2", "127.0.0.3"},
                                        "\n60171 23-08-15 12:34:56 50 0 0 0.0 UTC(NIST) *\n",
                                        info->settings.daytimePort);
    ASSERT_NE(daytime.Port(), 0);
    info->StartRoutine();
    ASSERT_TRUE(FramesUntil([&] { return info->TimeStatus() == TimeUpdateStatus::Success; }));
    EXPECT_EQ(info->_ntUtc, platform::DateTimeAt(year{2023} / August / 15) + hours{12} +
                                minutes{34} + seconds{56});
    EXPECT_TRUE(logs.Contains(
        "[NetworkInfo]NTP time fetch failed: Could not get time from any of the following NTP "
        "servers: 127.0.0.1, proceeding to next task."));
    EXPECT_TRUE(logs.Contains("[NetworkInfo]Network time from NIST."));
}

TEST_F(NetworkInfoTest, FailoverFromNtpAndDaytimeToHttp) {
    servicestest::HttpTestServer web({"127.0.0.1"}, {200, {"Date: Tue, 15 Aug 2023 12:34:56 GMT"}});
    // The server picks its own free port, so the URL has to be set before the routines start.
    info->settings.httpTimeUrl = web.Url("/");
    info->StartRoutine();
    ASSERT_TRUE(FramesUntil([&] { return info->TimeStatus() == TimeUpdateStatus::Success; }));
    EXPECT_EQ(info->_ntUtc, platform::DateTimeAt(year{2023} / August / 15) + hours{12} +
                                minutes{34} + seconds{56});
    EXPECT_TRUE(logs.Contains("[NetworkInfo]NTP time fetch failed: "));
    EXPECT_TRUE(logs.Contains(
        "[NetworkInfo]NIST time fetch failed: Could not get time from any of the following "
        "daytime servers: "));
    EXPECT_TRUE(logs.Contains("[NetworkInfo]Network time from HTTP."));
}

TEST_F(NetworkInfoTest, WithEverySourceDownTheTimeStaysPending) {
    info->StartRoutine();
    // HTTP is tried last, so its failure line marks the end of a whole pass over the sources.
    ASSERT_TRUE(
        FramesUntil([&] { return logs.Contains("[NetworkInfo]HTTP time fetch failed: "); }));
    Frame(10);
    // A pass without an answer leaves the status at Pending, not Fail, and the routine keeps
    // running.
    EXPECT_EQ(info->TimeStatus(), TimeUpdateStatus::Pending);
    EXPECT_EQ(info->GetUtcTime(), platform::DateTimeMinValue);
    EXPECT_TRUE(info->TimeRoutineRunning());
    EXPECT_FALSE(info->InternetReachable());
    EXPECT_EQ(info->_errorCode, NetworkInfo::NO_TIMEFETCH);
}

TEST_F(NetworkInfoTest, RemoteSwitchTurnsNetworkedTimeOff) {
    remote->Set("NetInfoDisableWebcheck", true);
    // The switch has to be set before this call, which reads it at once: the checks below pass
    // without a frame in between.
    info->StartRoutine();
    EXPECT_FALSE(info->networkedTime);
    EXPECT_FALSE(info->TimeRoutineRunning());
    EXPECT_EQ(info->GetUtcTime(), clock->utc);
    EXPECT_TRUE(info->InternetReachable());
}

TEST_F(NetworkInfoTest, AFailedVerdictAsksTheVerifierAgainUnlessItIsBusyOrSatisfied) {
    verifier->status = VerifierStatus::Error;
    Frame(3);
    // One request per frame, although StartRoutine was not called.
    EXPECT_EQ(verifier->verifyRequests, 3);
    verifier->status = VerifierStatus::PendingVerification;
    Frame(3);
    // The count stays at 3 because a verification in progress is not asked for again.
    EXPECT_EQ(verifier->verifyRequests, 3);
}

TEST_F(NetworkInfoTest, WebCheckReportsTheStatusOfItsHeadRequest) {
    servicestest::HttpTestServer web({"127.0.0.1"}, {405, {}});
    info->settings.webRequestUrl = web.Url("/check");
    info->StartRoutine();
    // A lastStatus of 0 means that no check has finished yet.
    ASSERT_TRUE(FramesUntil([&] { return info->lastStatus != 0; }));
    // An error status such as 405 still proves that the server answered, so the URL counts as
    // reachable.
    EXPECT_TRUE(info->urlReachable);
    EXPECT_EQ(info->lastStatus, 405);
    EXPECT_TRUE(logs.Contains("[NetworkInfo]Got result: MethodNotAllowed for connection to " +
                              web.Url("/check")));
    // rfind with position 0 can match only at the start, so this tests the prefix of the request.
    EXPECT_EQ(web.Requests().at(0).rfind("HEAD /check HTTP/1.1", 0), 0u);
}

TEST_F(NetworkInfoTest, WebCheckToAClosedPortClearsReachable) {
    // Set by hand so that the final check sees a real change and not the starting value.
    info->urlReachable = true;
    info->StartRoutine();
    ASSERT_TRUE(FramesUntil([&] { return logs.Contains("Got result: ConnectionError"); }));
    EXPECT_FALSE(info->urlReachable);
}

TEST_F(NetworkInfoTest, NetworkTypeFollowsTheInterface) {
    using platform::NetworkReachability;
    network->reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    // No frame is needed after a change, because the type is read from the interface at the time
    // of the call.
    EXPECT_EQ(NetworkInfo::GetNetworkType(), NetworkInfo::NetworkType::Data);
    network->reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    EXPECT_EQ(NetworkInfo::GetNetworkType(), NetworkInfo::NetworkType::Wifi);
    network->reachability = NetworkReachability::NotReachable;
    EXPECT_EQ(NetworkInfo::GetNetworkType(), NetworkInfo::NetworkType::None);
}

namespace {

/// What each source answers (empty: nothing listens) and what the pass makes of it.
struct AgreementCase {
    const char* what;
    const char* daytime;  // a daytime line, or null
    // Must not be null, since it is appended to a std::string.
    const char* httpDate;
    // The time of the source that completes the agreeing pair, not of the first one that answered.
    std::optional<platform::DateTime> taken;  // empty: no network time
};

class TimeSourceAgreementTest : public NetworkInfoTest,
                                public ::testing::WithParamInterface<AgreementCase> {};

TEST_P(TimeSourceAgreementTest, TwoAnsweringSourcesMustAgreeWithinAMinute) {
    const AgreementCase& c = GetParam();
    // NTP answers at noon in every case.
    servicestest::FakeNtpResponder ntp({"127.0.0.1"}, NtpReplyAt(Noon), info->settings.ntpPort);
    ASSERT_NE(ntp.Port(), 0);
    // Declared outside the condition so that a server, when the case has one, lives until the end
    // of the test.
    std::optional<servicestest::DaytimeServer> daytime;
    if (c.daytime)
        daytime.emplace(std::vector<std::string>{"127.0.0.1", "127.0.0.2", "127.0.0.3"}, c.daytime,
                        info->settings.daytimePort);
    servicestest::HttpTestServer web({"127.0.0.1"}, {200, {std::string("Date: ") + c.httpDate}});
    info->settings.httpTimeUrl = web.Url("/");
    info->StartRoutine();
    // Ends on either outcome, so a wrong verdict fails in the checks below and not by running out
    // the 30 seconds.
    ASSERT_TRUE(FramesUntil([&] {
        return info->TimeStatus() == TimeUpdateStatus::Success ||
               logs.Contains("No two time sources agree");
    }));
    if (c.taken) {
        EXPECT_EQ(info->TimeStatus(), TimeUpdateStatus::Success);
        EXPECT_EQ(info->_ntUtc, *c.taken);
        EXPECT_TRUE(info->TrustedUtcTime());
    } else {
        EXPECT_NE(info->TimeStatus(), TimeUpdateStatus::Success);
        EXPECT_EQ(info->GetUtcTime(), platform::DateTimeMinValue) << "no time is taken";
        EXPECT_FALSE(info->TrustedUtcTime());
        // The text holds the times of the one disagreeing case, 12:00 against 14:00; another such
        // case would need its own expected message.
        EXPECT_TRUE(
            logs.Contains("[NetworkInfo]No two time sources agree within 60 s (NTP "
                          "2026-05-04 12:00:00, HTTP 2026-05-04 14:00:00)"));
    }
}

// Exactly 60 s apart still agrees. In the last case daytime is two hours off, but HTTP at 12:00:20
// is 20 s from NTP, so those two outvote it and the HTTP time is taken.
INSTANTIATE_TEST_SUITE_P(
    Sources, TimeSourceAgreementTest,
    ::testing::Values(AgreementCase{"a minute apart", nullptr, "Mon, 04 May 2026 12:01:00 GMT",
                                    Noon + seconds{60}},
                      AgreementCase{
                          "two hours apart", nullptr, "Mon, 04 May 2026 14:00:00 GMT", {}},
                      AgreementCase{"the third agrees with the first",
                                    "\n61164 26-05-04 14:00:00 50 0 0 0.0 UTC(NIST) *\n",
                                    "Mon, 04 May 2026 12:00:20 GMT", Noon + seconds{20}}),
    [](const auto& testCase) {
        // GoogleTest accepts only letters, digits and underscores here and needs unique names, so
        // "a minute apart" becomes "a_minute_apart" and two descriptions must not become equal
        // this way.
        std::string name = testCase.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
