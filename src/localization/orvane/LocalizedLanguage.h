/*
 * Holds the game's language settings as plain records that Reflect ties to content fields. The
 * settings own their language records by value, and each record carries its text file along with
 * its names.
 */
#pragma once
// One language the game's own screens can show.

#include <string>

#include "engine/reflect/FieldVisitor.h"
#include "localization/TextAsset.h"

namespace Orvane::Localization {

class LocalizedLanguage {
public:
    /// The system-language name this language answers to, e.g. "English".
    std::string languageName;
    bool isLanguageEnabled = true;
    std::string langaugeDisplayName;
    std::string languageCode;
    std::string languageFlag;
    ::Localization::TextAsset localizedTextFile;

    // The quoted names, unusual spellings included, are the field names the content uses, so a
    // rename here must be made there too.
    void Reflect(engine::FieldVisitor& v) {
        v.Field("languageName", languageName);
        v.Field("isLanguageEnabled", isLanguageEnabled);
        v.Field("langaugeDisplayName", langaugeDisplayName);
        v.Field("languageCode", languageCode);
        v.Field("languageFlag", languageFlag);
        // The file is read while the record loads, whether or not the language is enabled, so each
        // listed language adds to the loading work.
        v.Field("localizedTextFile", localizedTextFile);
    }
};

class OrvaneLocalizationSettings {
public:
    bool useLocalization = true;
    std::vector<LocalizedLanguage> localizedLanguages;
    /// Index into the list of usable languages.
    int defaultLangauge = 0;
    bool localizeToSystemDetectedLanguage = false;

    void Reflect(engine::FieldVisitor& v) {
        v.Field("useLocalization", useLocalization);
        v.Field("localizedLanguages", localizedLanguages);
        v.Field("defaultLangauge", defaultLangauge);
        v.Field("localizeToSystemDetectedLanguage", localizeToSystemDetectedLanguage);
    }
};

}  // namespace Orvane::Localization
