#pragma once
// The game's language manager: chooses the language of the game's own
// screens (stored choice, system language, default), loads its one text
// file and answers lookups by tag. Its choice is its own; the framework's
// manager keeps another.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/prefs/PlayerPrefs.h"
#include "localization/LanguageFile.h"
#include "localization/LocalizationManagerBase.h"
#include "localization/orvane/LocalizedLanguage.h"

namespace Orvane::Localization {

class LocalizationManager
    : public ::Localization::LocalizationManagerBase<
          LocalizationManager, LocalizedLanguage, OrvaneLocalizationSettings, engine::PlayerPrefs> {
public:
    static constexpr std::string_view LANG_PREF_KEY = "currentLang";
    static constexpr std::string_view DEFAULT_PREF_VALUE = "EN";
    static constexpr std::string_view kSettingsResource =
        "localization/OrvaneLocalizationSettings.json";
    static constexpr auto kDefaultLanguage = &OrvaneLocalizationSettings::defaultLangauge;
    static constexpr std::string_view kDefaultLanguageField = "defaultLangauge";

    ::Localization::TagMap localizedTags;

    /// Null when the tag is missing.
    std::optional<std::string> GetTextWithTag(std::string_view key) const;
    /// Loads the current language's file; the error naming its file and line, empty when it loaded.
    std::string InitLocalizedContent();

    /// Replaces each listed language's file with the localization bundle's "strings-" + code
    /// when the bundle has one, and reloads the current language's texts.
    void InitializeFromBundles();

protected:
    LanguagePtr DetectSystemLanguage() override;
    void LoadCurrentTexts() override;
    /// Follows the asset bundles, as the framework's manager does.
    void OnLanguageChosen() override;
    void OnDisable() override;

private:
    engine::Event<>::Subscription bundlesLoaded_;
    bool subscribed_ = false;
};

}  // namespace Orvane::Localization
