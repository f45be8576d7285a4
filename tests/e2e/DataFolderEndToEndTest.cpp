// The player's data folder against a hostile export, a damaged install and a
// second copy of the program, on the real binary: the support export carries
// the whole store and restores it on a fresh folder with --import; an import
// writes save files only, whatever its entries name; one copy runs per
// folder; what the program creates is private; a language bundle that is a
// device or a FIFO is refused with its name and the game still starts.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "PipedProgram.h"
#include "TessivoProgram.h"
#include "engine/prefs/PreferenceStore.h"
#include "persistence/Base64.h"
#include "persistence/SaveGrabber.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using StandardModules::Utils::SaveGrabber;

// One move on a 9x9 board at seed 7, then quit.
constexpr const char* kMove = "at 1.0 drag 190 1590 540 1050 0.5\nat 3 quit\n";
// From the home screen: the settings, the support button, then "Write Email".
constexpr const char* kWriteEmail =
    "at 1.0 tap 105 105\nat 2.0 tap 335 1570\nat 3.0 tap 325 1180\nat 4 quit\n";

class DataFolderEndToEndTest : public ::testing::Test {
protected:
    DataFolderEndToEndTest() {
        // The mail step starts the system's opener: a stand-in that does nothing.
        fs::create_directories(dir.Path() / "bin");
        std::ofstream(dir.Path() / "bin" / "xdg-open") << "#!/bin/sh\nexit 0\n";
        fs::permissions(dir.Path() / "bin" / "xdg-open", fs::perms(0755));
    }
    e2e::RunResult Run(const std::string& data, std::vector<std::string> args,
                       const std::string& script = {}) {
        if (!script.empty()) {
            std::ofstream(dir.Path() / "run.script", std::ios::trunc) << script;
            args.insert(args.end(), {"--script", "run.script"});
        }
        args.insert(args.begin(), {"--headless", "--data-dir", data});
        return e2e::RunTessivo(args, dir.Path(), {"PATH=" + Path()});
    }
    std::string Path() const {
        return (dir.Path() / "bin").string() + ":" + std::string(std::getenv("PATH"));
    }
    /// A player with a game under way on a 9x9 board, and a support export of that state.
    fs::path PlayerWithExport(const std::string& data) {
        e2e::SeedNoDailyRewardDue(dir.Path() / data);
        const e2e::RunResult played = Run(data, {"--mode", "Mode_9X9", "--seed", "7"}, kMove);
        EXPECT_EQ(played.exitCode, 0) << played.output;
        const e2e::RunResult mailed = Run(data, {"--seed", "7"}, kWriteEmail);
        EXPECT_EQ(mailed.exitCode, 0) << mailed.output;
        for (const auto& entry : fs::directory_iterator(dir.Path() / data / "cache"))
            if (entry.path().filename().string().starts_with(SaveGrabber::FILENAME_PFX))
                return entry.path();
        ADD_FAILURE() << "no export was written:\n" << mailed.output;
        return {};
    }
    static json Content(const fs::path& exportFile) {
        return json::parse(SaveGrabber::DecryptData(e2e::ReadFile(exportFile)));
    }
    static void Write(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    using Values = std::map<std::string, engine::PreferenceStore::Value, std::less<>>;
    Values Store(const std::string& data) const {
        engine::PreferenceStore store(dir.Path() / data / "prefs.sqlite");
        return store.All();
    }
    static json Saved(const Values& store) {
        const auto it = store.find("gameProgress_Mode_9X9");
        if (it == store.end()) return nullptr;
        return json::parse(std::get<std::string>(it->second));
    }
    /// The board and score a continued 9x9 game shows.
    json Continued(const std::string& data) {
        const e2e::RunResult run = Run(data, {"--mode", "Mode_9X9", "--seed", "7", "--dump-scene",
                                              "continued.json", "--frames", "30"});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const json dump = json::parse(e2e::ReadFile(dir.Path() / "continued.json"));
        return {{"board", e2e::FindNode(dump, "/Canvas/GamePanel/Board")
                              ? *e2e::FindNode(dump, "/Canvas/GamePanel/Board")
                              : json()},
                {"score", e2e::ComponentAt(dump, "/Canvas/GamePanel", "ScoreManager")["Score"]}};
    }

    testsupport::TempDir dir;
};

TEST_F(DataFolderEndToEndTest, AnExportImportedOnAFreshFolderRestoresTheWholeStoreAndTheGame) {
    const fs::path exported = PlayerWithExport("data");
    ASSERT_FALSE(exported.empty());
    const json content = Content(exported);
    // The game writes its saved game and best score without the framework's facade.
    ASSERT_TRUE(content["prefs"].contains("gameProgress_Mode_9X9")) << content.dump(1);
    ASSERT_TRUE(content["prefs"].contains("currentSessionCount")) << content.dump(1);

    const e2e::RunResult imported = Run("fresh", {"--import", exported.string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.output;
    EXPECT_NE(imported.output.find("imported " + exported.string()), std::string::npos);

    const Values restored = Store("fresh");
    json restoredJson = json::object();
    for (const auto& [key, value] : restored)
        std::visit([&, k = key](const auto& v) { restoredJson[k] = v; }, value);
    EXPECT_EQ(restoredJson, content["prefs"]) << "key for key";
    EXPECT_EQ(Saved(restored)["totalShapesPlaced"], 1) << "the move was made and kept";

    // Both folders continue the same game: the same board and the same score.
    const json original = Continued("data");
    const json again = Continued("fresh");
    EXPECT_FALSE(original["board"].is_null());
    EXPECT_GT(original["score"].get<int>(), 0);
    EXPECT_EQ(original["score"], Saved(restored)["score"]);
    EXPECT_EQ(again, original);
}

TEST_F(DataFolderEndToEndTest, AnImportWritesOnlySaveFilesAndTheProgressSurvivesARestart) {
    const fs::path exported = PlayerWithExport("data");
    ASSERT_FALSE(exported.empty());
    const fs::path data = dir.Path() / "data";
    // The attacks: a link where a replacement once put its temporary file, the store itself,
    // a file of the program, a path out of the folder and one through a planted folder link.
    const fs::path victim = dir.Path() / "victim.txt";
    Write(victim, "the user's own file");
    fs::create_symlink(victim, data / "gde.savetemp");
    fs::create_directories(dir.Path() / "elsewhere");
    fs::create_directory_symlink(dir.Path() / "elsewhere", data / "linked");
    json content = Content(exported);
    const std::string garbage = StandardModules::Utils::Base64::Encode("garbage");
    content["filesData"]["$smsv$"] = StandardModules::Utils::Base64::Encode("a save");
    content["filesData"]["$pdata$;prefs.sqlite"] = garbage;
    content["filesData"]["$pdata$;prefs.sqlite-wal"] = garbage;
    content["filesData"]["$pdata$;tessivo.lock"] = garbage;
    content["filesData"]["$pdata$;..;victim.txt"] = garbage;
    content["filesData"]["$pdata$;linked;x.save"] = garbage;
    const fs::path hostile = dir.Path() / "hostile.dat";
    Write(hostile, SaveGrabber::EncryptData(content.dump()));
    const Values before = Store("data");

    const e2e::RunResult imported = Run("data", {"--import", hostile.string()});
    EXPECT_EQ(imported.exitCode, 6) << imported.output;
    EXPECT_NE(imported.output.find("some of its entries were refused"), std::string::npos);
    EXPECT_EQ(e2e::ReadFile(victim), "the user's own file");
    EXPECT_TRUE(fs::is_symlink(data / "gde.savetemp")) << "the planted link is left alone";
    EXPECT_TRUE(fs::is_empty(dir.Path() / "elsewhere"));
    EXPECT_EQ(e2e::ReadFile(data / "gde.save"), "a save") << "the rest of the import went on";
    for (const char* refused :
         {"prefs.sqlite\": not a save file", "prefs.sqlite-wal\": not a save file",
          "tessivo.lock\": not a save file", "victim.txt\"", "x.save\""})
        EXPECT_NE(imported.output.find(refused), std::string::npos) << refused;

    // The store was restored through its own interface, never replaced: the next start reads
    // it, sets nothing aside and continues the game.
    const Values after = Store("data");
    EXPECT_EQ(Saved(after), Saved(before));
    const e2e::RunResult restart =
        Run("data", {"--mode", "Mode_9X9", "--seed", "7", "--frames", "30"});
    EXPECT_EQ(restart.exitCode, 0) << restart.output;
    EXPECT_EQ(restart.output.find("moved to"), std::string::npos) << restart.output;
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);
    EXPECT_EQ(Saved(Store("data"))["totalShapesPlaced"], 1) << "the player's progress is there";
}

TEST_F(DataFolderEndToEndTest, AnImportThatCannotBeReadChangesNothing) {
    e2e::SeedNoDailyRewardDue(dir.Path() / "data");
    const Values before = Store("data");
    Write(dir.Path() / "not-an-export.dat", "plain text, not scrambled JSON");
    const struct {
        const char* file;
        int exitCode;
        const char* says;
    } cases[] = {
        {"not-an-export.dat", 5, "is not an export"},
        {"missing.dat", 2, "--import"},
        {"bin", 2, "--import"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const e2e::RunResult run = Run("data", {"--import", c.file});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(Store("data"), before);
    }
}

TEST_F(DataFolderEndToEndTest, ASecondCopyOnTheSameFolderSaysSoAndEnds) {
    e2e::SeedNoDailyRewardDue(dir.Path() / "data");
    // The first copy waits on its piped script, its clock standing still, holding the folder.
    e2e::PipedProgram first({"--headless", "--data-dir", "data", "--mode", "Mode_9X9"}, dir.Path());
    ASSERT_TRUE(first.Running());
    const e2e::RunResult second = Run("data", {"--frames", "5"});
    EXPECT_EQ(second.exitCode, 4) << second.output;
    EXPECT_NE(second.output.find("another copy of the program is running on the data folder"),
              std::string::npos)
        << second.output;
    Write(dir.Path() / "some.dat", "any file");
    const e2e::RunResult import = Run("data", {"--import", "some.dat"});
    EXPECT_EQ(import.exitCode, 4) << "an import waits for the folder as well";
    const e2e::RunResult elsewhere = Run("other", {"--frames", "5"});
    EXPECT_EQ(elsewhere.exitCode, 0) << "another folder is another player" << elsewhere.output;
    const e2e::RunResult quit = first.Quit();
    EXPECT_EQ(quit.exitCode, 0) << quit.output;
    const e2e::RunResult after = Run("data", {"--frames", "5"});
    EXPECT_EQ(after.exitCode, 0) << "the lock goes with the copy that held it" << after.output;
}

TEST_F(DataFolderEndToEndTest, WhatTheProgramCreatesIsPrivate) {
    ASSERT_EQ(Run("data/nested", {"--mode", "Mode_9X9", "--seed", "7"}, kMove).exitCode, 0);
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path() / "data")) {
        struct stat info {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0);
        const unsigned mode = info.st_mode & 0777;
        SCOPED_TRACE(entry.path().string());
        if (S_ISDIR(info.st_mode)) {
            EXPECT_EQ(mode, 0700u);
        } else {
            EXPECT_EQ(mode & 0077u, 0u) << std::oct << mode;
            ++files;
        }
    }
    EXPECT_TRUE(fs::exists(dir.Path() / "data" / "nested" / "prefs.sqlite"));
    EXPECT_GT(files, 3);
    struct stat top {};
    ::stat((dir.Path() / "data").c_str(), &top);
    EXPECT_EQ(top.st_mode & 0777, 0700u) << "the parent it created too";
}

TEST_F(DataFolderEndToEndTest, ALanguageBundleThatIsADeviceOrAFifoIsRefusedAndTheGameStarts) {
    for (const char* kind : {"device", "fifo", "folder"}) {
        SCOPED_TRACE(kind);
        const fs::path content = e2e::ContentWithNetworkSettings(
            dir.Path() / kind, json::parse(e2e::ReadFile(fs::path(TESSIVO_CONTENT_DIR) / "data" /
                                                         "NetworkSettings.json")));
        const fs::path assets = content / "StreamingAssets";
        fs::create_directories(assets);
        for (const auto& entry : fs::directory_iterator(TESSIVO_STREAMING_ASSETS_DIR))
            if (entry.path().filename() != "localization")
                fs::create_symlink(entry.path(), assets / entry.path().filename());
        const fs::path bundle = assets / "localization";
        if (std::string(kind) == "device") fs::create_symlink("/dev/zero", bundle);
        if (std::string(kind) == "fifo") {
            ASSERT_EQ(::mkfifo(bundle.c_str(), 0600), 0);
        }
        if (std::string(kind) == "folder") fs::create_directories(bundle);
        const e2e::RunResult run =
            Run(std::string("data-") + kind, {"--content-dir", content.string(), "--frames", "30"});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("refused " + bundle.string() + ": not a regular file"),
                  std::string::npos)
            << run.output;
    }
}

