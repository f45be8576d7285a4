// Choosing the language in both managers (stored, system, default, the
// one-run override), the English fallback, lookups, load failures, and the
// refresh from the localization bundle.
#include <gtest/gtest.h>

#include <map>

#include "LocalizationFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "localization/IAssetManager.h"
#include "persistence/ZoltPrefs.h"

namespace {

using Localization::LocalizationManager;
using Localization::XMLDatabase;
using GameManager = Orvane::Localization::LocalizationManager;

// Starts the framework's and the game's localization managers on a simulated clock and checks
// which language each one picks, stores and reads texts from. Preferences, system language and
// override are set before a manager starts, because the choice is made during its start. Tests of
// bundles put a FakeAssets in place through IAssetManager::SetCurrent and clear that pointer again
// before the local object goes away. Results are read from currentLanaguage, from tag lookups,
// from the two preference stores and from the captured log.
class LocalizationManagerTest : public testsupport::LocalizationTest {};

TEST_F(LocalizationManagerTest, InitializesATenthOfASecondAfterCreationAndTellsListeners) {
    std::vector<std::string> seen;
    auto sub = LocalizationManager::OnLocalizationInitializedEvent.Subscribe(
        [&](const LocalizationManager::LanguagePtr& l, bool supported) {
            seen.push_back(l->languageCode + (supported ? " supported" : " unsupported"));
        });
    auto* m = engine::Node::Create("L")->AddComponent<LocalizationManager>();
    // The settings can still be assigned after AddComponent, because initialization comes a tenth
    // of a second later.
    m->localizationSettings = FrameworkSettings({kEnglish, kFrench});
    // The two runs straddle the delay: 0.07 s is short of 0.1 s, and 0.07 + 0.05 = 0.12 s is past
    // it.
    RunFor(0.07);
    EXPECT_FALSE(m->hasInitialized);
    RunFor(0.05);
    EXPECT_TRUE(m->hasInitialized);
    EXPECT_EQ(seen, std::vector<std::string>{"EN supported"});
}

TEST_F(LocalizationManagerTest, AFreshInstallFollowsAMatchingSystemLanguageAndStoresIt) {
    struct Case {
        const char* system;
        const char* chosen;
    };
    // French is among the three enabled languages and is taken. Japanese matches none of them, so
    // both managers end on EN.
    for (const Case& c : {Case{"French", "FR"}, Case{"Japanese", "EN"}}) {
        SCOPED_TRACE(c.system);
        Restart();
        RegisterLocalizationComponents();
        // Both stores are emptied before the managers start. The first case leaves FR in each, and
        // a stored code would win over the system language in the second.
        ZoltPrefs::DeleteAll();
        engine::PlayerPrefs::DeleteAll();
        SetSystemLanguage(c.system);
        auto& framework = StartFramework(FrameworkSettings({kEnglish, kGerman, kFrench}));
        auto& game = StartGame(GameSettings({kEnglish, kGerman, kFrench}));
        EXPECT_EQ(framework.currentLanaguage->languageCode, c.chosen);
        EXPECT_EQ(game.currentLanaguage->languageCode, c.chosen);
        // Each manager has its own store and key: the framework's uses ZoltPrefs with
        // "currentLanguage", the game's uses PlayerPrefs with "currentLang".
        EXPECT_EQ(ZoltPrefs::GetString("currentLanguage"), c.chosen);
        EXPECT_EQ(engine::PlayerPrefs::GetString("currentLang"), c.chosen);
        EXPECT_TRUE(framework.hasLanguageChanged);
    }
}

TEST_F(LocalizationManagerTest, AStoredChoiceWinsOverTheSystemLanguage) {
    ZoltPrefs::SetString("currentLanguage", "DE");
    engine::PlayerPrefs::SetString("currentLang", "DE");
    SetSystemLanguage("French");
    EXPECT_EQ(StartFramework(FrameworkSettings({kEnglish, kGerman, kFrench}))
                  .currentLanaguage->languageCode,
              "DE");
    EXPECT_EQ(StartGame(GameSettings({kEnglish, kGerman, kFrench})).currentLanaguage->languageCode,
              "DE");
}

TEST_F(LocalizationManagerTest, AStoredCodeNoLongerEnabledLeadsToTheEnglishFallbackWithNoTexts) {
    ZoltPrefs::SetString("currentLanguage", "DE");
    // A copy is disabled, so the shared kGerman stays enabled for the other tests.
    auto german = kGerman;
    german.enabled = false;
    auto& m = StartFramework(FrameworkSettings({kFrench, german}));
    ASSERT_NE(m.currentLanaguage, nullptr);
    // The fallback is English even though French is enabled and English is not in the list. That
    // record therefore has no text file, and the lookup below finds nothing.
    EXPECT_EQ(m.currentLanaguage->languageCode, "EN");
    EXPECT_FALSE(m.currentLanaguage->localizedTextFile);
    EXPECT_FALSE(m.hasLanguageChanged) << "components keep their built-in texts";
    EXPECT_EQ(m.GetTextWithTag("txtYes"), std::nullopt);
}

TEST_F(LocalizationManagerTest, TwoNamesInTheSystemNameFrameworkTakesTheLastGameTheFirst) {
    const testsupport::LanguageSpec chinese{"Chinese", "ZT", "<string name=\"a\" text=\"t\"/>"};
    const testsupport::LanguageSpec simplified{"ChineseSimplified", "ZH",
                                               "<string name=\"a\" text=\"s\"/>"};
    SetSystemLanguage("ChineseSimplified");
    // The framework asks whether the system's name contains a language's name and lets later
    // matches replace earlier ones: "Chinese" matches first with ZT, then "ChineseSimplified"
    // replaces it with ZH.
    EXPECT_EQ(StartFramework(FrameworkSettings({chinese, simplified, kEnglish}))
                  .currentLanaguage->languageCode,
              "ZH")
        << "both names occur in \"ChineseSimplified\"; the later one wins";
    // The game's manager looks for a language whose name contains the system's.
    SetSystemLanguage("Chinese");
    // Here the test runs the other way and stops at the first hit. "English" does not contain
    // "Chinese", "ChineseSimplified" does, so ZH is taken before ZT is reached; the list order
    // decides.
    EXPECT_EQ(
        StartGame(GameSettings({kEnglish, simplified, chinese})).currentLanaguage->languageCode,
        "ZH")
        << "the first name containing \"Chinese\" wins";
}

TEST_F(LocalizationManagerTest, TheCommandLineLanguageWinsForOneRunWithoutBeingStored) {
    ZoltPrefs::SetString("currentLanguage", "DE");
    // The override is given in lower case and still selects the record with code "FR", so letter
    // case does not matter in the match.
    Localization::LanguageOverride::code = "fr";
    auto& m = StartFramework(FrameworkSettings({kEnglish, kGerman, kFrench}));
    EXPECT_EQ(m.currentLanaguage->languageCode, "FR");
    EXPECT_EQ(m.GetTextWithTag("txtYes"), "Oui");
    EXPECT_EQ(ZoltPrefs::GetString("currentLanguage"), "DE");
}

TEST_F(LocalizationManagerTest, SetLanguageLoadsStoresAndRaisesOnlyWhenAsked) {
    auto& m = StartFramework(FrameworkSettings({kEnglish, kFrench}, false));
    std::vector<std::string> changes;
    auto sub = LocalizationManager::OnLanguageChangedEvent.Subscribe(
        [&](const LocalizationManager::LanguagePtr& l) { changes.push_back(l->languageCode); });
    // Three calls, one event: the first switches to FR and raises, the auto-detect variant
    // switches to EN and stores it silently, and the null pointer is ignored and leaves EN in
    // place.
    m.SetLocalizedLanguage(m.allLocalizedLanaguages[1]);
    m.SetLocalizedLanguageOnAutoDetect(m.allLocalizedLanaguages[0]);
    m.SetLocalizedLanguage(nullptr);
    EXPECT_EQ(changes, std::vector<std::string>{"FR"});
    EXPECT_EQ(m.currentLanaguage->languageCode, "EN");
    EXPECT_EQ(ZoltPrefs::GetString("currentLanguage"), "EN");
}

TEST_F(LocalizationManagerTest, LooksUpOverDatabasesAndInAnotherLanguage) {
    auto settings = FrameworkSettings({kEnglish, kFrench}, false);
    // Only English gets a tutorial file. Its txtYes is deliberately empty, while the general file
    // has "Yes" for the same tag, which lets the fall-through between databases be seen.
    settings.localizedLanguages[0].TutTextFile = Localization::TextAsset::From(
        "Tut-EN", testsupport::LanguageXml("<string name=\"txtYes\" text=\"\"/>"
                                           "<string name=\"txtStep\" text=\"Drag it\"/>"));
    auto& m = StartFramework(settings);
    EXPECT_EQ(m.GetTextWithTag("txtStep", XMLDatabase::Tutorial), "Drag it");
    EXPECT_EQ(m.GetTextWithTag("txtStep"), std::nullopt);
    EXPECT_EQ(m.GetTextWithTag("txtYes", std::vector<XMLDatabase>{XMLDatabase::Tutorial}), "Yes")
        << "an empty text falls through to General";
    // A lookup with a language code reads that language's texts beside the current ones and
    // remembers the code in tempLocalizedLangCode. DE is not in the settings, so the same call
    // gives no text for it.
    EXPECT_EQ(m.GetTextWithTag("txtYes", "FR", XMLDatabase::General), "Oui");
    EXPECT_EQ(m.tempLocalizedLangCode, "FR");
    EXPECT_EQ(m.GetTextWithTag("txtYes", "DE", XMLDatabase::General), std::nullopt);
    EXPECT_EQ(m.currentLanaguage->languageCode, "EN") << "the current language is untouched";
}

TEST_F(LocalizationManagerTest, ABrokenFileFailsItsLoadWithFileAndLineLogged) {
    auto broken = kFrench;
    broken.entries =
        "<string name=\"txtYes\" text=\"Oui\"/>\n<string name=\"txtYes\" text=\"Si\"/>";
    ZoltPrefs::SetString("currentLanguage", "FR");
    auto& m = StartFramework(FrameworkSettings({kEnglish, broken}));
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error,
                              "[Localization] strings-FR:4: tag \"txtYes\" is given twice"));
    EXPECT_EQ(m.GetTextWithTag("txtYes"), std::nullopt);
    // InitLocalizedContent loads the files of the current language, so the broken French record is
    // made current first. The call returns the same message that was logged, without the
    // "[Localization] " prefix.
    m.currentLanaguage = m.allLocalizedLanaguages[1];
    const auto errors = m.InitLocalizedContent();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "strings-FR:4: tag \"txtYes\" is given twice");
}

