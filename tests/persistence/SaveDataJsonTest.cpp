// Record text for files and exports: nulls are left out, and a tolerant read
// keeps every member it can while naming each one it could not convert.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "persistence/SaveDataJson.h"
#include "support/LogCapture.h"
#include "tests/persistence/SaveFilesFixture.h"

namespace {

using persistencetest::Chest;
using StandardModules::Utils::JsonConversionError;
using StandardModules::Utils::SaveDataJson;

// Fields hands each member to the visitor with its JSON name. Self can be deduced const or
// mutable, so one list can serve both writing and reading, and the order of the calls is the order
// in the text.
struct Level {
    std::string name;
    int stars = 0;
    template <class Self, class F>
    static void Fields(Self& self, F&& field) {
        field("name", self.name);
        field("stars", self.stars);
    }
    bool operator==(const Level&) const = default;
};

// Brings together a list of records, a map, an optional record and a narrow integer. The non-zero
// defaults of version and lives let a test tell a member left at its default from one set to zero.
struct World {
    int version = 1;
    std::vector<Level> levels;
    std::map<std::string, float> scores;
    std::optional<Level> current;
    std::uint8_t lives = 3;
    template <class Self, class F>
    static void Fields(Self& self, F&& field) {
        field("version", self.version);
        field("levels", self.levels);
        field("scores", self.scores);
        field("current", self.current);
        field("lives", self.lives);
    }
    bool operator==(const World&) const = default;
};

TEST(SaveDataJsonTest, WritesNullsNowhereAndDefaultsAsThemselves) {
    // Only nulls are left out: empty strings, zeros, false and empty lists are written.
    EXPECT_EQ(SaveDataJson::GetJson(Chest{}),
              R"({"id":"","gems":0,"opened":false,"weight":0.0,"rolls":[]})");
    // A string argument counts as finished JSON text and passes through unchanged, its null
    // included.
    EXPECT_EQ(SaveDataJson::GetJson(std::string(R"({"a":null})")), R"({"a":null})");
    World w;
    w.levels = {{"a", 2}};
    w.scores = {{"x", 1.5f}};
    w.current = Level{"b", 0};
    EXPECT_EQ(SaveDataJson::GetJson(w),
              R"({"version":1,"levels":[{"name":"a","stars":2}],"scores":{"x":1.5},)"
              R"("current":{"name":"b","stars":0},"lives":3})");
    EXPECT_EQ(SaveDataJson::FromJson<World>(SaveDataJson::GetJson(w), false), w);
}

TEST(SaveDataJsonTest, CollectsOneNoteForEveryBadMemberAndReturnsTheRest) {
    testsupport::LogCapture logs;
    const World world = SaveDataJson::FromJson<World>(
        R"({"version":"two","levels":[{"name":"a","stars":"many"},7,{"name":"c","stars":3}],)"
        R"("scores":{"x":1.5,"y":"high","z":null},"current":{"name":false},"lives":300})",
        true);

    // A bad member keeps its default, so version stays 1 and lives 3. The 7 in the list is
    // dropped, which moves "c" from index 2 to 1, while "a" stays with 0 stars. Scores "y" and "z"
    // get no entry, and current exists although its name was refused.
    World expected;
    expected.version = 1;
    expected.levels = {{"a", 0}, {"c", 3}};
    expected.scores = {{"x", 1.5f}};
    expected.current = Level{};
    EXPECT_EQ(world, expected);
    // Indexes in the paths count positions in the input, so the dropped 7 is levels[1]. The notes
    // are joined without a separator into a single log entry, in field order.
    const std::string notes =
        "_type must be number, but is string for: version"
        "_type must be number, but is string for: levels[0].stars"
        "_type must be object, but is number for: levels[1]"
        "_type must be number, but is string for: scores.y"
        "_type must be string, but is boolean for: current.name"
        "_value 300 does not fit for: lives";
    EXPECT_EQ(logs.Count(notes), 1);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, notes));
}

TEST(SaveDataJsonTest, NullsAreIgnoredAndACleanReadReportsNothing) {
    testsupport::LogCapture logs;
    const World world =
        SaveDataJson::FromJson<World>(R"({"version":null,"levels":null,"lives":2})", true);
    // A null acts like a missing member: version keeps its default of 1.
    EXPECT_EQ(world.version, 1);
    EXPECT_EQ(world.lives, 2);
    EXPECT_TRUE(logs.Lines().empty());
}

TEST(SaveDataJsonTest, WithoutCatchingTheFirstFailureReachesTheCaller) {
    try {
        // A fraction is not rounded into an int: 1.5 stars is an error, and its path names the
        // exact element.
        SaveDataJson::FromJson<World>(R"({"levels":[{"stars":1.5}]})", false);
        ADD_FAILURE() << "no error";
    } catch (const JsonConversionError& e) {
        EXPECT_EQ(e.Path(), "levels[0].stars");
    }
    // Text that is not JSON raises the parser's own exception type, not JsonConversionError.
    EXPECT_THROW(SaveDataJson::FromJson<World>("{not json", false), nlohmann::json::parse_error);

    testsupport::LogCapture logs;
    // With catching on, broken text yields a World of defaults, and the parser's message goes to
    // the log.
    EXPECT_EQ(SaveDataJson::FromJson<World>("{not json", true), World{});
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "_[json.exception.parse_error.101]"));
}

}  // namespace