// A 200 KB disk of its own, for as long as the test runs; empty when the machine does not
// let the test mount one.
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& at) : at_(at) {
        fs::create_directories(at_);
        if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=200k,mode=0700") == 0)
            mounted_ = true;
        else
            why_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    /// Takes every byte left, in a file of its own.
    void Fill() const {
        std::ofstream filler(at_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {
        }
        std::ofstream(at_ / "filler2", std::ios::binary) << 'x';
    }
    void Free() const {
        fs::remove(at_ / "filler");
        fs::remove(at_ / "filler2");
    }

private:
    fs::path at_;
    bool mounted_ = false;
    std::string why_;
};

TEST_F(DataFolderEndToEndTest, AFullDiskKeepsTheSavedGameAndTheStoreOpensWhenRoomReturns) {
    SmallDisk disk(dir.Path() / "disk");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.Why();
    ASSERT_EQ(Run("disk/data", {"--mode", "Mode_9X9", "--seed", "7"}, kMove).exitCode, 0);
    const Values before = Store("disk/data");
    const json saved = Saved(before);
    ASSERT_EQ(saved["totalShapesPlaced"], 1);
    const std::string storeBytes = e2e::ReadFile(dir.Path() / "disk" / "data" / "prefs.sqlite");

    // Full from the start to the end: the saved game is shown, the player told, nothing
    // written over the store.
    disk.Fill();
    const e2e::RunResult full = Run("disk/data", {"--mode", "Mode_9X9", "--seed", "7",
                                                  "--dump-scene", "full.json", "--frames", "60"});
    EXPECT_EQ(full.exitCode, 0) << full.output;
    const json shown = json::parse(e2e::ReadFile(dir.Path() / "full.json"));
    EXPECT_EQ(e2e::ComponentAt(shown, "/Canvas/GamePanel", "ScoreManager")["Score"], saved["score"])
        << "the saved game continues, not a fresh one";
    EXPECT_TRUE((*e2e::FindNode(shown, "/Canvas/CommonMessageScreen"))["activeInHierarchy"]);
    EXPECT_EQ(e2e::ComponentAt(shown, "/Canvas/CommonMessageScreen/Window/Title", "Text")
                  .value("text", ""),
              "Storage full");
    EXPECT_EQ(e2e::ReadFile(dir.Path() / "disk" / "data" / "prefs.sqlite"), storeBytes);

    // Full at the start, room again before the next save point: the store opens and keeps
    // the run's changes, and the saved game is still the player's.
    e2e::PipedProgram later({"--headless", "--data-dir", "disk/data", "--mode", "Mode_9X9",
                             "--seed", "7", "--lang", "FR"},
                            dir.Path());
    ASSERT_TRUE(later.Running());
    const json told = later.Dump(1.0);
    EXPECT_EQ(e2e::ComponentAt(told, "/Canvas/CommonMessageScreen/Window/Title", "Text")
                  .value("text", ""),
              "Stockage plein")
        << "in the player's language";
    disk.Free();
    later.After(0.5, "background");
    later.After(0.5, "foreground");
    const e2e::RunResult quit = later.Quit();
    EXPECT_EQ(quit.exitCode, 0) << quit.output;
    EXPECT_NE(quit.output.find("there is room again for the preference store"), std::string::npos)
        << quit.output;
    const std::string told1 = "the device's storage is full; the player is told";
    EXPECT_EQ(quit.output.find(told1), quit.output.rfind(told1)) << "told once";
    const Values after = Store("disk/data");
    EXPECT_EQ(Saved(after)["totalShapesPlaced"], 1);
    EXPECT_EQ(Saved(after)["score"], saved["score"]);
    EXPECT_GT(std::get<std::int32_t>(after.at("currentSessionCount")),
              std::get<std::int32_t>(before.at("currentSessionCount")))
        << "the run's own changes were saved once there was room";
}

}  // namespace
