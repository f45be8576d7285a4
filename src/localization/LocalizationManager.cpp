/*
 * Keeps one tag table per text database for the current language and answers lookups from them.
 * Choosing a language subscribes the manager to the asset bundles; once they are loaded, bundled
 * settings replace the present ones, the language list is rebuilt with bundled texts, and the
 * tables are parsed again from the current language. A separate one-entry cache serves lookups in
 * a language other than the current one. Fetching a language's own bundle runs as a coroutine that
 * ends by making that language current.
 */
#include "localization/LocalizationManager.h"

#include <nlohmann/json.hpp>

#include "engine/assets/RecordLoader.h"
#include "engine/core/Log.h"
#include "localization/IAssetManager.h"
#include "localization/LanguageChoice.h"
#include "persistence/ZoltPrefs.h"
#include "platform/DeviceInfo.h"

namespace Localization {
namespace {

constexpr std::string_view kDevanagariFont = "Noto Sans Devanagari";
constexpr std::string_view kLocalizationBundle = "localization";

// An absent tag gives nullopt, while a tag with an empty translation gives an empty string; the
// lookup over several databases depends on the difference.
std::optional<std::string> Find(const TagMap& tags, std::string_view key) {
    const auto it = tags.find(key);
    if (it == tags.end()) return std::nullopt;
    return it->second;
}

}  // namespace

// Drops the callback that captures this, and clears the flag so that the next language choice can
// subscribe again.
void LocalizationManager::OnDisable() {
    bundlesLoaded_.Reset();
    hasSubscribedToAssetBundles = false;
}

void LocalizationManager::OnLanguageChosen() {
    // The flag keeps later language changes from subscribing a second time. Without an asset
    // manager it stays false, so a later choice tries again.
    if (IAssetManager* assets = IAssetManager::Current(); assets && !hasSubscribedToAssetBundles) {
        hasSubscribedToAssetBundles = true;
        bundlesLoaded_ =
            assets->OnAssetBundlesLoadedEvent().Subscribe([this] { InitializeFromBundles(); });
        // Bundles that loaded before this manager started would otherwise never be read.
        if (assets->HasLoadedBundles()) InitializeFromBundles();
    }
    siddhanta = std::string(kDevanagariFont);
}

// Null when no listed name occurs in the system's name. With "Chinese" listed before
// "ChineseSimplified", a system reporting "ChineseSimplified" contains both, and the later entry
// wins.
LocalizationManager::LanguagePtr LocalizationManager::DetectSystemLanguage() {
    const std::string system = platform::DeviceInfo::Current().SystemLanguage();
    engine::Log::Info("[Localization] System default language: " + system);
    return Choice::LastContainedIn(allLocalizedLanaguages, system);
}

void LocalizationManager::LoadCurrentTexts() {
    for (const std::string& error : InitLocalizedContent())
        engine::Log::Error("[Localization] " + error);
}

// Replaces every table, so no text of the previous language remains. A file that fails leaves its
// own table empty and adds an error while the others still load; with no current language all
// tables become empty.
std::vector<std::string> LocalizationManager::InitLocalizedContent() {
    std::vector<std::string> errors;
    for (std::size_t i = 0; i < kXMLDatabaseCount; ++i) {
        const auto database = static_cast<XMLDatabase>(i);
        std::string error;
        TagsOf(database) = currentLanaguage ? PopulateTagDictionary(
                                                  currentLanaguage->GetTextFile(database), &error)
                                            : TagMap{};
        if (!error.empty()) errors.push_back(std::move(error));
    }
    return errors;
}

// A missing file counts as an empty table, not an error. Passing null for error discards the
// message.
TagMap LocalizationManager::PopulateTagDictionary(const TextAsset& file, std::string* error) {
    if (!file) return {};
    LanguageFileResult result = LanguageFile::Parse(file.text, file.name);
    if (error) *error = result.error;
    return std::move(result.tags);
}

// Shares the switch of the non-const overload, which only selects a member and changes nothing.
const TagMap& LocalizationManager::TagsOf(XMLDatabase database) const {
    return const_cast<LocalizationManager*>(this)->TagsOf(database);
}

TagMap& LocalizationManager::TagsOf(XMLDatabase database) {
    switch (database) {
        case XMLDatabase::PlayerInfoStatic:
            return PISLocalizedTags;
        case XMLDatabase::Tutorial:
            return TutLocalizedTags;
        case XMLDatabase::Data:
            return DataLocalizedTags;
        case XMLDatabase::Quests:
            return QuestLocalizedTags;
        case XMLDatabase::Notes:
            return NotesLocalizedTags;
        case XMLDatabase::SpecialEvents:
            return SpecialEventLocalizedTags;
        // A database without a case of its own shares the general table, so a new one needs a case
        // here to be kept apart.
        default:
            return localizedTags;
    }
}

std::optional<std::string> LocalizationManager::GetTextWithTag(std::string_view key,
                                                               XMLDatabase database) const {
    return Find(TagsOf(database), key);
}

// Databases are tried in the order given, and an empty translation counts as missing there. The
// general table comes last, and its text is returned even when empty.
std::optional<std::string> LocalizationManager::GetTextWithTag(
    std::string_view key, const std::vector<XMLDatabase>& databases) const {
    for (XMLDatabase database : databases) {
        if (auto text = Find(TagsOf(database), key); text && !text->empty()) return text;
    }
    return Find(localizedTags, key);
}

std::optional<std::string> LocalizationManager::GetTextWithTag(std::string_view key,
                                                               std::string_view languageCode,
                                                               XMLDatabase database) {
    // Parses only when the language or database differs from the previous call, so alternating
    // between two languages parses a file each time.
    if (tempLocalizedLangCode != languageCode || tempLocalizedDB != database) {
        tempLocalizedTags.clear();
        if (localizationSettings) {
            const LocalizedLanguage* chosen = nullptr;
            // The loop runs to the end, so the last enabled entry with this code is used.
            for (const LocalizedLanguage& l : localizationSettings->localizedLanguages) {
                if (l.isLanguageEnabled && l.languageCode == languageCode) chosen = &l;
            }
            std::string error;
            if (chosen)
                tempLocalizedTags = PopulateTagDictionary(chosen->GetTextFile(database), &error);
            if (!error.empty()) engine::Log::Error("[Localization] " + error);
        }
        // Recorded even when nothing was found, so repeated requests for an unknown language do
        // not search or parse again.
        tempLocalizedLangCode = std::string(languageCode);
        tempLocalizedDB = database;
    }
    return Find(tempLocalizedTags, key);
}

void LocalizationManager::InitializeFromBundles() {
    if (!localizationSettings || !localizationSettings->useAssetBundles) return;
    IAssetManager* assets = IAssetManager::Current();
    const auto text =
        assets ? assets->LoadTextAsset(kLocalizationBundle, "LocalizationSettings") : std::nullopt;
    engine::Log::Info("[Localization] Init from asset bundles");
    LocalizationSettings loaded;
    // Parsing without exceptions yields a discarded value for bad JSON, and a missing asset yields
    // null. Neither is an object, so one check below covers both.
    const nlohmann::json doc =
        text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!doc.is_object() ||
        !engine::LoadRecordFrom(doc, loaded, "localization/LocalizationSettings")) {
        engine::Log::Warning(
            "[Localization] Could not load asset bundle localizations, keeping localization that "
            "app was built with");
        return;
    }
    // Settings are replaced only after the record has loaded completely. The text files must be
    // assigned before the tables are loaded, because that step points the current language at its
    // new record.
    localizationSettings = std::move(loaded);
    AssignTextFilesFromBundle();
    LoadCurrentTexts();
}

