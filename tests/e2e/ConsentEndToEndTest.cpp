// The data-settings popup in the real program: a player who was asked for
// consent finds the data-settings row in the settings, which opens the popup
// over them; its Close button returns to the settings.
#include <gtest/gtest.h>

#include <string>

#include "TessivoProgram.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

bool Active(const json& dump, const std::string& path) {
    const json* node = e2e::FindNode(dump, path);
    return node && node->value("active", false);
}

TEST(ConsentEndToEndTest, TheDataSettingsRowOpensThePopupAndCloseReturnsToSettings) {
    testsupport::TempDir dir;
    const auto data = dir.Path() / "data";
    e2e::SeedNoDailyRewardDue(data);
    {
        engine::PreferenceStore store(data / "prefs.sqlite");
        store.SetInt("ConsentRequired", 1);
        store.Flush();
    }
    const e2e::RunResult run =
        e2e::RunTessivo({"--headless", "--data-dir", "data", "--seed", "5", "--script",
                         e2e::Script("consent_settings.script").string()},
                        dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto dump = [&](const char* file) {
        return json::parse(e2e::ReadFile(dir.Path() / file));
    };
    const json settings = dump("consent_settings.json");
    EXPECT_TRUE(Active(settings, "/Canvas/Settings/Window/DataSettings"));
    EXPECT_FALSE(Active(settings, "/Canvas/ConsentSetting"));
    const json open = dump("consent.json");
    EXPECT_TRUE(Active(open, "/Canvas/ConsentSetting"));
    EXPECT_TRUE(Active(open, "/Canvas/Settings"));
    EXPECT_EQ(
        e2e::ComponentAt(open, "/Canvas/ConsentSetting/Window/Title", "Text").value("text", ""),
        "Your data");
    const json closed = dump("consent_closed.json");
    EXPECT_FALSE(Active(closed, "/Canvas/ConsentSetting"));
    EXPECT_TRUE(Active(closed, "/Canvas/Settings"));
}

}  // namespace
