// The analytics record and its fan-out: the suffix on every send, the 25
// parameters with the device id split in two, the engine dictionary, the
// standard-event names, nothing to the analytics service before remote
// configuration succeeds, and the monitoring sample per event name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "analytics/EventSinks.h"
#include "analytics/PlayerStat.h"
#include "analytics/ZoltNetworkUtils.h"
#include "support/EngineFixture.h"

namespace {

using namespace StandardModule;

/// What the analytics service was given, as the service would have logged it.
class RecordingAnalytics final : public AnalyticsServiceSink {
public:
    // The middle member stays empty; the tests read the name and the typed parameters.
    void LogEvent(const std::string& name, const StatParams& params) override {
        events.push_back({name, {}, params});
    }
    std::vector<RecordedEvent> events;
};

// The fixture points the static hooks of PlayerStat and the shared sinks at its own members. It
// keeps a pointer to each sink, so a test can read what arrived after sending through the normal
// path.
class PlayerStatTest : public testsupport::EngineTest {
protected:
    PlayerStatTest() {
        analytics = std::make_shared<RecordingAnalytics>();
        attribution = std::make_shared<LocalAttribution>();
        engineAnalytics = std::make_shared<LocalEngineAnalytics>();
        EventSinks::Current() = {analytics, attribution, engineAnalytics};
        PlayerStat::RemoteConfigInfo = [] { return std::optional<std::string>("{\"x\":1}"); };
        // The hooks capture the fixture and read its members when called, so a test can change
        // rcSucceeded, rule or draw at any time and the next send sees the new value.
        PlayerStat::RemoteConfigSucceeded = [this] { return rcSucceeded; };
        PlayerStat::Monitoring = [this] { return rule; };
        PlayerStat::DrawSample = [this] { return draw; };
        ZoltNetworkUtils::ClearRecordedAlerts();
    }
    // The hooks are static and hold a pointer to this fixture, so they must be replaced before it
    // is gone, or a later send would read a destroyed object.
    ~PlayerStatTest() override {
        EventSinks::Current() = {};
        PlayerStat::RemoteConfigInfo = nullptr;
        PlayerStat::RemoteConfigSucceeded = nullptr;
        PlayerStat::Monitoring = nullptr;
        // The draw function gets back its saved value instead of null, so later code finds the
        // same function as before the test.
        PlayerStat::DrawSample = savedDraw;
        FirebaseEventName::analyticsInitialised = false;
    }

    std::shared_ptr<RecordingAnalytics> analytics;
    std::shared_ptr<LocalAttribution> attribution;
    std::shared_ptr<LocalEngineAnalytics> engineAnalytics;
    bool rcSucceeded = true;
    MonitoringRule rule;
    double draw = 0.5;
    // Member initialisers run before the constructor body, so this copies the function that was in
    // place before the body replaces it. Moving the copy to the end of the body would save the
    // test's own lambda.
    std::function<double()> savedDraw = PlayerStat::DrawSample;
};

// The keys come out in the order of the parameters, so comparing the result checks order as well
// as presence.
std::vector<std::string> Keys(const StatParams& params) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : params) keys.push_back(key);
    return keys;
}

TEST_F(PlayerStatTest, ARecordSentTwiceCarriesTheSuffixTwice) {
    // The suffix is added to the record itself and not to a copy, so a reused record enters its
    // second send already ending in "_000000" and leaves it with two. The event name stays as it
    // was passed.
    PlayerStat stat;
    stat.SendEvent("View");
    EXPECT_EQ(stat.ad_unit_id, "_000000");
    stat.SendEvent("View");
    EXPECT_EQ(stat.ad_unit_id, "_000000_000000");
    EXPECT_EQ(stat.eventName, "View");
}

TEST_F(PlayerStatTest, TheDeviceIdIsSplitInTwoAcrossTheFirstOfTwentyFiveParameters) {
    // The first part takes half the length, rounded down: five characters split into 2 and 3, and
    // a single one leaves the first part empty and goes whole into the second.
    const struct {
        std::string id, first, second;
    } cases[] = {{"abcde", "ab", "cde"}, {"", "", ""}, {"abcdef", "abc", "def"}, {"a", "", "a"}};
    PlayerStat stat(false);
    stat.score = 1200;
    stat.price = 1.5f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const StatParams params = stat.getFBParams(c.id);
        // A wrong count has to stop the test here, because the lines below index into the list.
        ASSERT_EQ(params.size(), 25u);
        EXPECT_EQ(std::get<std::string>(params[0].second), c.first);
        EXPECT_EQ(std::get<std::string>(params[1].second), c.second);
    }
    const StatParams params = stat.getFBParams("x");
    // This order also fixes the positions used by number in these tests: 2 is type, 4 is score, 16
    // is price and 19 is ad_unit_id. A parameter added in the middle shifts them.
    EXPECT_EQ(Keys(params), (std::vector<std::string>{"kochava_local_device_id_1",
                                                      "kochava_local_device_id_2",
                                                      "type",
                                                      "type_2",
                                                      "score",
                                                      "boss_info",
                                                      "end_state",
                                                      "ad_type",
                                                      "ad_error",
                                                      "ad_action",
                                                      "ad_ready",
                                                      "language",
                                                      "app_version",
                                                      "currentlevel",
                                                      "highestLevel",
                                                      "grantBalance",
                                                      "price",
                                                      "counter",
                                                      "kingdom",
                                                      "ad_unit_id",
                                                      "currentBalance",
                                                      "game_mode",
                                                      "game_mode_2",
                                                      "moves",
                                                      "rconfig3"}));
    // The value has to be held as a long long, and the price below as a double; std::get throws if
    // the variant holds another type.
    EXPECT_EQ(std::get<long long>(params[4].second), 1200);
    EXPECT_DOUBLE_EQ(std::get<double>(params[16].second), 1.5);
    EXPECT_EQ(std::get<std::string>(params[2].second), "") << "a null string is sent empty";
}

