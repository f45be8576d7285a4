/*
 * Feeds whole JSON documents to ZoltPrefs::SetPrefs and compares what arrives in the engine's
 * store, in the mirror behind GetPrefs and in the file on disk. Entries the import skips show up
 * only as error lines, read from the captured log in the order they were written. A second store
 * opened on the same file, and a restart, show what was really flushed. The last test breaks an
 * import halfway through a log listener.
 */
#include "persistence/ZoltPrefs.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/EngineFixture.h"

namespace {

using Stored = engine::PreferenceStore::Value;
using StoredMap = std::map<std::string, Stored, std::less<>>;

class ZoltPrefsImportTest : public testsupport::EngineTest {
protected:
    engine::PreferenceStore& Store() { return App().Prefs(); }
    std::vector<std::string> ErrorLines() {
        std::vector<std::string> lines;
        for (auto& [level, message] : logs.Lines())
            if (level == engine::LogLevel::Error) lines.push_back(message);
        return lines;
    }
};

TEST_F(ZoltPrefsImportTest, StoresEachKindInDocumentOrderSkipsTheRestAndFlushes) {
    const auto prefs = nlohmann::ordered_json::parse(R"({
        "small": 7, "negative": -3, "int max": 2147483647,
        "wide": 4294967297, "wide negative": -4294967297, "just over": 2147483648,
        "ratio": 0.25, "whole float": 2.0, "beyond float": 1e300,
        "name": "Zolt", "empty": "",
        "flag": true, "nothing": null, "list": [1, 2], "nested": {"a": 1}
    })");
    ASSERT_TRUE(ZoltPrefs::SetPrefs(prefs));

    // Integers keep their low 32 bits: 4294967297 is 2^32 + 1 and gives 1, and 2147483648 turns
    // into INT32_MIN. Numbers written with a point or exponent become floats, so 1e300 gives
    // infinity and 2.0 stays a float.
    const StoredMap expected = {
        {"small", 7},
        {"negative", -3},
        {"int max", INT32_MAX},
        {"wide", 1},
        {"wide negative", -1},
        {"just over", INT32_MIN},
        {"ratio", 0.25f},
        {"whole float", 2.0f},
        {"beyond float", std::numeric_limits<float>::infinity()},
        {"name", "Zolt"},
        {"empty", ""},
    };
    EXPECT_EQ(Store().All(), expected);
    EXPECT_EQ(ZoltPrefs::GetPrefs().size(), expected.size())
        << "the skipped kinds are not mirrored";
    EXPECT_EQ(ZoltPrefs::GetPrefs().at("name"),
              ZoltPrefs::Value{std::optional<std::string>("Zolt")});
    // Document order, not sorted order (which would put "list" before "nothing").
    EXPECT_EQ(ErrorLines(), (std::vector<std::string>{
                                "Unhandled pref type boolean!", "Unhandled pref type null!",
                                "Unhandled pref type array!", "Unhandled pref type object!"}));

    // The import has handed over its changes itself, without a call to Save(). The writing may
    // still be going on, so the test waits before it opens the file again.
    EXPECT_FALSE(Store().HasPendingChanges());
    EXPECT_TRUE(Store().WaitForFlushes());
    engine::PreferenceStore onDisk(Store().File());
    EXPECT_EQ(onDisk.All(), expected);
    Restart();
    EXPECT_EQ(Store().All(), expected);
}

TEST_F(ZoltPrefsImportTest, AcceptsASortedJsonObjectToo) {
    // nlohmann::json is a different type from ordered_json and iterates in key order, so SetPrefs
    // must accept both.
    ASSERT_TRUE(ZoltPrefs::SetPrefs(nlohmann::json::parse(R"({"b": "x", "a": 1})")));
    EXPECT_EQ(Store().All(), (StoredMap{{"a", 1}, {"b", "x"}}));
}

TEST_F(ZoltPrefsImportTest, RefusesAnythingButAnObject) {
    // An array of key and value pairs looks much like an object, yet it is refused whole with a
    // single error.
    EXPECT_FALSE(ZoltPrefs::SetPrefs(nlohmann::ordered_json::parse(R"([["a", 1]])")));
    EXPECT_TRUE(Store().All().empty());
    EXPECT_EQ(ErrorLines().size(), 1u);
}

// An exception ends the import where it happens: earlier entries stay written,
// later ones are not, and the flush at the end does not run.
TEST_F(ZoltPrefsImportTest, AnExceptionMidImportPropagatesWithoutTheFlush) {
    // Starts with nothing pending, so the pending change at the end can only come from the broken
    // import.
    ASSERT_TRUE(ZoltPrefs::Save());
    // Throws when the import logs the skipped "flag", after "before" is stored and ahead of
    // "after".
    const int listener = engine::Log::AddListener([](engine::LogLevel, std::string_view message) {
        if (message.find("Unhandled pref type") != std::string_view::npos)
            throw std::runtime_error("listener");
    });
    const auto prefs = nlohmann::ordered_json::parse(R"({"before": 1, "flag": true, "after": 2})");
    EXPECT_THROW(ZoltPrefs::SetPrefs(prefs), std::runtime_error);
    // The listener would go on throwing in later tests if it stayed registered.
    engine::Log::RemoveListener(listener);
    EXPECT_EQ(Store().All(), (StoredMap{{"before", 1}}));
    EXPECT_TRUE(Store().HasPendingChanges());
}

}  // namespace
