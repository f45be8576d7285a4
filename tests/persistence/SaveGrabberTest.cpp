// The support export: it carries what this run persisted, restores it byte for
// byte on another device, and never writes outside that device's data folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "persistence/Base64.h"
#include "persistence/FileLoad.h"
#include "persistence/FileSave.h"
#include "persistence/FileSerializer.h"
#include "persistence/SaveDataJson.h"
#include "persistence/SaveGrabber.h"
#include "persistence/ZoltPrefs.h"
#include "tests/persistence/SaveFilesFixture.h"

namespace {

namespace fs = std::filesystem;
using StandardModule::Utils::Constants::FileType;
using StandardModules::Utils::Base64;
using StandardModules::Utils::SaveDataJson;
using StandardModules::Utils::SaveGrabber;
using StandardModules::Utils::ZoltFiles::FileLoad;
using StandardModules::Utils::ZoltFiles::FileSave;
using StandardModules::Utils::ZoltFiles::FileSerializer;
using Json = StandardModules::Utils::RecordJson::Json;

// Takes saved state on a round trip: ZoltPrefs, FileSave and FileLoad leave values and registered
// paths behind, an export gathers them into one scrambled JSON text, and LoadSaveDataJson puts
// that text back on another device or has to reject it. The helpers pin the export clock,
// descramble an export for comparison, and scramble handmade JSON for the import. Paths inside the
// JSON are tokens, so the token mapping is tested on its own and used by the import tests. Data()
// and Cache() follow the running application, so whatever is needed after Launch() is read before
// it.
class SaveGrabberTest : public persistencetest::SaveFilesTest {
protected:
    SaveGrabber::ExportResult Export() {
        // The count rises with each reading of the clock and lives in the fixture, so the first
        // export is stamped 1766500000001.25 and a second one 1766500000002.25, which gives them
        // different file names.
        SaveGrabber::SetUtcNowMilliseconds([this] { return 1766500000000.25 + ++exports_; });
        return SaveGrabber::GenerateTempExport();
    }
    static Json Plain(const std::string& exported) {
        return Json::parse(SaveGrabber::DecryptData(exported));
    }
    static std::string Scrambled(const Json& j) { return SaveGrabber::EncryptData(j.dump()); }
    // Gives bare file names without the folder. The iterator throws when Cache() is not a folder,
    // so this can only be called while the folder exists.
    std::vector<std::string> Exports() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Cache()))
            if (entry.path().filename().string().starts_with("sessionInfo-"))
                names.push_back(entry.path().filename().string());
        return names;
    }

private:
    int exports_ = 0;
};

TEST_F(SaveGrabberTest, PathsTravelAsTokensAndComeBackToTheSamePlace) {
    const std::string d = Data(), c = Cache();
    const struct {
        std::string path, tokens;
    } cases[] = {
        {d + "/gde.save", "$smsv$"},
        {d + "/players.json", "$smplrs$"},
        {d + "/user_deals.json", "$smdeals$"},
        {d + "/user_chests.json", "$smchsts$"},
        {d + "/user_quests.json", "$smquests$"},
        {d + "/user_sales.json", "$smsales$"},
        {d + "/user_emotedeals.json", "$smemotes$"},
        {d + "/minigolf.save", "$smminigolf$"},
        {d + "/zolt_analytics.save", "$smlytics$"},
        {d + "/user_match_history.json", "$pdata$;$smmtchhis$"},
        {d + "/user_data.json", "$pdata$;$smusrdata$"},
        {d + "/testdata", "$pdata$;testdata"},
        {d + "/bundles/v2/catalog.json", "$pdata$;bundles;v2;catalog.json"},
        {c + "/sessionInfo-1.dat", "$tdata$;sessionInfo-1.dat"},
        {d + "/renewal/news.save", "$pdata$;renewal;news.save"},
        {"/elsewhere/file", ";elsewhere;file"},
    };
    // Each pair is checked in both directions. Standard files shrink to one token, while other
    // paths become a folder token and their segments joined by semicolons. In "/elsewhere/file"
    // the empty segment before the first slash is kept, and that leading semicolon is what
    // restores the slash.
    for (const auto& [path, tokens] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(SaveGrabber::TokenizePath(path), tokens);
        EXPECT_EQ(SaveGrabber::UntokenizePath(tokens), path);
    }
    // Backslashes split a path too. Only this direction is checked, because the way back joins
    // segments with forward slashes and would not give the same text.
    EXPECT_EQ(SaveGrabber::TokenizePath(R"(C:\games\gde.bak)"), "C:;games;gde.bak");
    // Ties the table to the serializer: this is the path that the $smsales$ row above stands for.
    EXPECT_EQ(FileSerializer::GetFilePath(FileType::LimitedSales, true), d + "/user_sales.json");
}