// Numbers appear even when untouched, as currentLevel and grantBalance do here, while a string is
// listed only once it is set.
TEST_F(PlayerStatTest, TheEngineDictionaryHasFourNumbersAndOnlyTheStringsThatAreSet) {
    PlayerStat stat(false);
    stat.type = "new_game";
    stat.type_2 = "t2";
    stat.boss_info = "1,200";
    stat.price = 0.25f;
    EXPECT_EQ(Keys(stat.getDictionary()),
              (std::vector<std::string>{"currentLevel", "grantBalance", "price", "score", "type",
                                        "type_2", "boss_info"}));
    // The text form is narrower than the dictionary: type_2 and boss_info are missing although
    // both are set, which leaves five entries instead of seven.
    const auto strings = stat.GetStringDictionary();
    EXPECT_EQ(strings.size(), 5u);
    EXPECT_FALSE(strings.contains("type_2"));
    EXPECT_FALSE(strings.contains("boss_info"));
    EXPECT_EQ(strings.at("price"), "0.25");
    EXPECT_EQ(strings.at("type"), "new_game");
}

// Until the flag is set, a name passes through unchanged even if it has a mapping. Afterwards two
// names may share one standard event, as "Join Group" and "Consent Granted" do, and a name without
// a mapping is still passed on as it is.
TEST_F(PlayerStatTest, NamesMapToStandardEventsOnlyOnceTheServiceIsUp) {
    FirebaseEventName::analyticsInitialised = false;
    EXPECT_EQ(FirebaseEventName::GetFirebaseEventFromKochavaEvent("Level Complete"),
              "Level Complete");
    FirebaseEventName::analyticsInitialised = true;
    const std::pair<const char*, const char*> cases[] = {
        {"Level Complete", "level_end"},  {"View", "view_item"},
        {"Join Group", "join_group"},     {"Consent Granted", "join_group"},
        {"Buy_Nos", "add_shipping_info"}, {"Something Else", "Something Else"}};
    for (const auto& [name, mapped] : cases)
        EXPECT_EQ(FirebaseEventName::GetFirebaseEventFromKochavaEvent(name), mapped) << name;
}

TEST_F(PlayerStatTest, BeforeRemoteConfigurationSucceedsTheServiceGetsNothingAndTheRestDo) {
    FirebaseEventName::analyticsInitialised = true;
    // Initialisation alone does not open the service: the flag above is already true, and the
    // failed configuration still holds the event back.
    rcSucceeded = false;
    PlayerStat stat;
    stat.counter = "game";
    stat.SendEvent("View");
    EXPECT_TRUE(analytics->events.empty());
    // The size is asserted first because the next line reads element 0.
    ASSERT_EQ(attribution->Recorded().size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(attribution->Recorded()[0].json)["counter"], "game");
    EXPECT_EQ(engineAnalytics->Recorded().size(), 1u);
    EXPECT_EQ(ZoltNetworkUtils::RecordedEvents(), (std::vector<std::string>{"View"}));

    rcSucceeded = true;
    stat.SendEvent("View");
    // One event and not two: the send made before the configuration succeeded was dropped, not
    // queued for later.
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "view_item");
    const StatParams& params = analytics->events[0].params;
    std::string deviceId;
    // The id is handed to a callback, and the checks below rely on that callback having run before
    // GetDeviceId returns.
    attribution->GetDeviceId([&](const std::string& id) { deviceId = id; });
    EXPECT_EQ(deviceId.size(), 32u) << "a random id per installation";
    EXPECT_EQ(std::get<std::string>(params[0].second) + std::get<std::string>(params[1].second),
              deviceId);
    // Position 19 is ad_unit_id. It carries two suffixes because the first send changed the record
    // too, even though the service did not receive it.
    EXPECT_EQ(std::get<std::string>(params[19].second), "_000000_000000")
        << "the service sees the record as it is after the suffix";
}