/// An asset manager whose localization bundle holds the given text assets.
class FakeAssets : public Localization::IAssetManager {
public:
    std::map<std::string, std::string> assets;
    engine::Event<> loaded;

    engine::Event<>& OnAssetBundlesLoadedEvent() override { return loaded; }
    bool IsLoadingBundles() const override { return loading; }
    std::optional<std::string> LoadTextAsset(std::string_view bundle,
                                             std::string_view name) override {
        const auto it = assets.find(std::string(name));
        // The bundle name must be exactly "localization" in lower case; another bundle or an
        // unknown asset gives no text.
        if (bundle != "localization" || it == assets.end()) return std::nullopt;
        return it->second;
    }
    void DownloadBundle(std::string_view bundle, std::string_view address) override {
        downloads.push_back(std::string(bundle) + " " + std::string(address));
        // A download never finishes by itself here. The flag stays set until the test clears it,
        // so the test decides how long the manager has to wait.
        loading = true;
    }
    bool HasLoadedBundles() const override { return alreadyLoaded; }
    std::optional<std::string> LoadFontAsset(std::string_view bundle,
                                             std::string_view name) override {
        // The font is served only under the lower-case bundle name. A language that names its
        // bundle "Fonts_HI" gets its font only if the manager lowers the name before loading.
        if (bundle != "fonts_hi" || name != "Devanagari SDF") return std::nullopt;
        return "Noto Serif Devanagari";
    }
    std::vector<std::string> downloads;
    bool loading = false;
    bool alreadyLoaded = false;
};