void LocalizationManager::AssignTextFilesFromBundle() {
    engine::Log::Info("[Localization] Assign text files from bundle");
    allLocalizedLanaguages.clear();
    IAssetManager* assets = IAssetManager::Current();
    const std::string currentCode = currentLanaguage ? currentLanaguage->languageCode : "";
    for (const LocalizedLanguage& l : localizationSettings->localizedLanguages) {
        if (!l.isLanguageEnabled) continue;
        // Works on a copy, so bundled texts do not alter the record held in the settings.
        auto language = std::make_shared<LocalizedLanguage>(l);
        for (std::size_t i = 0; i < kXMLDatabaseCount && assets; ++i) {
            const std::string name = std::string(XMLFileKey[i]) + "-" + language->languageCode;
            // An asset the bundle lacks leaves the text file that the settings gave.
            if (auto text = assets->LoadTextAsset(kLocalizationBundle, name))
                language->SetTextFile(static_cast<XMLDatabase>(i), TextAsset::From(name, *text));
        }
        // Tested after the bundle texts are in, since the bundle may supply the general file that
        // makes a language usable.
        if (language->languageCode.empty() || !language->localizedTextFile) continue;
        allLocalizedLanaguages.push_back(language);
        if (language->languageCode == currentCode) currentLanaguage = language;
    }
}

void LocalizationManager::RequestLanguageBundle(LanguagePtr language) {
    engine::Log::Error("request lang bundle");
    if (!language) return;
    StartCoroutine(FetchLanguageBundle(std::move(language)));
}

// Takes the pointer by value, so the coroutine's frame keeps the language alive while it waits.
engine::Routine LocalizationManager::FetchLanguageBundle(LanguagePtr language) {
    IAssetManager* assets = IAssetManager::Current();
    if (!language->assetBundleName.empty() && assets) {
        const std::string address = LanguageBundlePath + "/Android/" + language->assetBundleName;
        engine::Log::Info("[Localization] Fetch language bundle '" + language->assetBundleName +
                          "' at path " + address);
        assets->DownloadBundle(language->assetBundleName, address);
        // Looks up the asset manager at each check instead of holding the earlier pointer across
        // the wait; if none is registered any more, the wait ends.
        co_await engine::WaitWhile{[] {
            IAssetManager* a = IAssetManager::Current();
            return a && a->IsLoadingBundles();
        }};
        engine::Log::Info("[Localization] Language bundle loaded");
        std::string bundle = language->assetBundleName;
        // The font is looked up under the lower-case bundle name, while the download used the name
        // as written: "Hindi" becomes "hindi".
        for (char& c : bundle) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (IAssetManager* a = IAssetManager::Current())
            if (auto font = a->LoadFontAsset(bundle, language->fontAssetName))
                language->fontAsset = *font;
    }
    // Reached with or without a bundle or font, so the language changes even when there was
    // nothing to fetch.
    SetLocalizedLanguage(language);
}

}  // namespace Localization
