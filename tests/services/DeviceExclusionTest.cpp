// Which devices get no ads: each cause alone (list, memory, system version,
// freezes of this version), the normalised model match, and the exclusion
// settings record as content and remote configuration fill it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/prefs/PlayerPrefs.h"
#include "platform/DeviceInfo.h"
#include "services/DeviceExclusionInfo.h"
#include "services/DeviceInfo.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

using StandardModules::DeviceInfo::ANRDetectorConfig;
using StandardModules::DeviceInfo::DeviceInfo;

/// A device with given facts, put in place of the desktop's answers.
class GivenDevice : public platform::DeviceInfo {
public:
    GivenDevice(std::string model, int memory, int level)
        : model_(std::move(model)), memory_(memory), level_(level) {}
    std::string SystemLanguage() const override { return "English"; }
    std::string ApplicationVersion() const override { return "1.2.0"; }
    std::string DeviceModel() const override { return model_; }
    int SystemMemoryMB() const override { return memory_; }
    int SystemVersionLevel() const override { return level_; }

private:
    std::string model_;
    int memory_, level_;
};

// Blanks here include tabs as well as spaces. The last row shows that a name of nothing but dashes
// ends up empty, which the matching has to allow for, since an empty text is contained in every
// model name.
TEST(DeviceExclusionTest, NormalisingDropsCaseBlanksAndDashes) {
    EXPECT_EQ(DeviceInfo::NormalizeName("AB-12 X"), "ab12x");
    EXPECT_EQ(DeviceInfo::NormalizeName(" Galaxy\tA-0 1 "), "galaxya01");
    EXPECT_EQ(DeviceInfo::NormalizeName("---"), "");
}

// The facts go straight into IsExcluded, so no device is installed here. Rows that test one cause
// keep the others at harmless values, 4096 MB and level 30, so an exclusion can only come from the
// cause under test.
TEST(DeviceExclusionTest, EachCauseExcludesOnItsOwn) {
    DeviceExclusionInfo settings;
    settings.memoryThreshold = 2048;
    settings.minimumSdkVersion = 26;
    // The entries are left unnormalised on purpose. "Old Phone" becomes "oldphone" and so matches
    // the model "OLD-PHONE", which no plain comparison of the two would find.
    settings.exclusionList = {"ab-12", "Old Phone"};
    struct Case {
        const char* model;
        int memory, level;
        bool excluded;
    };
    // Both limits are the lowest value still allowed: 2048 MB passes a threshold of 2048 and level
    // 26 passes a minimum of 26, while 1024 and 25 fail. The list match goes one way: "ab12x"
    // contains "ab12", but "ab1" does not.
    const Case cases[] = {
        {"Fine Tablet", 4096, 30, false},
        {"AB-12 X", 4096, 30, true},      // contains the entry once normalised
        {"ab12x", 4096, 30, true},        // equal to it
        {"OLD-PHONE", 4096, 30, true},    // another entry
        {"AB-1", 4096, 30, false},        // shorter than the entry
        {"n/a", 4096, 30, false},         // an unknown model is never listed
        {"Fine Tablet", 1024, 30, true},  // too little memory
        {"Fine Tablet", 2048, 30, false},
        {"Fine Tablet", 0, 30, false},    // unknown memory never excludes
        {"Fine Tablet", 4096, 25, true},  // too old a system
        {"Fine Tablet", 4096, 26, false},
        {"Fine Tablet", 4096, 0, false},  // unknown level never excludes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.model << " " << c.memory << " MB level " << c.level);
        EXPECT_EQ(DeviceInfo::IsExcluded(&settings, c.model, c.memory, c.level), c.excluded);
    }
    // Without a record there are no limits to break, so even 1 MB, level 1 and a model that was
    // listed above give false.
    EXPECT_FALSE(DeviceInfo::IsExcluded(nullptr, "AB-12 X", 1, 1));
    DeviceExclusionInfo noRules;
    noRules.exclusionList = {" - "};  // normalises to nothing: matches no model
    EXPECT_FALSE(DeviceInfo::IsExcluded(&noRules, "AB-12 X", 1, 1));
}