TEST_F(SaveGrabberTest, ARunThatTouchedNothingExportsTwoEmptyObjects) {
    const auto result = Export();
    ASSERT_EQ(result.status, SaveGrabber::SaveStatus::SUCCESS);
    EXPECT_EQ(result.text, Cache() + "/sessionInfo-1766500000001.25.dat");
    EXPECT_EQ(SaveGrabber::DecryptData(Bytes(result.text)), R"({"prefs":{},"filesData":{}})");
    // A text without any brace passes as well, since npos is not 0.
    EXPECT_NE(Bytes(result.text).find_first_of('{'), 0u) << "the file is scrambled";
    EXPECT_TRUE(logs.Contains("Trying to write save export to: " + result.text));
    EXPECT_TRUE(logs.Contains("Wrote save export to: " + result.text));
}

TEST_F(SaveGrabberTest, AnExportLeavesOutRegisteredFilesThatDoNotExistAndReplacesOlderExports) {
    bool success = false;
    // The file does not exist, so this load only makes its path known to the export, which then
    // has to skip it.
    FileLoad::LoadEncrypted(FileType::Save, Data() + "/gde.save", success);
    FileSave::SaveEncrypted(FileType::Deals, std::string(R"({"deal":1})"), Data() + "/deal.save");
    const std::string first = Export().text;
    const std::string second = Export().text;
    // Only the second name is left, so the second export removed the first one's file.
    EXPECT_EQ(Exports(), std::vector<std::string>{fs::path(second).filename().string()});
    EXPECT_TRUE(logs.Contains("Cleaning up old export: " + first));
    // The name deal.save is not a standard one, so it travels under the folder token although its
    // kind is Deals. The value is the Base64 of the bytes on disk, still in their encrypted form.
    EXPECT_EQ(Plain(Bytes(second))["filesData"],
              Json({{"$pdata$;deal.save", Base64::Encode(Bytes(Data() + "/deal.save"))}}));
}

TEST_F(SaveGrabberTest, NoSpaceOrNoFolderGivesAStatusAndNoFile) {
    FileSave::SetFreeSpaceQuery([] { return 0.0; });
    auto result = Export();
    EXPECT_EQ(result.status, SaveGrabber::SaveStatus::ERR_NO_SPACE);
    EXPECT_EQ(result.text, "");
    EXPECT_TRUE(Exports().empty());

    FileSave::SetFreeSpaceQuery({});
    fs::remove_all(Cache());
    // With a plain file in place of the folder, both the cleanup of old exports and the write
    // fail. Both errors are expected in the log, so a failed cleanup does not stop the export from
    // trying to write.
    Put(Cache(), "a file where the folder was");
    result = Export();
    EXPECT_EQ(SaveGrabber::SaveStatusName(result.status), "ERR_OTHER");
    EXPECT_NE(result.text.find("Not a directory"), std::string::npos) << result.text;
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Error deleting old save export: "));
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Error writing save export: "));
}

TEST_F(SaveGrabberTest, AnImportOnAFreshDeviceRestoresPreferencesAndFilesByteForByte) {
    ZoltPrefs::SetInt("bestScore_Mode_9X9", 48210);
    ZoltPrefs::SetInt("negative", -7);
    ZoltPrefs::SetFloat("SfxVolume", 0.1f);
    // A whole float could turn into the integer 3 on its way through JSON text, and 0.1f has no
    // exact binary form; comparing Prefs().All() on both devices covers the two.
    ZoltPrefs::SetFloat("whole", 3.0f);
    ZoltPrefs::SetString("currentLanguage", "Français — 日本語");
    ZoltPrefs::SetString("empty", "");
    ZoltPrefs::GetString("neverSet", std::nullopt);
    FileSave::SaveImmediate(FileType::Save, std::string(R"({"gems":120})"));
    FileSave::SaveImmediate(FileType::ZoltAnalytics, std::string(R"({"sessions":9})"));
    fs::create_directories(Data() + "/bundles/v2");
    FileSave::SaveEncrypted(FileType::Dummy, std::string(R"({"deep":true})"),
                            Data() + "/bundles/v2/state.save");
    FileSave::SaveEncrypted(FileType::Dummy, std::string(R"({"cached":1})"), Cache() + "/c.save");
    // The bytes are copied into memory now, because after Launch() the same expressions would name
    // the second device's folders.
    const std::map<std::string, std::string> files = {
        {"gde.save", Bytes(Data() + "/gde.save")},
        {"zolt_analytics.save", Bytes(Data() + "/zolt_analytics.save")},
        {"bundles/v2/state.save", Bytes(Data() + "/bundles/v2/state.save")},
    };
    const std::string cached = Bytes(Cache() + "/c.save");
    const auto prefs = App().Prefs().All();
    const auto exported = Export();
    ASSERT_EQ(exported.status, SaveGrabber::SaveStatus::SUCCESS);
    const std::string content = Bytes(exported.text);

    Launch("other device");
    // A game that has read its records registers their paths even when they do not exist
    // yet; the standard paths of the kinds need no registration.
    SaveGrabber::RegisterSavePath(Data() + "/bundles/v2/state.save");
    SaveGrabber::RegisterSavePath(Cache() + "/c.save");
    EXPECT_TRUE(SaveGrabber::LoadSaveDataJson(content));
    EXPECT_EQ(App().Prefs().All(), prefs);
    // Nothing in this test creates bundles/v2 on the second device, so a match for that file also
    // shows that the folder is made on the way.
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Bytes(Data() + "/" + name), bytes);
        EXPECT_TRUE(logs.Contains("Writing file: " + Data() + "/" + name + "."));
    }
    EXPECT_EQ(Bytes(Cache() + "/c.save"), cached);
    bool success = false;
    // Equal bytes are not the whole aim: the restored file must also decode to the original record
    // through the normal load.
    EXPECT_EQ(FileLoad::LoadString(FileType::Save, success), R"({"gems":120})");
}