TEST_F(PlayerStatTest, AnalyticsOnlySendsReachNeitherAttributionNorMonitoring) {
    PlayerStat stat;
    // SendEvent reaches all four destinations; this call goes to the analytics service alone.
    stat.SendFirebaseEvent("login");
    EXPECT_EQ(analytics->events.size(), 1u);
    EXPECT_TRUE(attribution->Recorded().empty());
    EXPECT_TRUE(engineAnalytics->Recorded().empty());
    EXPECT_TRUE(ZoltNetworkUtils::RecordedEvents().empty());
}

// An event is posted when logging is on and the draw is not above the probability of its name.
// Equality passes: 0.0 against 0 posts, while 1e-9 does not. "Rating" is not in the map and counts
// as 1, so even a draw of 1.0 posts, unless logging is off.
TEST_F(PlayerStatTest, MonitoringIsSampledPerEventNameWithOneForNamesNotInTheMap) {
    struct Case {
        const char* name;
        bool logEvents;
        double draw;
        bool posted;
    };
    const Case cases[] = {
        {"View", true, 0.5, false},    {"View", true, 0.0, true}, {"View", true, 1e-9, false},
        {"Rating", true, 1.0, true},   {"Half", true, 0.5, true}, {"Half", true, 0.51, false},
        {"Rating", false, 0.0, false},
    };
    // 0.5 is exact in a float as well as a double, so the row that draws exactly 0.5 really tests
    // equality.
    rule.eventSendProbability = {{"View", 0.0f}, {"Half", 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " draw " + std::to_string(c.draw));
        // The recorded events are kept statically and would add up over the rows, while each row
        // expects 0 or 1.
        ZoltNetworkUtils::ClearRecordedAlerts();
        rule.logEventsToMonitoring = c.logEvents;
        draw = c.draw;
        PlayerStat(false).SendEvent(c.name);
        EXPECT_EQ(ZoltNetworkUtils::RecordedEvents().size(), c.posted ? 1u : 0u);
    }
}

TEST_F(PlayerStatTest, AnEventLeftOutOfMonitoringSaysWhy) {
    // The log level is global, and the message is written at Debug. The old level is put back
    // right after the send so that later tests do not inherit this one.
    const engine::LogLevel level = engine::Log::GetLevel();
    engine::Log::SetLevel(engine::LogLevel::Debug);
    rule.eventSendProbability = {{"View", 0.0f}};
    // Logging stays on, shown as True in the message, so the cause here is the draw: 0.5 is above
    // the 0 set for "View".
    draw = 0.5;
    PlayerStat(false).SendEvent("View");
    engine::Log::SetLevel(level);
    EXPECT_TRUE(logs.Contains(
        "Debug: Not logging event View to monitoring db because either LogEventsToMonitoring "
        "(True) is false or 0.5 > EventSendProbability.GetOrDefault(View, 1) (0)"));
}

TEST_F(PlayerStatTest, ARecordWithoutTheConfigurationSummaryGetsItAtSendAndSaysSo) {
    // A record built with false starts without rconfig3. SendEvent notices this, fills it from the
    // RemoteConfigInfo hook and logs both the omission and the value.
    PlayerStat stat(false);
    stat.SendEvent("View");
    EXPECT_EQ(stat.rconfig3, "{\"x\":1}");
    EXPECT_TRUE(logs.Contains("You've overridden PlayerStat without setting rconfig3!"));
    EXPECT_TRUE(logs.Contains("Setting rconfig3 to {\"x\":1}!"));
}

// "{}" and blanks count as empty like "". Offline mode only replaces an empty summary: {"a":1} is
// kept even when offline, and an empty one stays empty when online.
TEST_F(PlayerStatTest, AnEmptySummaryReadsOfflineOnlyInOfflineMode) {
    const struct {
        const char* info;
        bool offline;
        const char* expected;
    } cases[] = {{"", true, "Offline"},
                 {"{}", true, "Offline"},
                 {"  ", true, "Offline"},
                 {"", false, ""},
                 {"{\"a\":1}", true, "{\"a\":1}"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.info) + (c.offline ? " offline" : " online"));
        // The hooks are static and outlast the loop pass, so they capture copies of the row's
        // values.
        const std::string info = c.info;
        const bool offline = c.offline;
        PlayerStat::RemoteConfigInfo = [info] { return std::optional<std::string>(info); };
        PlayerStat::OfflineMode = [offline] { return offline; };
        // The default constructor reads the summary at once, so each row needs a new record made
        // after its hooks are set.
        EXPECT_EQ(PlayerStat().rconfig3, c.expected);
    }
    // The fixture's destructor does not reset this hook, so the test has to do it itself.
    PlayerStat::OfflineMode = nullptr;
}

}  // namespace
