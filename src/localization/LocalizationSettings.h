#pragma once
// The framework's localization configuration: which languages exist, which
// one is the default, whether to follow the system language, and whether
// the localization asset bundle may refresh the files.

#include <vector>

#include "localization/LocalizedLanguage.h"

namespace Localization {

class LocalizationSettings {
public:
    bool useLocalization = true;
    bool useAssetBundles = false;
    std::vector<LocalizedLanguage> localizedLanguages;
    /// Index into the list of usable languages (not into localizedLanguages).
    int defaultLanguage = 0;
    bool localizeToSystemDetectedLanguage = false;
    bool fontsImported = false;

    /// Deep copy of the languages (with LocalizedLanguage::CopyOf), the
    /// switch, the default and the system-language flag.
    static LocalizationSettings CopyOf(const LocalizationSettings& other) {
        LocalizationSettings copy;
        for (const LocalizedLanguage& l : other.localizedLanguages)
            copy.localizedLanguages.push_back(LocalizedLanguage::CopyOf(l));
        copy.useLocalization = other.useLocalization;
        copy.defaultLanguage = other.defaultLanguage;
        copy.localizeToSystemDetectedLanguage = other.localizeToSystemDetectedLanguage;
        return copy;
    }

    void Reflect(engine::FieldVisitor& v) {
        v.Field("useLocalization", useLocalization);
        v.Field("useAssetBundles", useAssetBundles);
        v.Field("localizedLanguages", localizedLanguages);
        v.Field("defaultLanguage", defaultLanguage);
        v.Field("localizeToSystemDetectedLanguage", localizeToSystemDetectedLanguage);
        v.Field("fontsImported", fontsImported);
    }
};

}  // namespace Localization
