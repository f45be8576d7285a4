// The backend posts against a real nginx: the alert and trackEvent bodies,
// an HTTP error answer counted as delivered, a collector that cannot be
// reached reported as a failure with its warnings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "analytics/ZoltNetworkUtils.h"
#include "e2e/NginxServer.h"
#include "framework/MainThreadDispatcher.h"
#include "platform/DeviceInfo.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;
using StandardModule::ZoltNetworkUtils;

// The first test compares the request bodies as exact text, and the other two send bodies over
// real connections and look at the success flag. Post hides the waiting: the answer comes back
// through the main thread, so frames have to be stepped until the callback has run. The dispatcher
// is therefore obtained in the constructor, before any post.
class ZoltNetworkUtilsTest : public testsupport::EngineTest {
protected:
    ZoltNetworkUtilsTest() : server(DataDir() / "nginx") { MainThreadDispatcher::Instance(); }

    /// Posts and steps frames until the answer reached the main thread.
    std::optional<bool> Post(const std::string& url, const std::string& body) {
        std::optional<bool> result;
        ZoltNetworkUtils::SendPost(url, body, [&](bool ok) { result = ok; });
        // The limit is in wall time because the network does not follow the stepped clock. If it
        // runs out, the result is still empty, which equals neither true nor false, so the
        // comparison fails either way.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!result && std::chrono::steady_clock::now() < deadline) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return result;
    }

    e2e::NginxServer server;
};

TEST_F(ZoltNetworkUtilsTest, TheBodiesCarryTheDataMemberWithItsFiveFieldsInOrder) {
    const auto& device = platform::DeviceInfo::Current();
    // Comparing text instead of parsed JSON pins the order of the fields and shows that quotes
    // inside the message are escaped.
    EXPECT_EQ(ZoltNetworkUtils::AlertPayload("disk \"full\""),
              "{\"data\":{\"game\":\"Tessivo\",\"os\":\"Android\",\"message\":\"disk "
              "\\\"full\\\"\",\"version\":\"" +
                  device.ApplicationVersion() + "\",\"language\":\"" + device.SystemLanguage() +
                  "\"}}");
    EXPECT_EQ(ZoltNetworkUtils::TrackEventPayload("View"),
              "{\"data\":{\"game\":\"Tessivo\",\"os\":\"Android\",\"event\":\"View\","
              "\"version\":\"" +
                  device.ApplicationVersion() + "\",\"language\":\"" + device.SystemLanguage() +
                  "\"}}");
}

TEST_F(ZoltNetworkUtilsTest, APostArrivesAsJsonAndAnErrorAnswerCountsAsDelivered) {
    // A server that did not start is reported here by its own message, before it can look like a
    // failed post.
    ASSERT_EQ(server.Problem(), "");
    const std::string body = ZoltNetworkUtils::AlertPayload("hello");
    EXPECT_EQ(Post(server.Url("/api/alert"), body), true);
    EXPECT_EQ(server.Bodies("api/alert"), (std::vector<std::string>{body}));
    // The flag tells whether an answer came back, not what its status was, so an error page still
    // gives true.
    EXPECT_EQ(Post(server.Url("/error"), body), true);
}

TEST_F(ZoltNetworkUtilsTest, APostThatCannotConnectFailsWithItsWarnings) {
    // A port that was just found free has no listener, so the connection itself fails and no
    // answer arrives.
    const std::string url = "http://127.0.0.1:" + std::to_string(e2e::FreeLoopbackPort()) + "/x";
    EXPECT_EQ(Post(url, "{}"), false);
    EXPECT_TRUE(logs.Contains("Failed to send POST request to " + url + " with payload {}"));
}

}  // namespace
