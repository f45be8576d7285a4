/*
 * Runs the HTTP reachability verifier against real servers on loopback and checks which answers
 * count as internet access. The fixture installs a fake network status, so a test chooses the
 * interface state while the HTTP traffic stays real. Settled steps frames until the check in
 * flight has ended and returns the resulting status, so tests go through it before judging an
 * outcome.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <chrono>
#include <thread>

#include "platform/ReachabilityVerifier.h"
#include "services/LoopbackServers.h"
#include "services/NetworkFakes.h"
#include "support/EngineFixture.h"

using platform::VerifierStatus;

namespace {

class VerifierTest : public testsupport::EngineTest {
protected:
    // The fake is declared further down but has an initializer, so it exists before this
    // constructor body runs.
    VerifierTest() { platform::NetworkStatus::SetCurrent(network); }
    ~VerifierTest() override {
        // Requests still running are waited for before the fake is taken away. The fake itself
        // outlives this body, because members are destroyed after it.
        servicestest::WaitForHttpWorkers();
        platform::NetworkStatus::SetCurrent(nullptr);
    }

    /// The status once the check in flight has ended (bounded by real time, long enough for a
    /// starved machine: the loopback server answers or refuses at once).
    VerifierStatus Settled(platform::ReachabilityVerifier& v) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (v.Status() == VerifierStatus::PendingVerification &&
               std::chrono::steady_clock::now() < end) {
            Frame();
            // The request needs real time, not only frames. The short sleep gives it some instead
            // of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return v.Status();
    }
    platform::VerifierOptions Options(const std::string& url) {
        // The last value is the pause in seconds that must pass after an error before Verify asks
        // again. The retry test outlasts it with 2.1 seconds.
        return {url, "test-agent", servicestest::LoopbackTimeouts().noContentTimeoutMs, 2.0};
    }
    std::shared_ptr<servicestest::FakeNetworkStatus> network =
        std::make_shared<servicestest::FakeNetworkStatus>();
};

}  // namespace

TEST_F(VerifierTest, OnlyANoContentAnswerWithoutRedirectIsVerified) {
    struct Case {
        servicestest::HttpTestServer::Answer answer;
        VerifierStatus expected;
    };
    // A 200 is a mismatch too, since a login page of a network without internet may answer that
    // way. Only the empty 204 proves that the expected server was reached.
    const Case cases[] = {
        {{204, {}}, VerifierStatus::Verified},
        {{302, {"Location: http://127.0.0.1:1/portal"}}, VerifierStatus::Mismatch},
        {{200, {}}, VerifierStatus::Mismatch},
        {{503, {}}, VerifierStatus::Mismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.status);
        servicestest::HttpTestServer server({"127.0.0.1"}, c.answer);
        platform::HttpReachabilityVerifier verifier(Options(server.Url("/generate_204")));
        EXPECT_EQ(Settled(verifier), c.expected);
        EXPECT_EQ(server.Handled(), 1) << "redirects are not followed";
    }
}

TEST_F(VerifierTest, NoAnswerIsAnErrorRetriedOnlyAfterAPause) {
    // The port was found free and nothing listens on it, so the connection is refused quickly and
    // the test need not sit through a time-out.
    const std::string closed =
        "http://127.0.0.1:" + std::to_string(servicestest::FreePort(SOCK_STREAM)) + "/";
    platform::HttpReachabilityVerifier verifier(Options(closed));
    EXPECT_EQ(Settled(verifier), VerifierStatus::Error);
    // Within the pause this call changes nothing. Had a new check started, the status would be
    // PendingVerification.
    verifier.Verify();
    EXPECT_EQ(verifier.Status(), VerifierStatus::Error) << "asked again within the pause";
    RunFor(2.1);
    verifier.Verify();
    EXPECT_EQ(verifier.Status(), VerifierStatus::PendingVerification);
    EXPECT_EQ(Settled(verifier), VerifierStatus::Error);
}

TEST_F(VerifierTest, NoInterfaceIsOfflineAndAnInterfaceChangeChecksAgain) {
    servicestest::HttpTestServer server({"127.0.0.1"}, {204, {}});
    network->reachability = platform::NetworkReachability::NotReachable;
    platform::HttpReachabilityVerifier verifier(Options(server.Url("/")));
    EXPECT_EQ(verifier.Status(), VerifierStatus::Offline);
    // No Verify call follows. Settled leaves its loop on any status but PendingVerification, so
    // the first Status call after this change must already have noticed the new interface, or
    // Offline would be returned.
    network->reachability = platform::NetworkReachability::ReachableViaLocalAreaNetwork;
    EXPECT_EQ(Settled(verifier), VerifierStatus::Verified);
}
