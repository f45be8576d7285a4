#include "localization/orvane/LocalizationManager.h"

#include "engine/assets/RecordLoader.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "localization/LanguageChoice.h"
#include "platform/DeviceInfo.h"

namespace Orvane::Localization {
namespace {

using Choice = ::Localization::LanguageChoice<LocalizedLanguage>;

}  // namespace

void LocalizationManager::Awake() {
    Invoke("Initialize", 0.1f, [this] { Initialize(); });
}

void LocalizationManager::Initialize() {
    if (!hasInitialized) {
        engine::Log::Info("[Localization] Initialize");
        if (!localizationSettings)
            localizationSettings =
                engine::LoadRecord<OrvaneLocalizationSettings>(kSettingsResource);
    }
    if (localizationSettings && localizationSettings->useLocalization)
        allLocalizedLanaguages = Choice::Usable(localizationSettings->localizedLanguages);
    isLocalizationSupported = !allLocalizedLanaguages.empty();
    if (isLocalizationSupported) currentLanaguage = GetCurrentLanguage();
    if (!currentLanaguage) {
        currentLanaguage = std::make_shared<LocalizedLanguage>();
        currentLanaguage->languageCode = "EN";
    }
    OnLocalizationInitializedEvent.Raise(currentLanaguage, isLocalizationSupported);
    hasInitialized = true;
}

LocalizationManager::LanguagePtr LocalizationManager::GetCurrentLanguage() {
    if (!isLocalizationSupported) return nullptr;
    if (currentLanaguage) return currentLanaguage;
    if (LanguagePtr forced = Choice::Forced(allLocalizedLanaguages)) {
        Apply(forced, false);
        return forced;
    }
    if (!engine::PlayerPrefs::HasKey(LANG_PREF_KEY) &&
        localizationSettings->localizeToSystemDetectedLanguage) {
        const std::string system = platform::DeviceInfo::Current().SystemLanguage();
        if (LanguagePtr detected = Choice::FirstContaining(allLocalizedLanaguages, system)) {
            SetLocalizedLanguageOnAutoDetect(detected);
            return detected;
        }
    }
    const int index = localizationSettings->defaultLangauge;
    if (index < 0 || index >= static_cast<int>(allLocalizedLanaguages.size())) {
        engine::Log::Errorf(
            "[Localization] defaultLangauge {} is not one of the {} usable languages", index,
            allLocalizedLanaguages.size());
        return nullptr;
    }
    const std::string code =
        engine::PlayerPrefs::GetString(LANG_PREF_KEY, allLocalizedLanaguages[index]->languageCode);
    LanguagePtr stored = Choice::ByCode(allLocalizedLanaguages, code);
    if (stored) SetLocalizedLanguageOnAutoDetect(stored);
    return stored;
}

void LocalizationManager::SetLocalizedLanguage(LanguagePtr language) {
    if (!language) return;
    Apply(language, true);
    OnLanguageChangedEvent.Raise(language);
}

void LocalizationManager::SetLocalizedLanguageOnAutoDetect(LanguagePtr language) {
    if (language) Apply(std::move(language), true);
}

void LocalizationManager::Apply(LanguagePtr language, bool store) {
    currentLanaguage = std::move(language);
    if (const std::string error = InitLocalizedContent(); !error.empty())
        engine::Log::Error("[Localization] " + error);
    if (store) engine::PlayerPrefs::SetString(LANG_PREF_KEY, currentLanaguage->languageCode);
    hasLanguageChanged = true;
}

std::string LocalizationManager::InitLocalizedContent() {
    localizedTags.clear();
    const ::Localization::TextAsset& file = currentLanaguage->localizedTextFile;
    if (!file) return {};
    ::Localization::LanguageFileResult result =
        ::Localization::LanguageFile::Parse(file.text, file.name);
    localizedTags = std::move(result.tags);
    return result.error;
}

std::optional<std::string> LocalizationManager::GetTextWithTag(std::string_view key) const {
    const auto it = localizedTags.find(key);
    if (it == localizedTags.end()) return std::nullopt;
    return it->second;
}

}  // namespace Orvane::Localization
