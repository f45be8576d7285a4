#pragma once
// The game's language manager: chooses the language of the game's own
// screens (stored choice, system language, default), loads its one text
// file and answers lookups by tag. Its choice is its own; the framework's
// manager keeps another.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "framework/Singleton.h"
#include "localization/LanguageFile.h"
#include "localization/orvane/LocalizedLanguage.h"

namespace Orvane::Localization {

class LocalizationManager : public StandardModule::Singleton<LocalizationManager> {
public:
    using LanguagePtr = std::shared_ptr<LocalizedLanguage>;

    static constexpr std::string_view LANG_PREF_KEY = "currentLang";
    static constexpr std::string_view DEFAULT_PREF_VALUE = "EN";
    static constexpr std::string_view kSettingsResource =
        "localization/OrvaneLocalizationSettings.json";

    static inline engine::Event<LanguagePtr, bool> OnLocalizationInitializedEvent;
    static inline engine::Event<LanguagePtr> OnLanguageChangedEvent;

    std::optional<OrvaneLocalizationSettings> localizationSettings;
    std::vector<LanguagePtr> allLocalizedLanaguages;
    LanguagePtr currentLanaguage;
    bool hasInitialized = false;
    bool isLocalizationSupported = false;
    bool hasLanguageChanged = false;
    ::Localization::TagMap localizedTags;

    void Initialize();
    LanguagePtr GetCurrentLanguage();
    void SetLocalizedLanguage(LanguagePtr language);
    void SetLocalizedLanguageOnAutoDetect(LanguagePtr language);
    /// Null when the tag is missing.
    std::optional<std::string> GetTextWithTag(std::string_view key) const;
    /// Loads the current language's file; the error naming its file and line, empty when it loaded.
    std::string InitLocalizedContent();

protected:
    void Awake() override;

private:
    void Apply(LanguagePtr language, bool store);
};

}  // namespace Orvane::Localization
