// The desktop's system language: locale names to language names, and which
// locale variable decides.
#include <gtest/gtest.h>

#include "platform/DesktopDeviceInfo.h"
#include "support/ScopedEnv.h"

namespace {

using platform::DesktopDeviceInfo;

// The tests take the lookup in two halves. The first hands locale strings straight to the static
// LanguageOfLocale, with no environment involved; the second sets three environment variables,
// builds a new DesktopDeviceInfo and asks it for SystemLanguage, so a failure there alone points
// at the choice of variable.
TEST(DesktopDeviceInfoTest, NamesTheLanguageOfALocale) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // Chinese is split by region or script: CN gives simplified, TW and Hant give traditional.
    // Hyphens work like underscores, and EN_us shows that letter case does not matter.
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
    for (const Case& c :
         {Case{"de_DE", "fr_FR", "es_ES", "German"}, Case{"", "fr_FR", "es_ES", "French"},
          Case{nullptr, nullptr, "es_ES.UTF-8", "Spanish"},
          Case{nullptr, nullptr, nullptr, "Unknown"}}) {
        SCOPED_TRACE(c.language);
        // In the second row LC_ALL is empty, and French must win: an empty variable is passed
        // over, not read as Unknown.
        ScopedEnv all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
        EXPECT_EQ(DesktopDeviceInfo().SystemLanguage(), c.language);
    }
}

}  // namespace
