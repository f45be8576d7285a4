#pragma once
// The framework's language manager: chooses the language (stored choice,
// system language, default), loads its texts from the language files of
// every framework database, answers lookups by tag (also in a language that
// is not the current one), refreshes the files from the localization asset
// bundle when the asset manager has one, and tells listeners when the
// language changes. Texts of the game's own screens are the game manager's
// (Orvane::Localization::LocalizationManager); the two do not share a choice.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "localization/LanguageFile.h"
#include "localization/LocalizationManagerBase.h"
#include "localization/LocalizationSettings.h"
#include "persistence/ZoltPrefs.h"

namespace Localization {

class LocalizationManager : public LocalizationManagerBase<LocalizationManager, LocalizedLanguage,
                                                           LocalizationSettings, ZoltPrefs> {
public:
    static constexpr std::string_view LANG_PREF_KEY = "currentLanguage";
    static constexpr std::string_view DEFAULT_PREF_VALUE = "EN";
    /// Content path of the built-in settings.
    static constexpr std::string_view kSettingsResource = "localization/LocalizationSettings.json";
    static constexpr auto kDefaultLanguage = &LocalizationSettings::defaultLanguage;
    static constexpr std::string_view kDefaultLanguageField = "defaultLanguage";
    /// Base address of downloadable language bundles (a setting).
    static inline std::string LanguageBundlePath;

    TagMap localizedTags;
    /// The font plain labels use for Hindi.
    std::string siddhanta;
    bool hasSubscribedToAssetBundles = false;
    TagMap PISLocalizedTags, TutLocalizedTags, DataLocalizedTags, QuestLocalizedTags,
        NotesLocalizedTags, SpecialEventLocalizedTags;
    TagMap tempLocalizedTags;
    std::string tempLocalizedLangCode;
    XMLDatabase tempLocalizedDB = XMLDatabase::General;

    bool IsHindi() const { return currentLanaguage && currentLanaguage->languageCode == "HI"; }

    /// Null when the tag is missing.
    std::optional<std::string> GetTextWithTag(std::string_view key,
                                              XMLDatabase database = XMLDatabase::General) const;
    /// The first non-empty text over `databases` in order, else General's.
    std::optional<std::string> GetTextWithTag(std::string_view key,
                                              const std::vector<XMLDatabase>& databases) const;
    /// The text in the enabled language with `languageCode` (the last such in the settings).
    std::optional<std::string> GetTextWithTag(std::string_view key, std::string_view languageCode,
                                              XMLDatabase database);

    /// Loads the current language's files; the errors of files that failed (each names
    /// its file and line), empty when all loaded. A failed file's dictionary is empty.
    std::vector<std::string> InitLocalizedContent();
    /// Tag -> text of one file; empty for a missing file. `error` gets why a file failed.
    static TagMap PopulateTagDictionary(const TextAsset& file, std::string* error = nullptr);

    void InitializeFromBundles();
    void AssignTextFilesFromBundle();
    void RequestLanguageBundle(LanguagePtr language);

    void Reflect(engine::FieldVisitor& v) override { v.Field("siddhanta", siddhanta); }

protected:
    void OnDisable() override;
    LanguagePtr DetectSystemLanguage() override;
    void LoadCurrentTexts() override;
    /// Follows the asset bundles and names the Hindi font.
    void OnLanguageChosen() override;

private:
    const TagMap& TagsOf(XMLDatabase database) const;
    TagMap& TagsOf(XMLDatabase database);
    engine::Routine FetchLanguageBundle(LanguagePtr language);

    engine::Event<>::Subscription bundlesLoaded_;
};

}  // namespace Localization
