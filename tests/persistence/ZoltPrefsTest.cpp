/*
 * Checks the preference calls against two places at once: the engine's store, which lasts over a
 * restart, and the mirror, which lists what this run has touched. Tests prepare the store directly
 * through Store(), so the mirror shows only what ZoltPrefs itself did. Most tests run a table of
 * cases and call DeleteAll() before each one, which empties both places. Disk content is examined
 * through a second store on the same file or through Restart().
 */
#include "persistence/ZoltPrefs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/EngineFixture.h"

namespace {

using namespace std::chrono_literals;
using Value = ZoltPrefs::Value;
using Stored = engine::PreferenceStore::Value;
using Mirror = ZoltPrefs::Mirror;

// A null string is a value of its own in the mirror, different from an empty one. Naming the
// optional type puts it in the string alternative of the variant.
Value NullString() {
    return std::optional<std::string>();
}
Value Text(std::string s) {
    return std::optional<std::string>(std::move(s));
}

class ZoltPrefsTest : public testsupport::EngineTest {
protected:
    engine::PreferenceStore& Store() { return App().Prefs(); }
    std::optional<Stored> StoredAt(std::string_view key) { return Store().Get(key); }
    // Picks the setter by the kind the variant holds, so a test can place a value of the wrong
    // kind under a key. It bypasses ZoltPrefs and leaves no trace in the mirror.
    void Put(std::string_view key, const Stored& value) {
        if (auto* i = std::get_if<std::int32_t>(&value)) return Store().SetInt(key, *i);
        if (auto* f = std::get_if<float>(&value)) return Store().SetFloat(key, *f);
        Store().SetString(key, std::get<std::string>(value));
    }
    std::vector<std::string> ErrorLines() {
        std::vector<std::string> lines;
        for (auto& [level, message] : logs.Lines())
            if (level == engine::LogLevel::Error) lines.push_back(message);
        return lines;
    }
};

// ---- booleans ----

TEST_F(ZoltPrefsTest, OnlyAStoredOneReadsAsTrue) {
    struct Case {
        const char* name;
        std::optional<std::int32_t> stored;
        bool defaultValue;
        bool expected;
    };
    // Booleans are stored as integers, and the default counts only when the key is absent. A
    // stored 2 or -1 reads as false even where the default is true.
    const Case cases[] = {
        {"two", 2, true, false},
        {"one", 1, false, true},
        {"zero", 0, true, false},
        {"minus one", -1, true, false},
        {"absent, default true", std::nullopt, true, true},
        {"absent, default false", std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoltPrefs::DeleteAll();
        if (c.stored) Store().SetInt("flag", *c.stored);
        EXPECT_EQ(ZoltPrefs::GetBool("flag", c.defaultValue), c.expected);
        EXPECT_EQ(Store().HasKey("flag"), c.stored.has_value()) << "a getter must not write";
        // The mirror gets the integer that was read, not the boolean that was returned: for a
        // stored 2 it holds 2 although GetBool gives false.
        const std::int32_t read = c.stored.value_or(c.defaultValue ? 1 : 0);
        EXPECT_EQ(ZoltPrefs::GetPrefs(), (Mirror{{"flag", read}}));
    }
}

TEST_F(ZoltPrefsTest, ToggleStoresTheNegationOfWhatGetBoolReads) {
    Store().SetInt("flag", 2);  // reads as false, so the first toggle turns it on
    std::vector<std::pair<bool, std::optional<Stored>>> seen;
    // Starting from 2 the stored values run 1, 0, 1, each equal to the returned boolean.
    for (int i = 0; i < 3; ++i) {
        const bool result = ZoltPrefs::Toggle("flag");
        seen.emplace_back(result, StoredAt("flag"));
    }
    // An absent key reads as false, so its first toggle stores 1.
    const bool fromAbsent = ZoltPrefs::Toggle("absent");
    seen.emplace_back(fromAbsent, StoredAt("absent"));
    ZoltPrefs::SetBool("other", false);
    // The default of true makes the difference visible: false can only come from the stored 0.
    const bool other = ZoltPrefs::GetBool("other", true);
    seen.emplace_back(other, StoredAt("other"));
    const std::vector<std::pair<bool, std::optional<Stored>>> expected = {{true, Stored{1}},
                                                                          {false, Stored{0}},
                                                                          {true, Stored{1}},
                                                                          {true, Stored{1}},
                                                                          {false, Stored{0}}};
    EXPECT_EQ(seen, expected);
}

// ---- plain getters and the mirror ----

// A getter returns the stored value of its kind, else its default; either way it
// records what it returned and leaves the store as it was.
TEST_F(ZoltPrefsTest, GettersRecordWhatTheyReturnAndNeverWrite) {
    struct Case {
        const char* name;
        std::optional<Stored> stored;
        std::function<Value()> read;
        Value expected;
    };
    // A value of another kind counts as absent and is not converted: the string "9" read as an int
    // gives the default 7, and the int 3 read as a float gives 2.5. A stored empty string is a
    // real value and wins over the default.
    const Case cases[] = {
        {"absent int", std::nullopt, [] { return Value{ZoltPrefs::GetInt("k", 7)}; }, 7},
        {"stored int", Stored{3}, [] { return Value{ZoltPrefs::GetInt("k", 7)}; }, 3},
        {"int over a string", Stored{"9"}, [] { return Value{ZoltPrefs::GetInt("k", 7)}; }, 7},
        {"absent float", std::nullopt, [] { return Value{ZoltPrefs::GetFloat("k", 0.5f)}; }, 0.5f},
        {"float over an int", Stored{3}, [] { return Value{ZoltPrefs::GetFloat("k", 2.5f)}; },
         2.5f},
        {"absent string", std::nullopt, [] { return Value{ZoltPrefs::GetString("k", "fallback")}; },
         Text("fallback")},
        {"absent string, null default", std::nullopt,
         [] { return Value{ZoltPrefs::GetString("k")}; }, NullString()},
        {"string over a float", Stored{1.5f}, [] { return Value{ZoltPrefs::GetString("k")}; },
         NullString()},
        {"stored empty string", Stored{""}, [] { return Value{ZoltPrefs::GetString("k", "x")}; },
         Text("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoltPrefs::DeleteAll();
        if (c.stored) Put("k", *c.stored);
        EXPECT_EQ(c.read(), c.expected);
        // After a read with the wrong kind the old value is still there with its own kind, and a
        // default is not stored.
        EXPECT_EQ(StoredAt("k"), c.stored);
        EXPECT_EQ(ZoltPrefs::GetPrefs(), (Mirror{{"k", c.expected}}));
    }
}

TEST_F(ZoltPrefsTest, MirrorHoldsTheLastValueOfEveryKeyTouchedThisRun) {
    // Both keys go in behind the mirror's back. Neither may appear in it later, although HasKey
    // asks about "probed".
    Store().SetInt("untouched", 1);
    Store().SetInt("probed", 1);
    // The reference is taken before the first change and must follow all later ones. The map is
    // therefore updated in place, and the address check at the end confirms it.
    const Mirror& live = ZoltPrefs::GetPrefs();
    ZoltPrefs::SetInt("score", 10);
    ZoltPrefs::SetFloat("volume", 0.25f);
    ZoltPrefs::SetString("name", "Ada");
    ZoltPrefs::SetInt("score", 12);
    ZoltPrefs::GetString("missing");
    ZoltPrefs::SetBool("sound", true);
    ZoltPrefs::SetInt("gone", 5);
    ZoltPrefs::DeleteKey("gone");
    EXPECT_TRUE(ZoltPrefs::HasKey("probed"));
    EXPECT_FALSE(ZoltPrefs::HasKey("gone"));
    // A repeated key holds its latest value, a deleted key is gone, a failed string read leaves
    // null and a boolean shows as an int.
    EXPECT_EQ(live, (Mirror{{"score", 12},
                            {"volume", 0.25f},
                            {"name", Text("Ada")},
                            {"missing", NullString()},
                            {"sound", 1}}));
    EXPECT_EQ(&live, &ZoltPrefs::GetPrefs());
    EXPECT_EQ(StoredAt("score"), Stored{12});
}

TEST_F(ZoltPrefsTest, MirrorStartsEmptyAtEachLaunchWhileTheStoreKeepsItsValues) {
    ZoltPrefs::SetInt("score", 12);
    // The default 7 goes to the mirror alone, so the key does not exist after the restart.
    ZoltPrefs::GetInt("absent", 7);
    Restart();
    EXPECT_TRUE(ZoltPrefs::GetPrefs().empty());
    EXPECT_TRUE(ZoltPrefs::HasKey("score"));
    EXPECT_FALSE(ZoltPrefs::HasKey("absent"));
    EXPECT_TRUE(ZoltPrefs::GetPrefs().empty()) << "HasKey must not touch the mirror";
    // The test never calls Save(), so ending a run must keep values that were still pending.
    EXPECT_EQ(ZoltPrefs::GetInt("score", 0), 12);
}

TEST_F(ZoltPrefsTest, DeleteAllEmptiesStoreAndMirrorDurably) {
    Store().SetString("stored only", "x");
    ZoltPrefs::SetInt("score", 3);
    ZoltPrefs::GetFloat("volume", 1);
    // Puts the score on disk first. Without this, the empty store after the restart could also
    // mean that nothing had ever been written.
    ASSERT_TRUE(ZoltPrefs::Save());
    ZoltPrefs::DeleteAll();
    EXPECT_TRUE(Store().All().empty());
    EXPECT_TRUE(ZoltPrefs::GetPrefs().empty());
    Restart();
    EXPECT_TRUE(Store().All().empty());
}

// Setters leave the disk alone; Save() and the engine's pause flush write it.
TEST_F(ZoltPrefsTest, ValuesReachTheDiskOnSaveAndOnPauseOnly) {
    struct Case {
        const char* name;
        std::function<void()> flush;
    };
    const Case cases[] = {
        // Save hands the changes to the store's writer; waiting shows they reach the disk.
        {"Save",
         [this] {
             EXPECT_TRUE(ZoltPrefs::Save());
             EXPECT_TRUE(Store().WaitForFlushes());
         }},
        {"pause", [this] { App().SetPaused(true); }},
        {"pause from the host",
         [this] {
             // Sets the pause in the backend's next input, which takes effect when Frame() runs a
             // step.
             Backend().next.pauseChanged = true;
             Backend().next.paused = true;
             Frame();
         }},
    };
    std::int32_t value = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoltPrefs::SetInt("score", ++value);
        // A fresh store on the same file shows what is on disk without disturbing the running one.
        // Each case writes a new number, 1, 2 and 3, so a value flushed by an earlier case cannot
        // pass for the current one.
        EXPECT_NE(engine::PreferenceStore(Store().File()).Get("score"), Stored{value});
        c.flush();
        EXPECT_EQ(engine::PreferenceStore(Store().File()).Get("score"), Stored{value});
        // Resumes the application, so that the next case's pause is a change again and causes a
        // flush.
        App().SetPaused(false);
    }
}

// ---- counters ----

enum class Op { Increment, IncrementWrapping, Decrement, DecrementWrapping };

// One row of a counter table. An empty stored value means the key is absent. The default matters
// for the two increments only, since the decrements take none and start from 0.
template <class T>
struct CounterCase {
    const char* name;
    Op op;
    std::optional<T> stored;
    T amount, min, max, defaultValue;
    T expected;
};

template <class T>
T RunCounter(const CounterCase<T>& c) {
    switch (c.op) {
        case Op::Increment:
            return ZoltPrefs::Increment("n", c.amount, c.min, c.max, c.defaultValue);
        case Op::IncrementWrapping:
            return ZoltPrefs::IncrementWrapping("n", c.amount, c.min, c.max, c.defaultValue);
        case Op::Decrement:
            return ZoltPrefs::Decrement("n", c.amount, c.min, c.max);
        case Op::DecrementWrapping:
            return ZoltPrefs::DecrementWrapping("n", c.amount, c.min, c.max);
    }
    // Each operation returns above; this satisfies the requirement of a return value for a number
    // outside the enum.
    return T{};
}

// Each case starts from an empty store; the result must be returned, stored and mirrored.
template <class T, std::size_t N>
void CheckCounters(engine::PreferenceStore& store, const CounterCase<T> (&cases)[N]) {
    for (const CounterCase<T>& c : cases) {
        SCOPED_TRACE(c.name);
        ZoltPrefs::DeleteAll();
        // Stores the start value in the kind the counter reads. A float counter over a stored int
        // would find the wrong kind and start from its default.
        if constexpr (std::is_same_v<T, float>) {
            if (c.stored) store.SetFloat("n", *c.stored);
        } else {
            if (c.stored) store.SetInt("n", *c.stored);
        }
        EXPECT_EQ(RunCounter(c), c.expected);
        // The comparison covers the kind as well as the number, so a float counter has to store a
        // float even for a whole result.
        EXPECT_EQ(store.Get("n"), Stored{c.expected});
        EXPECT_EQ(ZoltPrefs::GetPrefs(), (Mirror{{"n", c.expected}}));
    }
}

TEST_F(ZoltPrefsTest, IntCountersStoreTheirResultAndReturnItReadBack) {
    constexpr std::int32_t kMax = INT32_MAX, kMin = INT32_MIN;
    // Wrapping moves by max - min until the result lies in the range, with both ends allowed. In 0
    // to 3 the period is 3: 3 + 1 = 4 gives 1, 0 - 1 = -1 gives 2, 3 + 7 = 10 gives 1 after three
    // periods, and 2 + 1 = 3 stays. The last rows need wider arithmetic than 32 bits: 0 -
    // INT32_MIN is 2147483648 and clamps to max, and in the wide wrap both the sum and the period
    // are 4294967294, which leaves 0.
    const CounterCase<std::int32_t> cases[] = {
        {"clamps at max", Op::Increment, 9, 5, 0, 10, 0, 10},
        {"clamps at min", Op::Increment, 2, -5, 0, 10, 0, 0},
        {"absent starts from the caller's default", Op::Increment, {}, 1, 0, 10, 4, 5},
        {"default is clamped too", Op::Increment, {}, 0, 0, 10, 40, 10},
        {"decrement inside the range", Op::Decrement, 5, 2, 0, 10, 0, 3},
        {"decrement of absent starts from 0", Op::Decrement, {}, 1, -10, 10, 0, -1},
        {"decrement clamps at min", Op::Decrement, {}, 1, 0, 10, 0, 0},
        {"wraps past max by the period max - min", Op::IncrementWrapping, 3, 1, 0, 3, 0, 1},
        {"wraps below min", Op::IncrementWrapping, 0, -1, 0, 3, 0, 2},
        {"max itself stays max", Op::IncrementWrapping, 2, 1, 0, 3, 0, 3},
        {"several periods at once", Op::IncrementWrapping, 3, 7, 0, 3, 0, 1},
        {"absent wrapping starts from the default", Op::IncrementWrapping, {}, 1, 0, 3, 3, 1},
        {"decrement wraps like a negative increment", Op::DecrementWrapping, 0, 1, 0, 3, 0, 2},
        {"wrapping decrement of absent starts from 0", Op::DecrementWrapping, {}, 1, 0, 3, 0, 2},
        {"empty range keeps min", Op::IncrementWrapping, 5, 1, 2, 2, 0, 2},
        {"inverted range keeps min", Op::DecrementWrapping, 5, 1, 3, 0, 0, 3},
        {"no overflow at the int limit", Op::Increment, kMax, 1, 0, kMax, 0, kMax},
        {"no overflow negating the int minimum", Op::Decrement, 0, kMin, kMin, kMax, 0, kMax},
        {"wide wrap without overflow", Op::IncrementWrapping, kMax, kMax, kMin + 1, kMax, 0, 0},
    };
    CheckCounters(Store(), cases);
}

TEST_F(ZoltPrefsTest, FloatCountersStoreTheirResultAndReturnItReadBack) {
    const float inf = std::numeric_limits<float>::infinity();
    // The small amounts are sums of powers of two, so exact comparison works: 0.75 + 0.5 = 1.25
    // gives 0.25, and 0.25 - 0.5 = -0.25 gives 0.75. Taking 1 away from 1e30 does not change a
    // float, so wrapping by repeated subtraction would never end. Such an amount is a whole number
    // of periods and lands on an end: max from above, min from below. Infinity has no remainder
    // and gives min.
    const CounterCase<float> cases[] = {
        {"clamps at max", Op::Increment, 0.75f, 0.5f, 0, 1, 0, 1},
        {"absent starts from the caller's default", Op::Increment, {}, 0.25f, 0, 1, 0.5f, 0.75f},
        {"decrement of absent clamps at min", Op::Decrement, {}, 0.5f, 0, 1, 0, 0},
        {"wraps past max", Op::IncrementWrapping, 0.75f, 0.5f, 0, 1, 0, 0.25f},
        {"max itself stays max", Op::IncrementWrapping, 0.5f, 0.5f, 0, 1, 0, 1},
        {"wraps below min", Op::DecrementWrapping, 0.25f, 0.5f, 0, 1, 0, 0.75f},
        {"a huge amount ends", Op::IncrementWrapping, 0, 1e30f, 0, 1, 0, 1},
        {"a huge negative amount ends", Op::IncrementWrapping, 0, -1e30f, 0, 1, 0, 0},
        {"an infinite amount gives min", Op::IncrementWrapping, 0.5f, inf, 0, 1, 0, 0},
        {"empty range keeps min", Op::DecrementWrapping, 0.5f, 0.25f, 1, 1, 0, 1},
    };
    CheckCounters(Store(), cases);
}

// ---- dates ----

PrefDate Date(std::chrono::year_month_day day, std::chrono::seconds time) {
    // A day converts to its midnight in system time, so the sum involves no local time zone.
    return std::chrono::sys_days{day} + time;
}

TEST_F(ZoltPrefsTest, DatesRoundTripAsInvariantTextAcrossARestart) {
    using std::chrono::year;
    // The fallback differs from the stored date, so a failed parse cannot pass unnoticed.
    const PrefDate fallback = Date(year{2000} / 1 / 1, 0s);
    // A leap day in its last second: a wrong calendar rule or any shift of the clock would change
    // the text.
    const PrefDate date = Date(year{2024} / 2 / 29, 23h + 59min + 59s);
    ZoltPrefs::SetDate("lastPlayed", date);
    EXPECT_EQ(StoredAt("lastPlayed"), Stored{"02/29/2024 23:59:59"});
    EXPECT_EQ(ZoltPrefs::GetDate("lastPlayed", fallback), date);
    Restart();
    EXPECT_EQ(ZoltPrefs::GetDate("lastPlayed", fallback), date);
    // The mirror was empty after the restart, so this entry comes from GetDate alone. It holds the
    // text form, not a date.
    EXPECT_EQ(ZoltPrefs::GetPrefs(), (Mirror{{"lastPlayed", Text("02/29/2024 23:59:59")}}));
}

TEST_F(ZoltPrefsTest, GetDateStoresTheDefaultWhenNothingUsableIsThere) {
    const PrefDate fallback = Date(std::chrono::year{2023} / 7 / 4, 9h + 5min + 3s);
    // GetDate differs from the plain getters in that it writes. When the key is absent, empty or
    // not a string, the default is stored as text, so the number 42 is replaced by a value of
    // another kind.
    const std::pair<const char*, std::optional<Stored>> cases[] = {
        {"absent", std::nullopt}, {"empty", Stored{""}}, {"a number", Stored{42}}};
    for (const auto& [name, stored] : cases) {
        SCOPED_TRACE(name);
        ZoltPrefs::DeleteAll();
        if (stored) Put("installed", *stored);
        EXPECT_EQ(ZoltPrefs::GetDate("installed", fallback), fallback);
        // Month, day and hour are below ten here, which shows that each is padded to two digits.
        EXPECT_EQ(StoredAt("installed"), Stored{"07/04/2023 09:05:03"});
        EXPECT_EQ(ZoltPrefs::GetPrefs(), (Mirror{{"installed", Text("07/04/2023 09:05:03")}}));
    }
}

TEST_F(ZoltPrefsTest, GetDateKeepsUnparsableTextAndLogsIt) {
    const PrefDate fallback = Date(std::chrono::year{2000} / 1 / 1, 0s);
    // Three ways to fail: no date at all, a day February does not have, and a real date without
    // the leading zeros the format demands.
    for (const char* text : {"garbage", "02/30/2024 10:00:00", "2/3/2024 10:00:00"}) {
        SCOPED_TRACE(text);
        ZoltPrefs::DeleteAll();
        // DeleteAll() does not empty the log, and the check below expects exactly one error for
        // each text.
        logs.Clear();
        Store().SetString("lastPlayed", text);
        EXPECT_EQ(ZoltPrefs::GetDate("lastPlayed", fallback), fallback);
        // Text that cannot be parsed stays as it was, unlike an empty string, which would be
        // replaced by the default.
        EXPECT_EQ(StoredAt("lastPlayed"), Stored{text});
        const std::vector<std::string> errors = ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        const std::string head =
            "Error parsing saved date for key lastPlayed: " + std::string(text) + "\n";
        EXPECT_EQ(errors[0].substr(0, head.size()), head);
        EXPECT_GT(errors[0].size(), head.size()) << "the parser's message follows";
    }
}

}  // namespace
