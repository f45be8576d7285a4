/*
 * Detects the system language among the game's languages and fills the tag table from the current
 * language's file, which lookups then search.
 */
#include "localization/orvane/LocalizationManager.h"

#include "engine/core/Log.h"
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
    // Cleared before the file is checked, so a language without a file leaves no texts of the
    // previous one behind.
    localizedTags.clear();
    const ::Localization::TextAsset& file = currentLanaguage->localizedTextFile;
    if (!file) return {};
    ::Localization::LanguageFileResult result =
        ::Localization::LanguageFile::Parse(file.text, file.name);
    // The tags are taken even when the result carries an error, so lookups answer from whatever
    // the parser returned.
    localizedTags = std::move(result.tags);
    return result.error;
}

std::optional<std::string> LocalizationManager::GetTextWithTag(std::string_view key) const {
    const auto it = localizedTags.find(key);
    if (it == localizedTags.end()) return std::nullopt;
    return it->second;
}

}  // namespace Orvane::Localization
