#pragma once
// One language the framework can show: its names, its code, its text file
// per database and how its texts are drawn. Fonts are family names (or
// font files under the content folder), as labels name them.

#include <string>

#include "engine/reflect/FieldVisitor.h"
#include "localization/TextAsset.h"
#include "localization/XMLDatabase.h"

namespace Localization {

class LocalizedLanguage {
public:
    /// The system-language name this language answers to, e.g. "English".
    std::string languageName;
    bool isLanguageEnabled = true;
    /// Shown in the language list, in the language itself.
    std::string langaugeDisplayName;
    /// "EN", "HI", ...
    std::string languageCode;
    std::string languageFlag;
    TextAsset localizedTextFile;
    TextAsset SMTextFile;
    /// Draw this language without bold.
    bool disableBoldText = false;
    /// The font of text-mesh labels in this language; empty keeps their own.
    std::string fontAsset;
    std::string sourceFontFileName;
    int fontAtlasSize = 0;
    std::string assetBundleName;
    std::string fontAssetName;
    bool showFontSettings = false;
    bool showCustomXMLs = false;
    bool usesAssetBundle = false;
    TextAsset PISTextFile;
    TextAsset TutTextFile;
    TextAsset DataTextFile;
    TextAsset QuestTextFile;
    TextAsset NotesTextFile;
    TextAsset SpecialEventsTextFile;

    LocalizedLanguage() = default;
    LocalizedLanguage(const LocalizedLanguage&) = default;
    LocalizedLanguage& operator=(const LocalizedLanguage&) = default;
    /// The copy the settings' copy makes: names, code, flag, the General and SM
    /// files, the source font, the font and the bold flag only.
    static LocalizedLanguage CopyOf(const LocalizedLanguage& other);

    bool HasSourceFont() const { return !sourceFontFileName.empty(); }
    const TextAsset& GetTextFile(XMLDatabase database) const;
    void SetTextFile(XMLDatabase database, TextAsset file);

    void Reflect(engine::FieldVisitor& v);

private:
    TextAsset& FileOf(XMLDatabase database);
};

}  // namespace Localization
