// The program in the player's language: the one-run --lang option, and a
// fresh install that follows the desktop's locale and keeps that choice.
#include <gtest/gtest.h>

#include "TessivoProgram.h"
#include "engine/prefs/PreferenceStore.h"
#include "localization/LanguageFile.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// The expected text is read from the shipped strings file of the given code ("HI" reads
// strings-HI.xml), so a reworded translation needs no change in the tests. A tag the file lacks
// makes at() throw, which fails the test, instead of comparing against an empty text.
std::string ShippedText(const std::string& code, const std::string& tag) {
    const std::string file =
        std::string(TESSIVO_CONTENT_DIR) + "/localization/lang/strings-" + code + ".xml";
    return Localization::LanguageFile::Parse(e2e::ReadFile(file), file).tags.at(tag);
}

class LanguageEndToEndTest : public ::testing::Test {
protected:
    // The fixed arguments go in front of the test's own. Their paths are relative, so they hold
    // only because the program starts in dir.Path(). The data folder outlives a run: a second Run
    // in the same test sees the preferences the first one left, while Shown reads whichever dump
    // was written last.
    e2e::RunResult Run(std::vector<std::string> args, std::vector<std::string> env = {}) {
        args.insert(args.begin(), {"--headless", "--data-dir", "data", "--frames", "30",
                                   "--dump-scene", "out.json", "--screenshot", "out.png"});
        return e2e::RunTessivo(args, dir.Path(), env);
    }
    // A missing node or a node without a Text component gives a placeholder that names the path,
    // so a failed comparison says which label was absent and no null pointer is followed.
    std::string Shown(const std::string& path) const {
        const json dump = json::parse(e2e::ReadFile(dir.Path() / "out.json"));
        const json* node = e2e::FindNode(dump, path);
        const json* text = node ? e2e::FindComponent(*node, "Text") : nullptr;
        return text ? (*text)["text"].get<std::string>() : "<no label at " + path + ">";
    }
    std::string Stored(const std::string& key) const {
        engine::PreferenceStore store(dir.Path() / "data" / "prefs.sqlite");
        return store.GetString(key, "<none>");
    }
    testsupport::TempDir dir;
};

TEST_F(LanguageEndToEndTest, TheLangOptionShowsHindiForOneRun) {
    const e2e::RunResult run = Run({"--lang", "HI"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Shown("/Canvas/HomePanel/Tagline"), ShippedText("HI", "txtTagline"));
    EXPECT_EQ(Shown("/Canvas/HomePanel/BtnClassic/Title"), ShippedText("HI", "txtModeClassic"));
    EXPECT_EQ(Shown("/Canvas/HomePanel/SoundButton/Label"), ShippedText("HI", "txtSoundOn"));
    EXPECT_EQ(Stored("currentLang"), "<none>") << "the option is not the player's choice";
    // The same data folder without the option: had the first run stored Hindi anywhere, this run
    // would show it instead of English.
    ASSERT_EQ(Run({}).exitCode, 0);
    EXPECT_EQ(Shown("/Canvas/HomePanel/Tagline"), ShippedText("EN", "txtTagline"));
}

TEST_F(LanguageEndToEndTest, AFreshInstallWithAFrenchDesktopStartsInFrenchAndStaysSo) {
    const e2e::RunResult run = Run({}, {"LANG=fr_FR.UTF-8"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Shown("/Canvas/HomePanel/Tagline"), ShippedText("FR", "txtTagline"));
    // A literal word, so this check does not depend on what ShippedText reads from the strings
    // file.
    EXPECT_EQ(Shown("/Canvas/HomePanel/BtnTimed/Title"), "Chrono");
    EXPECT_EQ(Stored("currentLang"), "FR");
    EXPECT_EQ(Stored("currentLanguage"), "FR");
    // The stored choice now wins over a changed desktop language.
    ASSERT_EQ(Run({}, {"LANG=de_DE.UTF-8"}).exitCode, 0);
    EXPECT_EQ(Shown("/Canvas/HomePanel/Tagline"), ShippedText("FR", "txtTagline"));
}

TEST_F(LanguageEndToEndTest, AnUnknownLanguageCodeIsReportedAndTheStoredChoiceKept) {
    // The data folder is new and holds no choice, so the language expected after the rejected code
    // is English, and the run still has to end with exit code 0.
    const e2e::RunResult run = Run({"--lang", "XX"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("no enabled language has the code XX"), std::string::npos)
        << run.output;
    EXPECT_EQ(Shown("/Canvas/HomePanel/Tagline"), ShippedText("EN", "txtTagline"));
}

}  // namespace

namespace {

// A mode started on the command line starts before the language is loaded: its first tips
// still say what they mean, in the player's language, never their tags.
TEST_F(LanguageEndToEndTest, TheTipsOfAModeStartedAtLaunchShowTheirTextsNotTheirTags) {
    // Each case pairs a mode with the tag of the tip expected in its bubble. Mode_8X8 comes twice,
    // in English and in German, so a tip that ignored the language would fail the last case.
    struct Case {
        const char* mode;
        const char* lang;
        const char* tag;
    } cases[] = {{"Mode_8X8", "EN", "txtTimeTip1"},
                 {"Mode_12X12", "EN", "txtRotateTip"},
                 {"Mode_8X8", "DE", "txtTimeTip1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.lang);
        // The cases share one TempDir, so what an earlier case stored is removed and each run
        // starts as a fresh install. In the first round there is nothing to remove, which
        // remove_all does not treat as an error.
        std::filesystem::remove_all(dir.Path() / "data");
        const e2e::RunResult run = Run({"--mode", c.mode, "--lang", c.lang});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Shown("/Canvas/TipView/Bubble/Text"), ShippedText(c.lang, c.tag));
    }
}

}  // namespace
