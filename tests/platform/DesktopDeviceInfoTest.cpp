// The desktop's system language: locale names to language names, and which
// locale variable decides.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/DesktopDeviceInfo.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

using platform::DesktopDeviceInfo;

TEST(DesktopDeviceInfoTest, NamesTheLanguageOfALocale) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // Codeset and modifier are ignored ("ar_EG.UTF-8@latin" is Arabic), a hyphen separates as well
    // as an underscore, and case does not matter. Chinese alone needs more than its language code:
    // CN gives the simplified form, TW or the script Hant the traditional one.
    for (const Case& c :
         {Case{"fr_FR.UTF-8", "French"}, Case{"de", "German"}, Case{"pt_BR.utf8", "Portuguese"},
          Case{"hi_IN", "Hindi"}, Case{"ar_EG.UTF-8@latin", "Arabic"},
          Case{"zh_CN.UTF-8", "ChineseSimplified"}, Case{"zh_TW", "ChineseTraditional"},
          Case{"zh_Hant_HK", "ChineseTraditional"}, Case{"ja_JP", "Japanese"},
          Case{"ko-KR", "Korean"}, Case{"id_ID", "Indonesian"}, Case{"C", "Unknown"},
          Case{"POSIX", "Unknown"}, Case{"C.UTF-8", "Unknown"}, Case{"", "Unknown"},
          Case{"xx_YY", "Unknown"}, Case{"EN_us", "English"}}) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(DesktopDeviceInfo::LanguageOfLocale(c.locale), c.language);
    }
}

using testsupport::ScopedEnv;

TEST(DesktopDeviceInfoTest, LcAllThenLcMessagesThenLangDecide) {
    struct Case {
        const char *all, *messages, *lang, *language;
    };
    // Each row leaves the next variable to decide. An empty LC_ALL counts as not set, so the
    // second row falls through to LC_MESSAGES.
    for (const Case& c :
         {Case{"de_DE", "fr_FR", "es_ES", "German"}, Case{"", "fr_FR", "es_ES", "French"},
          Case{nullptr, nullptr, "es_ES.UTF-8", "Spanish"},
          Case{nullptr, nullptr, nullptr, "Unknown"}}) {
        SCOPED_TRACE(c.language);
        // The guards must be in place before the call and outlive it, or the machine's own locale
        // would decide.
        ScopedEnv all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
        EXPECT_EQ(DesktopDeviceInfo().SystemLanguage(), c.language);
    }
}

}  // namespace

namespace {

// An output stream makes no directories, so they are created first. The stream is a temporary and
// closes at the end of its statement, so the text is on disk before ModelUnder reads it.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(DesktopDeviceInfoTest, TheModelComesFromTheFirmwareElseTheDeviceTree) {
    testsupport::TempDir dmi, tree, neither, productOnly;
    WriteFile(dmi.Path() / "sys/class/dmi/id/sys_vendor", "ACME Corp\n");
    WriteFile(dmi.Path() / "sys/class/dmi/id/product_name", "Laptop 13\n");
    // This tree has a device tree model too, so getting the firmware's name below shows which
    // source wins.
    WriteFile(dmi.Path() / "proc/device-tree/model", std::string("Board\0", 6));
    // The length is given because a string built from the literal alone would stop at the NUL. It
    // is 22 characters plus the NUL, which must not appear in the model.
    WriteFile(tree.Path() / "proc/device-tree/model", std::string("Raspberry Pi 4 Model B\0", 23));
    WriteFile(productOnly.Path() / "sys/class/dmi/id/product_name", "Box");
    EXPECT_EQ(DesktopDeviceInfo::ModelUnder(dmi.Path()), "ACME Corp Laptop 13");
    EXPECT_EQ(DesktopDeviceInfo::ModelUnder(tree.Path()), "Raspberry Pi 4 Model B");
    // Without a vendor the product stands alone, with no leading space.
    EXPECT_EQ(DesktopDeviceInfo::ModelUnder(productOnly.Path()), "Box");
    EXPECT_EQ(DesktopDeviceInfo::ModelUnder(neither.Path()), "n/a");
}

TEST(DesktopDeviceInfoTest, MemoryAndSystemVersionAreReadFromTheKernelsTexts) {
    // 16303428 kB / 1024 is 15921.3, cut to whole megabytes. The line is found by its label, as
    // MemTotal comes second here.
    EXPECT_EQ(DesktopDeviceInfo::MemoryOfMeminfo("MemFree: 10 kB\nMemTotal:  16303428 kB\n"),
              15921);
    EXPECT_EQ(DesktopDeviceInfo::MemoryOfMeminfo("MemTotal: lots\n"), 0);
    EXPECT_EQ(DesktopDeviceInfo::MemoryOfMeminfo("MemTotal: 1024 MB\n"), 0);
    EXPECT_EQ(DesktopDeviceInfo::MemoryOfMeminfo(""), 0);
    // The level is major * 100 + minor: 6.1 gives 601 and 5.15 gives 515. Without a readable minor
    // number it is 0.
    EXPECT_EQ(DesktopDeviceInfo::LevelOfRelease("6.1.0-18-amd64"), 601);
    EXPECT_EQ(DesktopDeviceInfo::LevelOfRelease("5.15"), 515);
    EXPECT_EQ(DesktopDeviceInfo::LevelOfRelease("6"), 0);
    EXPECT_EQ(DesktopDeviceInfo::LevelOfRelease("x.y"), 0);
    // This machine's own answers are real ones.
    const DesktopDeviceInfo desktop;
    EXPECT_GT(desktop.SystemMemoryMB(), 0);
    EXPECT_GT(desktop.SystemVersionLevel(), 300);
    EXPECT_FALSE(desktop.DeviceModel().empty());
}

}  // namespace
