#pragma once
// What the framework's and the game's language managers share: start-up 0.1 s
// after creation, the choice of the current language (the command line's for
// one run, the system's on a fresh install, the stored one, the settings'
// default), applying and storing a choice and telling listeners. Their
// language records, settings, stores and text files differ by design: each
// manager names its store (`Prefs`: HasKey, GetString, SetString) and says
// the rest through the hooks below.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/RecordLoader.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "framework/Singleton.h"
#include "localization/LanguageChoice.h"

namespace Localization {

/// `Derived` names its `kSettingsResource`, its `LANG_PREF_KEY` and
/// `DEFAULT_PREF_VALUE`, and its settings' default index as `kDefaultLanguage`
/// (a member pointer) and, for the log, `kDefaultLanguageField`.
template <class Derived, class Language, class Settings, class Prefs>
class LocalizationManagerBase : public StandardModule::Singleton<Derived> {
public:
    using LanguagePtr = std::shared_ptr<Language>;

    /// The language and whether localization is supported, once Initialize has run.
    static inline engine::Event<LanguagePtr, bool> OnLocalizationInitializedEvent;
    static inline engine::Event<LanguagePtr> OnLanguageChangedEvent;

    std::optional<Settings> localizationSettings;
    std::vector<LanguagePtr> allLocalizedLanaguages;
    LanguagePtr currentLanaguage;
    bool hasInitialized = false;
    bool isLocalizationSupported = false;
    bool hasLanguageChanged = false;

    void Initialize() {
        if (!hasInitialized) {
            engine::Log::Info("[Localization] Initialize");
            if (!localizationSettings)
                localizationSettings = engine::LoadRecord<Settings>(Derived::kSettingsResource);
        }
        if (IsActive())
            allLocalizedLanaguages = Choice::Usable(localizationSettings->localizedLanguages);
        isLocalizationSupported = !allLocalizedLanaguages.empty();
        if (isLocalizationSupported) currentLanaguage = GetCurrentLanguage();
        OnLanguageChosen();
        if (!currentLanaguage) {
            currentLanaguage = std::make_shared<Language>();
            currentLanaguage->isLanguageEnabled = true;
            currentLanaguage->languageCode = "EN";
        }
        OnLocalizationInitializedEvent.Raise(currentLanaguage, isLocalizationSupported);
        hasInitialized = true;
    }

    LanguagePtr GetCurrentLanguage() {
        if (!isLocalizationSupported) return nullptr;
        if (currentLanaguage) return currentLanaguage;
        if (LanguagePtr forced = Choice::Forced(allLocalizedLanaguages)) {
            Apply(forced, false);
            return forced;
        }
        if (!Prefs::HasKey(Derived::LANG_PREF_KEY) &&
            localizationSettings->localizeToSystemDetectedLanguage) {
            if (LanguagePtr detected = DetectSystemLanguage()) {
                SetLocalizedLanguageOnAutoDetect(detected);
                return detected;
            }
        }
        const int index = (*localizationSettings).*Derived::kDefaultLanguage;
        if (index < 0 || index >= static_cast<int>(allLocalizedLanaguages.size())) {
            engine::Log::Errorf("[Localization] {} {} is not one of the {} usable languages",
                                Derived::kDefaultLanguageField, index,
                                allLocalizedLanaguages.size());
            return nullptr;
        }
        const std::string code =
            StoredCode(allLocalizedLanaguages[static_cast<std::size_t>(index)]->languageCode);
        LanguagePtr stored = Choice::ByCode(allLocalizedLanaguages, code);
        if (stored) SetLocalizedLanguageOnAutoDetect(stored);
        return stored;
    }

    const LanguagePtr& CurrentLanguage() const { return currentLanaguage; }
    bool IsActive() const { return localizationSettings && localizationSettings->useLocalization; }

    /// Applies, stores and announces the language; null is ignored.
    void SetLocalizedLanguage(LanguagePtr language) {
        if (!language) return;
        Apply(language, true);
        OnLanguageChangedEvent.Raise(language);
    }

    /// Applies and stores the language without announcing it; null is ignored.
    void SetLocalizedLanguageOnAutoDetect(LanguagePtr language) {
        if (language) Apply(std::move(language), true);
    }

protected:
    using Choice = LanguageChoice<Language>;

    void Awake() override {
        this->Invoke("Initialize", 0.1f, [this] { Initialize(); });
    }

    /// The listed language the system's locale names, or null.
    virtual LanguagePtr DetectSystemLanguage() = 0;
    /// Reads the current language's texts, logging every file that fails.
    virtual void LoadCurrentTexts() = 0;
    /// At start-up, after the choice and before listeners hear of it.
    virtual void OnLanguageChosen() {}

private:
    void Apply(LanguagePtr language, bool store) {
        currentLanaguage = std::move(language);
        LoadCurrentTexts();
        if (store) Prefs::SetString(Derived::LANG_PREF_KEY, currentLanaguage->languageCode);
        hasLanguageChanged = true;
    }

    /// The stored language code, or `fallback` when none is stored.
    static std::string StoredCode(const std::string& fallback) {
        auto stored = Prefs::GetString(Derived::LANG_PREF_KEY, fallback);
        if constexpr (std::is_same_v<decltype(stored), std::string>)
            return stored;
        else
            return stored.value_or(std::string(Derived::DEFAULT_PREF_VALUE));
    }
};

}  // namespace Localization