TEST(DeviceExclusionTest, TheRecordReadsContentAndTakesRemoteModels) {
    // The text "old" stands where a number belongs. Only that field falls back to 0; the threshold
    // beside it and the list are still read.
    DeviceExclusionInfo info = DeviceExclusionInfo::FromJson(
        R"({"memoryThreshold": 1024, "minimumSdkVersion": "old", "exclusionList": ["a-1"]})",
        "test.json");
    EXPECT_EQ(info.memoryThreshold, 1024);
    EXPECT_EQ(info.minimumSdkVersion, 0);
    // Entries are split at commas, trimmed and put in lower case, but keep their dashes: " B-2 "
    // is added as "b-2". The empty entry, the known "a-1" and the second "b-2" are dropped, and
    // the order of first appearance stays.
    info.AppendDevices(" B-2 ,a-1,, c3 ,b-2");
    EXPECT_EQ(info.exclusionList, (std::vector<std::string>{"a-1", "b-2", "c3"}));
    const DeviceExclusionInfo broken = DeviceExclusionInfo::FromJson("[1,", "broken.json");
    EXPECT_EQ(broken.memoryThreshold, 0);
    EXPECT_TRUE(broken.exclusionList.empty());
}

// Wholeness is judged by value and not by spelling, so "1536.0" gives 1536. 2147483647 is the
// largest int and the next number up is ignored, as is 10e024, which is valid JSON but far too
// large.
TEST(DeviceExclusionTest, ANumberOutsideTheIntRangeOrNotWholeIsIgnoredAndNamed) {
    struct Case {
        const char* value;
        int read;  // 0: ignored
    };
    const Case cases[] = {
        {"10e024", 0},    {"-1e300", 0}, {"2147483648", 0}, {"2147483647", 2147483647},
        {"1536.0", 1536}, {"1536.5", 0}, {"-4", -4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A new capture for each row keeps a message logged for one value from answering for the
        // next.
        testsupport::LogCapture logs;
        const DeviceExclusionInfo info = DeviceExclusionInfo::FromJson(
            std::string(R"({"memoryThreshold": )") + c.value + "}", "remote.json");
        EXPECT_EQ(info.memoryThreshold, c.read);
        EXPECT_EQ(logs.Contains("remote.json: \"memoryThreshold\" ignored: not a whole number"),
                  c.read == 0);
    }
}

class CurrentDeviceTest : public testsupport::EngineTest {
protected:
    // The installed device is process-wide, so it is taken out here; otherwise a GivenDevice would
    // go on answering in later tests.
    ~CurrentDeviceTest() override { platform::DeviceInfo::SetCurrent(nullptr); }
    bool Excluded(const DeviceExclusionInfo* settings, const std::string& version) {
        return DeviceInfo::IsCurrentDeviceExcluded(settings, config, version);
    }
    ANRDetectorConfig config;
};

TEST_F(CurrentDeviceTest, TheDevicesOwnFactsDecideAndTheAnswerIsLogged) {
    DeviceExclusionInfo settings;
    settings.exclusionList = {"ab-12"};
    // The second device below replaces this one within the same test, and the answer changes with
    // it: the facts are read at each call, not remembered.
    platform::DeviceInfo::SetCurrent(std::make_unique<GivenDevice>("AB-12 X", 3000, 31));
    EXPECT_TRUE(Excluded(&settings, "1.2.0"));
    EXPECT_TRUE(logs.Contains("Is our device [model:AB-12 X, ram:3000, sdk:31] excluded? true"));
    platform::DeviceInfo::SetCurrent(std::make_unique<GivenDevice>("CD-34", 3000, 31));
    EXPECT_FALSE(Excluded(&settings, "1.2.0"));
    EXPECT_EQ(DeviceInfo::GetSDKVersion(), 31);
}

// The count excludes from the limit upwards: 2 of 2 and 3 of 2 do, 1 of 2 does not. The settings
// are null throughout, so nothing else can be the cause.
TEST_F(CurrentDeviceTest, FreezesOfThisVersionExcludeEvenWithoutSettings) {
    platform::DeviceInfo::SetCurrent(std::make_unique<GivenDevice>("CD-34", 3000, 31));
    struct Case {
        int count, until;
        const char* version;
        bool excluded;
    };
    const Case cases[] = {
        {1, 2, "1.2.0", false}, {2, 2, "1.2.0", true},  {3, 2, "1.2.0", true},
        {2, 3, "1.2.0", false}, {2, 2, "1.3.0", false},  // an update starts a new count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " of " << c.until << " in " << c.version);
        // The version is part of the key, so a question about 1.3.0 finds no count and
        // DetectedANRs gives 0.
        engine::PlayerPrefs::SetInt("ANRCount-1.2.0", c.count);
        config.anrCountUntilAdBlock = c.until;
        // Without this, the message from the third row would still be there when the fourth
        // expects none.
        logs.Clear();
        EXPECT_EQ(Excluded(nullptr, c.version), c.excluded);
        EXPECT_EQ(logs.Contains("Detected ANR flag, excluding device for this version."),
                  c.excluded);
        EXPECT_EQ(DeviceInfo::DetectedANRs(c.version),
                  c.version == std::string("1.2.0") ? c.count : 0);
    }
}

}  // namespace
