// The desktop remote-configuration service against a server on loopback:
// repeated failures throttle further fetches, longer each time and across
// restarts, and stored documents that are broken are ignored, not trusted.
#include <gtest/gtest.h>

#include <fstream>

#include "services/HttpRemoteConfig.h"
#include "services/LoopbackServers.h"
#include "services/NetworkFakes.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using StandardModules::DeviceInfo::HttpRemoteConfig;

class HttpRemoteConfigTest : public ::testing::Test {
protected:
    // Throttling is reckoned on this clock, so a test can move past a wait of a minute by adding
    // to it, and can name end times to the millisecond.
    HttpRemoteConfigTest() { platform::DeviceClock::SetCurrent(clock); }
    // The workers are waited for first, so that none is still running when the clock is taken out
    // and the folder goes.
    ~HttpRemoteConfigTest() override {
        servicestest::WaitForHttpWorkers();
        platform::DeviceClock::SetCurrent(nullptr);
    }
    // Each service gets the same folder. Building a second one therefore stands for a restart: it
    // finds what the first has stored.
    std::shared_ptr<HttpRemoteConfig> Service(const std::string& url) {
        HttpRemoteConfig::Options options;
        options.url = url;
        options.timeoutMs = 2000;
        options.throttleAfterFailures = 3;
        options.throttleSeconds = 60;
        options.folder = dir.Path() / "remote-config";
        return std::make_shared<HttpRemoteConfig>(options);
    }
    static platform::ConfigInfo Fetch(HttpRemoteConfig& service) {
        const auto task = service.FetchAsync(std::chrono::seconds{0});
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // be used in a function that returns one.
        EXPECT_TRUE(task->WaitFor(std::chrono::seconds(10))) << "a loopback answer is prompt";
        return service.Info();
    }
    std::int64_t NowMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock->utc -
                                                                     platform::UnixEpoch)
            .count();
    }

    testsupport::TempDir dir;
    testsupport::LogCapture logs;
    std::shared_ptr<servicestest::FakeDeviceClock> clock =
        std::make_shared<servicestest::FakeDeviceClock>();
};

TEST_F(HttpRemoteConfigTest, RepeatedFailuresThrottleFetchesLongerEachTimeAndAcrossRestarts) {
    // Answers each request with status 500, so no fetch can succeed.
    servicestest::HttpTestServer server({"127.0.0.1"}, {500, {}});
    auto service = Service(server.Url("/config.json"));
    for (int i = 0; i < 3; ++i) {
        const platform::ConfigInfo info = Fetch(*service);
        EXPECT_EQ(info.lastFetchStatus, platform::LastFetchStatus::Failure);
        EXPECT_EQ(info.lastFetchFailureReason, platform::FetchFailureReason::Error);
    }
    EXPECT_EQ(server.Handled(), 3);
    EXPECT_EQ(service->Info().throttledEndTime, NowMs() + 60'000) << "after the third failure";

    platform::ConfigInfo info = Fetch(*service);
    EXPECT_EQ(info.lastFetchFailureReason, platform::FetchFailureReason::Throttled);
    EXPECT_EQ(server.Handled(), 3) << "a throttled fetch asks nobody";

    // A restart does not lift the throttle.
    service = Service(server.Url("/config.json"));
    EXPECT_EQ(Fetch(*service).lastFetchFailureReason, platform::FetchFailureReason::Throttled);

    // One second past the 60 s wait. The fetch reaches the server again, but the failure count has
    // survived, so a single further failure throttles at once, for 120 s.
    clock->utc += std::chrono::seconds{61};
    info = Fetch(*service);
    EXPECT_EQ(info.lastFetchFailureReason, platform::FetchFailureReason::Error);
    EXPECT_EQ(server.Handled(), 4);
    EXPECT_EQ(info.throttledEndTime, NowMs() + 120'000) << "the fourth failure waits twice as long";
}

TEST_F(HttpRemoteConfigTest, BrokenStoredDocumentsAreIgnoredAndTheDefaultsAnswer) {
    std::filesystem::create_directories(dir.Path() / "remote-config");
    // The two files are broken in different ways: this one stops in the middle of an object, the
    // other is valid JSON but a list. Both streams are temporaries, closed at the end of their
    // statements, so the text is on disk before the service is built.
    std::ofstream(dir.Path() / "remote-config" / "active.json") << "{\"values\": {\"a\": ";
    std::ofstream(dir.Path() / "remote-config" / "state.json") << "[]";
    auto service = Service("http://127.0.0.1:9/none");
    // "a" occurs in the broken file too, so its value and source below show that the default
    // answered. "missing" has no default either and reports StaticValue.
    service->SetDefaultsAsync({{"a", 7LL}, {"b", std::string("x")}});
    EXPECT_EQ(service->GetValue("a").LongValue(), 7);
    EXPECT_EQ(service->GetValue("a").source, platform::ValueSource::DefaultValue);
    EXPECT_EQ(service->GetValue("missing").source, platform::ValueSource::StaticValue);
    EXPECT_TRUE(logs.Contains("active.json is unreadable and was ignored"));
    // value_or(true) makes an absent result fail the check as well.
    EXPECT_FALSE(service->ActivateAsync()->Result().value_or(true)) << "nothing was fetched";
}

TEST(ConfigValueTest, EachKindIsReadFromTheTextAndAWrongKindReadsZero) {
    const platform::ConfigValue whole{"42"}, fraction{"2.75"}, yes{"true"}, word{"hello"};
    EXPECT_EQ(whole.LongValue(), 42);
    EXPECT_EQ(fraction.LongValue(), 2) << "a fraction is cut, as a narrowing read does";
    EXPECT_DOUBLE_EQ(fraction.DoubleValue(), 2.75);
    EXPECT_TRUE(yes.BooleanValue());
    EXPECT_FALSE(word.BooleanValue());
    EXPECT_EQ(word.LongValue(), 0);
    // LongValue gives 0 both for the text "0" and for a word; TryLongValue tells them apart by
    // returning nothing for the word.
    EXPECT_FALSE(word.TryLongValue().has_value());
    EXPECT_EQ(platform::ConfigValue::TextOf(0.1), "0.1");
    EXPECT_EQ(platform::ConfigValue::TextOf(true), "true");
}

}  // namespace
