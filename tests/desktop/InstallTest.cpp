// The program as `cmake --install` lays it out in a fresh prefix: played from
// another folder with the content installed beside it (the prefix moved, the
// program reached through a link), and the desktop entry, AppStream metadata,
// icons and manual checked by the desktop's own validators.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TessivoProgram.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kId = TESSIVO_DESKTOP_ID;

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        const e2e::RunResult install = e2e::RunProgram(
            TESSIVO_CMAKE, {"--install", TESSIVO_BUILD_DIR, "--prefix", Prefix()}, dir.Path());
        ASSERT_EQ(install.exitCode, 0) << install.output;
    }
    std::string Prefix() const { return (dir.Path() / "prefix").string(); }
    fs::path Installed(const std::string& file) const { return fs::path(Prefix()) / file; }
    /// A fresh folder under the test's own.
    fs::path Folder(const std::string& name) const {
        fs::create_directories(dir.Path() / name);
        return dir.Path() / name;
    }
    /// The rendered manual, one line per paragraph: no filling, no hyphenation.
    std::string Manual() const {
        const e2e::RunResult man =
            e2e::RunProgram("groff",
                            {"-man", "-Tutf8", "-ww", "-P-cbou", "-rLL=1000n", "-rHY=0",
                             Installed("share/man/man6/tessivo.6").string()},
                            Folder("man"));
        EXPECT_EQ(man.exitCode, 0) << man.output;
        EXPECT_EQ(man.output.find(": warning"), std::string::npos) << man.output;
        return man.output;
    }

    testsupport::TempDir dir;
};

TEST_F(InstallTest, TheInstalledProgramPlaysFromAnyFolderWithTheContentBesideIt) {
    // A prefix moved whole, and the program reached through a link from a folder of its own.
    const fs::path moved = dir.Path() / "moved";
    fs::rename(Prefix(), moved);
    const fs::path link = Folder("bin") / "tessivo";
    fs::create_symlink(moved / "bin" / "tessivo", link);
    const fs::path play = Folder("play");
    e2e::SeedNoDailyRewardDue(play / "data");
    // Offline, as every test run of the program: a test never reaches the internet.
    const std::vector<std::string> firstMove{
        "--headless", "--offline",
        "--mode",     "Mode_9X9",
        "--seed",     "7",
        "--data-dir", "data",
        "--script",   e2e::Script("first_move.script").string()};

    const e2e::RunResult run = e2e::RunProgram(link, firstMove, play);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    {
        engine::PreferenceStore store(play / "data" / "prefs.sqlite");
        const json saved = json::parse(store.GetString("gameProgress_Mode_9X9", "null"));
        ASSERT_TRUE(saved.is_object()) << "no saved game";
        EXPECT_EQ(saved["score"], 10) << "seed 7 deals a single cell, dropped on the centre";
    }

    // Without a file the game cannot start without, the installed program names the
    // installed folder: it never reads the source tree's.
    fs::remove(moved / "share" / "tessivo" / "templates" / "Block.json");
    const e2e::RunResult broken = e2e::RunProgram(link, firstMove, play);
    EXPECT_EQ(broken.exitCode, 3) << broken.output;
    EXPECT_NE(broken.output.find((moved / "share" / "tessivo").string()), std::string::npos)
        << broken.output;

    std::vector<std::string> overridden = firstMove;
    overridden.insert(overridden.end(), {"--content-dir", TESSIVO_CONTENT_DIR});
    const e2e::RunResult given = e2e::RunProgram(link, overridden, play);
    EXPECT_EQ(given.exitCode, 0) << "--content-dir wins\n" << given.output;
}

TEST_F(InstallTest, TheDesktopEntryAndMetadataPassTheDesktopsValidators) {
    const fs::path work = Folder("check");
    const fs::path entry = Installed("share/applications/" + kId + ".desktop");
    const fs::path metainfo = Installed("share/metainfo/" + kId + ".metainfo.xml");

    const e2e::RunResult desktop = e2e::RunProgram("desktop-file-validate", {entry}, work);
    EXPECT_EQ(desktop.exitCode, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "") << "no warnings either";
    const e2e::RunResult appstream =
        e2e::RunProgram("appstreamcli", {"validate", "--no-net", "--strict", metainfo}, work);
    EXPECT_EQ(appstream.exitCode, 0) << appstream.output;
    // The tree as a software centre reads it: metadata, entry and icon found together.
    const e2e::RunResult tree =
        e2e::RunProgram("appstreamcli", {"validate-tree", "--no-net", Prefix()}, work);
    EXPECT_EQ(tree.exitCode, 0) << tree.output;

    // The entry starts the installed program by name, with the installed icon.
    const std::string text = e2e::ReadFile(entry);
    EXPECT_NE(text.find("\nExec=tessivo\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=" + kId + "\n"), std::string::npos) << text;
    EXPECT_TRUE(fs::is_regular_file(Installed("bin/tessivo")));
    // The release is the program's own version.
    const e2e::RunResult version = e2e::RunProgram(Installed("bin/tessivo"), {"--version"}, work);
    EXPECT_EQ(version.output, "tessivo " TESSIVO_VERSION "\n");
    EXPECT_NE(e2e::ReadFile(metainfo).find("<release version=\"" TESSIVO_VERSION "\""),
              std::string::npos);
}

TEST_F(InstallTest, TheIconComesInEveryThemeSize) {
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(side);
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        EXPECT_EQ(e2e::PngSize(Installed("share/icons/hicolor/" + size + "/apps/" + kId + ".png")),
                  std::make_pair(side, side));
    }
    const std::string scalable =
        e2e::ReadFile(Installed("share/icons/hicolor/scalable/apps/" + kId + ".svg"));
    EXPECT_NE(scalable.find("<svg"), std::string::npos);
}

TEST_F(InstallTest, TheManualCoversEveryOptionAndExitCode) {
    const std::string manual = Manual();
    const e2e::RunResult help =
        e2e::RunProgram(Installed("bin/tessivo"), {"--help"}, Folder("help"));
    ASSERT_EQ(help.exitCode, 0);
    const std::regex option("--[a-z][a-z-]+");
    std::set<std::string> options;
    for (auto it = std::sregex_iterator(help.output.begin(), help.output.end(), option);
         it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    EXPECT_GE(options.size(), 20u) << help.output;
    for (const std::string& name : options)
        EXPECT_NE(manual.find(name), std::string::npos) << name << " is not in the manual";

    // Every code of the README's table, in the manual's list of exit codes.
    const std::string readme = e2e::ReadFile(fs::path(TESSIVO_SOURCE_DIR) / "README.md");
    const std::size_t table = readme.find("### Exit codes");
    ASSERT_NE(table, std::string::npos);
    const std::size_t exits = manual.find("EXIT STATUS");
    ASSERT_NE(exits, std::string::npos);
    // Each code starts a line of the list.
    std::set<std::string> listed;
    std::istringstream lines(manual.substr(exits, manual.find("ENVIRONMENT") - exits));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        if (words >> first) listed.insert(first);
    }
    std::istringstream rows(readme.substr(table, readme.find("\n### ", table + 1) - table));
    int codes = 0;
    for (std::string row; std::getline(rows, row);) {
        std::smatch cell;
        if (!std::regex_match(row, cell, std::regex(R"(\| ([0-9][0-9 +N]*) \|.*)"))) continue;
        std::string code = cell[1];
        std::erase(code, ' ');
        EXPECT_TRUE(listed.contains(code)) << "exit code " << code << " is not in the manual";
        ++codes;
    }
    EXPECT_EQ(codes, 8) << "0 to 6 and 128 + N";
}

}  // namespace