TEST_F(LocalizationManagerTest, BundlesLoadedBeforeAManagerStartsAreReadAsItStarts) {
    // A fast offline start can finish loading the bundles before the managers' 0.1 s start;
    // the notification is then past, and both managers must still read the bundle's files.
    FakeAssets assets;
    // The loaded event is never raised in this test, so the bundled texts can arrive only if a
    // manager asks HasLoadedBundles as it starts.
    assets.alreadyLoaded = true;
    assets.assets["LocalizationSettings"] =
        R"({"useAssetBundles": true, "localizedLanguages": [
             {"languageName": "English", "languageCode": "EN"}]})";
    assets.assets["strings-EN"] =
        testsupport::LanguageXml("<string name=\"txtYes\" text=\"Yes, bundled\"/>");
    Localization::IAssetManager::SetCurrent(&assets);
    auto settings = FrameworkSettings({kEnglish, kFrench}, false);
    settings.useAssetBundles = true;
    auto& framework = StartFramework(settings);
    auto& game = StartGame(GameSettings({kEnglish, kFrench}));
    // The pointer refers to a local object and must not outlive it. Both managers have read the
    // bundle by now, so the lookups below no longer need it.
    Localization::IAssetManager::SetCurrent(nullptr);
    EXPECT_EQ(framework.GetTextWithTag("txtYes"), "Yes, bundled");
    EXPECT_EQ(game.GetTextWithTag("txtYes"), "Yes, bundled");
    // The settings in the bundle name no text file. The asset is found by joining "strings-" and
    // the language code "EN".
    EXPECT_EQ(game.currentLanaguage->localizedTextFile.name, "strings-EN");
}

