/*
 * Exercises SystemPinger against loopback by TCP connect, by ICMP echo and by the automatic choice
 * between them. The two tests that depend on ICMP permission skip on opposite answers, so a given
 * system normally runs just one of them.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/Pinger.h"
#include "services/LoopbackServers.h"
#include "support/LogCapture.h"

namespace {

platform::PingOptions Tcp(std::uint16_t port) {
    return {platform::PingMethod::TcpConnect, 500, port};
}

}  // namespace

TEST(Pinger, TcpStandInTimesAConnectAndCountsARefusalAsAnAnswer) {
    servicestest::HttpTestServer listener({"127.0.0.1"}, {204, {}});
    platform::SystemPinger open(Tcp(listener.Port()));
    EXPECT_GE(open.PingNow("127.0.0.1"), 1) << "a round trip is never 0 ms";
    platform::SystemPinger refused(Tcp(servicestest::FreePort(SOCK_STREAM)));
    // A refusal still proves that the host replied, so a closed port gives a time.
    EXPECT_GE(refused.PingNow("127.0.0.1"), 1);
    // Names under .invalid are reserved and never resolve, so there is no host to time.
    EXPECT_EQ(refused.PingNow("no-such-host.invalid"), -1);
}

TEST(Pinger, WithoutIcmpPermissionTheFallbackIsLoggedOnce) {
    if (platform::SystemPinger::IcmpEchoAllowed()) GTEST_SKIP() << "this system allows ICMP echo";
    testsupport::LogCapture logs;
    servicestest::HttpTestServer listener({"127.0.0.1"}, {204, {}});
    platform::SystemPinger pinger({platform::PingMethod::Auto, 500, listener.Port()});
    auto first = pinger.Start("127.0.0.1");
    // The second ping is there to show that the warning isn't repeated.
    auto second = pinger.Start("127.0.0.1");
    while (!first->IsCompleted() || !second->IsCompleted()) std::this_thread::yield();
    // A task without a result becomes -1 here and fails the check.
    EXPECT_GE(first->Result().value_or(-1), 1);
    EXPECT_EQ(logs.Count("[Ping] ICMP echo is not permitted here"), 1);
}

TEST(Pinger, IcmpEchoToLoopback) {
    if (!platform::SystemPinger::IcmpEchoAllowed())
        GTEST_SKIP() << "unprivileged ICMP echo is not allowed (net.ipv4.ping_group_range)";
    platform::SystemPinger pinger({platform::PingMethod::IcmpEcho, 500, 0});
    EXPECT_GE(pinger.PingNow("127.0.0.1"), 1);
}
