/*
 * Parses the current language's text file into a tag dictionary and answers lookups from it. The
 * base class picks a language and calls LoadCurrentTexts, then OnLanguageChosen, which follows the
 * asset bundles; bundle texts replace the files held in the language records, and the dictionary
 * is then parsed again.
 */
#include "localization/orvane/LocalizationManager.h"

#include "engine/core/Log.h"
#include "localization/IAssetManager.h"
#include "platform/DeviceInfo.h"

namespace Orvane::Localization {

LocalizationManager::LanguagePtr LocalizationManager::DetectSystemLanguage() {
    const std::string system = platform::DeviceInfo::Current().SystemLanguage();
    return Choice::FirstContaining(allLocalizedLanaguages, system);
}

void LocalizationManager::LoadCurrentTexts() {
    if (const std::string error = InitLocalizedContent(); !error.empty())
        engine::Log::Error("[Localization] " + error);
}

std::string LocalizationManager::InitLocalizedContent() {
    // Cleared before the file check, so a language without a file ends up with no texts instead of
    // the previous language's. currentLanaguage must be set by now.
    localizedTags.clear();
    const ::Localization::TextAsset& file = currentLanaguage->localizedTextFile;
    if (!file) return {};
    ::Localization::LanguageFileResult result =
        ::Localization::LanguageFile::Parse(file.text, file.name);
    localizedTags = std::move(result.tags);
    return result.error;
}

void LocalizationManager::OnLanguageChosen() {
    ::Localization::IAssetManager* assets = ::Localization::IAssetManager::Current();
    if (!assets || subscribed_) return;
    subscribed_ = true;
    bundlesLoaded_ =
        assets->OnAssetBundlesLoadedEvent().Subscribe([this] { InitializeFromBundles(); });
    // Bundles that loaded before the subscription are picked up here, ahead of the base's
    // initialized event.
    if (assets->HasLoadedBundles()) InitializeFromBundles();
}

void LocalizationManager::OnDisable() {
    bundlesLoaded_.Reset();
    // Lets a later Initialize subscribe again.
    subscribed_ = false;
}

void LocalizationManager::InitializeFromBundles() {
    ::Localization::IAssetManager* assets = ::Localization::IAssetManager::Current();
    if (!assets || !assets->HasBundle("localization")) return;
    int replaced = 0;
    for (const LanguagePtr& language : allLocalizedLanaguages) {
        // Code "EN" looks for "strings-EN"; a language without such an asset keeps its present
        // file.
        const std::string name = "strings-" + language->languageCode;
        if (auto text = assets->LoadTextAsset("localization", name)) {
            language->localizedTextFile = ::Localization::TextAsset::From(name, *text);
            ++replaced;
        }
    }
    engine::Log::Info("[Localization] game texts from the localization bundle: " +
                      std::to_string(replaced) + " languages");
    // localizedTags still holds the old parse, so it is rebuilt; OnLanguageChangedEvent is not
    // raised.
    if (replaced > 0 && currentLanaguage) LoadCurrentTexts();
}

std::optional<std::string> LocalizationManager::GetTextWithTag(std::string_view key) const {
    const auto it = localizedTags.find(key);
    if (it == localizedTags.end()) return std::nullopt;
    return it->second;
}

}  // namespace Orvane::Localization