TEST_F(LocalizationManagerTest, ABundleRefreshReplacesTheFilesAndKeepsTheCurrentCode) {
    FakeAssets assets;
    Localization::IAssetManager::SetCurrent(&assets);
    auto settings = FrameworkSettings({kEnglish, kFrench}, false);
    settings.useAssetBundles = true;
    ZoltPrefs::SetString("currentLanguage", "FR");
    auto& m = StartFramework(settings);
    ASSERT_EQ(m.GetTextWithTag("txtYes"), "Oui");
    // Kept for the comparison after the second refresh, which must put a new record in place
    // although the code stays FR.
    const auto before = m.currentLanaguage;

    assets.loaded.Raise();
    EXPECT_TRUE(logs.Contains("Could not load asset bundle localizations"))
        << "no settings in the bundle: the shipped state stays";
    EXPECT_EQ(m.GetTextWithTag("txtYes"), "Oui");

    assets.assets["LocalizationSettings"] =
        R"({"useAssetBundles": true, "localizedLanguages": [
             {"languageName": "English", "languageCode": "EN"},
             {"languageName": "French", "languageCode": "FR"}]})";
    assets.assets["strings-EN"] =
        testsupport::LanguageXml("<string name=\"txtYes\" text=\"Yes!\"/>");
    assets.assets["strings-FR"] =
        testsupport::LanguageXml("<string name=\"txtYes\" text=\"Oui !\"/>");
    assets.assets["Tut-FR"] =
        testsupport::LanguageXml("<string name=\"txtStep\" text=\"Glissez\"/>");
    // The listener is attached before the successful refresh, so an event raised by that refresh
    // would be recorded.
    std::vector<std::string> changes;
    auto sub = LocalizationManager::OnLanguageChangedEvent.Subscribe(
        [&](const LocalizationManager::LanguagePtr& l) { changes.push_back(l->languageCode); });
    assets.loaded.Raise();
    Localization::IAssetManager::SetCurrent(nullptr);

    EXPECT_EQ(m.currentLanaguage->languageCode, "FR");
    EXPECT_NE(m.currentLanaguage, before) << "the refreshed record of the same code";
    EXPECT_EQ(m.GetTextWithTag("txtYes"), "Oui !");
    EXPECT_EQ(m.GetTextWithTag("txtStep", XMLDatabase::Tutorial), "Glissez");
    EXPECT_EQ(m.allLocalizedLanaguages.size(), 2u);
    EXPECT_TRUE(changes.empty()) << "a refresh raises no language change";
}

TEST_F(LocalizationManagerTest, ALanguageBundleIsFetchedWaitedForAndItsFontUsed) {
    FakeAssets assets;
    Localization::IAssetManager::SetCurrent(&assets);
    // LanguageBundlePath is static and outlives this test's manager, so it is cleared again at the
    // end.
    LocalizationManager::LanguageBundlePath = "https://cdn.example/lang";
    auto& m = StartFramework(FrameworkSettings({kEnglish, kFrench}, false));
    m.allLocalizedLanaguages[1]->assetBundleName = "Fonts_HI";
    m.allLocalizedLanaguages[1]->fontAssetName = "Devanagari SDF";
    m.RequestLanguageBundle(m.allLocalizedLanaguages[1]);
    // While the fake reports loading, even 0.2 s must not bring the switch to French.
    RunFor(0.2);
    // The address is built from the base path, the platform folder "Android" and the bundle name,
    // whose capitals are kept for the download.
    EXPECT_EQ(assets.downloads,
              std::vector<std::string>{"Fonts_HI https://cdn.example/lang/Android/Fonts_HI"});
    EXPECT_EQ(m.currentLanaguage->languageCode, "EN") << "still loading";
    assets.loading = false;
    // With the flag cleared, a short run is enough for the waiting manager to notice, take the
    // font and make French current.
    RunFor(0.05);
    Localization::IAssetManager::SetCurrent(nullptr);
    EXPECT_EQ(m.currentLanaguage->languageCode, "FR");
    EXPECT_EQ(m.currentLanaguage->fontAsset, "Noto Serif Devanagari");
    EXPECT_TRUE(logs.Contains("[Localization] Language bundle loaded"));
    LocalizationManager::LanguageBundlePath.clear();
}

TEST_F(LocalizationManagerTest, WithoutSettingsLocalizationIsUnsupported) {
    auto* m = engine::Node::Create("L")->AddComponent<GameManager>();
    m->localizationSettings = Orvane::Localization::OrvaneLocalizationSettings{};
    m->localizationSettings->useLocalization = false;
    // Runs past the 0.1 s start. With localization switched off the manager still gets an English
    // record, so currentLanaguage can be read without a null check, but it has no texts.
    RunFor(0.12);
    EXPECT_FALSE(m->isLocalizationSupported);
    EXPECT_EQ(m->currentLanaguage->languageCode, "EN");
    EXPECT_EQ(m->GetTextWithTag("txtYes"), std::nullopt);
}

}  // namespace