TEST_F(SaveGrabberTest, AnImportWritesOnlySaveFilesInsideTheDataFolders) {
    const fs::path outside = Root() / "device" / "outside";
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, Data() + "/link");
    // A link planted where a replacement once put its temporary file.
    const fs::path victim = Root() / "device" / "victim.txt";
    Put(victim.string(), "the user's own file");
    fs::create_symlink(victim, Data() + "/gde.savetemp");
    Put(Data() + "/prefs-kept.txt", "a file of the program");
    const std::string payload = Base64::Encode("payload");
    // Ten entries with four outcomes. Five lead outside the data folders or name no place in them:
    // the "..", the absolute path, the link, the bare folder and the relative name. Three lie
    // inside but are not save files: inside.save, which nothing registered, and the two prefs
    // files. One has text that is not Base64, and only the last is written.
    const Json content = {
        {"prefs", {{"kept", 1}}},
        {"filesData",
         {
             {"$pdata$;..;outside;up.txt", payload},
             {SaveGrabber::TokenizePath((outside / "absolute.txt").string()), payload},
             {"$pdata$;link;through-link.txt", payload},
             {"$pdata$", payload},
             {"relative.txt", payload},
             {std::string(SaveGrabber::TOKEN_SM_PLAYERS), "@@@@"},
             {"$pdata$;inside.save", payload},
             {"$pdata$;prefs.sqlite", payload},
             {"$pdata$;prefs-kept.txt", payload},
             {std::string(SaveGrabber::TOKEN_SM_SAVE), payload},
         }},
    };
    // False means that something was refused, not that nothing was done: the preference and
    // gde.save from the same text are applied.
    EXPECT_FALSE(SaveGrabber::LoadSaveDataJson(Scrambled(content)));
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_FALSE(fs::exists(Data() + "/players.json"));
    EXPECT_FALSE(fs::exists(Data() + "/inside.save"));
    // The store may have a file of this name, so its existence alone is no failure; it just must
    // not hold the payload.
    EXPECT_FALSE(fs::exists(Data() + "/prefs.sqlite") &&
                 Bytes(Data() + "/prefs.sqlite") == "payload");
    EXPECT_EQ(Bytes(Data() + "/prefs-kept.txt"), "a file of the program");
    EXPECT_EQ(Bytes(Data() + "/gde.save"), "payload") << "the rest of the import went on";
    // Writing through the planted link would have changed this file.
    EXPECT_EQ(Bytes(victim.string()), "the user's own file");
    EXPECT_TRUE(fs::is_symlink(Data() + "/gde.savetemp")) << "the planted link is left alone";
    EXPECT_EQ(TemporaryFilesIn(Data()), 0);
    EXPECT_EQ(ZoltPrefs::GetInt("kept", 0), 1);
    EXPECT_EQ(logs.Count("[SaveGrabber] refused to write outside the data folders: "), 5);
    EXPECT_EQ(logs.Count("\": not a save file"), 3);
    EXPECT_TRUE(logs.Contains("the export's data for " + Data() + "/players.json is not Base64"));
}

TEST_F(SaveGrabberTest, AnExportThatDoesNotParseChangesNothing) {
    ZoltPrefs::SetInt("kept", 5);
    ZoltPrefs::Save();
    // In order: text that is not JSON once descrambled, a root that is an array, prefs that is a
    // number, no prefs at all, and file data that is a number instead of Base64 text.
    const std::string broken[] = {
        "not scrambled json",
        Scrambled(Json::array()),
        Scrambled({{"prefs", 3}, {"filesData", Json::object()}}),
        Scrambled({{"filesData", {{"$pdata$;x.save", Base64::Encode("x")}}}}),
        Scrambled({{"prefs", Json::object()}, {"filesData", {{"$pdata$;x.save", 12}}}}),
    };
    for (const std::string& bytes : broken) {
        SCOPED_TRACE(SaveGrabber::DecryptData(bytes));
        EXPECT_ANY_THROW(SaveGrabber::LoadSaveDataJson(bytes));
        EXPECT_EQ(ZoltPrefs::GetInt("kept", 0), 5);
        // Two of the texts name x.save, one of them with valid data, so the shape of the whole
        // text has to be checked before the first file is written.
        EXPECT_FALSE(fs::exists(Data() + "/x.save"));
    }
}

}  // namespace
