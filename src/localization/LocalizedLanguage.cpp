/*
 * Holds one language's record and maps each database to its text file. Reading and writing a file
 * both go through FileOf, so the two cannot disagree on the mapping. Reflect exposes the fields by
 * name.
 */
#include "localization/LocalizedLanguage.h"

namespace Localization {

// Unlike the copy constructor, this leaves the fields it does not name at their defaults. A copy
// therefore has no Tutorial, Data, Quests or other per-database files, and no bundle or font asset
// name. A new field has to be added here by hand if copies should carry it.
LocalizedLanguage LocalizedLanguage::CopyOf(const LocalizedLanguage& other) {
    LocalizedLanguage copy;
    copy.languageName = other.languageName;
    copy.isLanguageEnabled = other.isLanguageEnabled;
    copy.langaugeDisplayName = other.langaugeDisplayName;
    copy.languageCode = other.languageCode;
    copy.languageFlag = other.languageFlag;
    copy.localizedTextFile = other.localizedTextFile;
    copy.SMTextFile = other.SMTextFile;
    copy.sourceFontFileName = other.sourceFontFileName;
    copy.fontAsset = other.fontAsset;
    copy.disableBoldText = other.disableBoldText;
    return copy;
}

// A database without a case falls back to the General file, so setting its file would replace
// General's.
TextAsset& LocalizedLanguage::FileOf(XMLDatabase database) {
    switch (database) {
        case XMLDatabase::PlayerInfoStatic:
            return PISTextFile;
        case XMLDatabase::Tutorial:
            return TutTextFile;
        case XMLDatabase::Data:
            return DataTextFile;
        case XMLDatabase::Quests:
            return QuestTextFile;
        case XMLDatabase::Notes:
            return NotesTextFile;
        case XMLDatabase::SpecialEvents:
            return SpecialEventsTextFile;
        default:
            return localizedTextFile;
    }
}

// The reference points into this record, so a later SetTextFile for the same database changes what
// it shows.
const TextAsset& LocalizedLanguage::GetTextFile(XMLDatabase database) const {
    return const_cast<LocalizedLanguage*>(this)->FileOf(database);
}

void LocalizedLanguage::SetTextFile(XMLDatabase database, TextAsset file) {
    FileOf(database) = std::move(file);
}

// The strings are the names the visitor sees, including the spelling langaugeDisplayName. Changing
// one breaks the match with data stored under the old name.
void LocalizedLanguage::Reflect(engine::FieldVisitor& v) {
    v.Field("languageName", languageName);
    v.Field("isLanguageEnabled", isLanguageEnabled);
    v.Field("langaugeDisplayName", langaugeDisplayName);
    v.Field("languageCode", languageCode);
    v.Field("languageFlag", languageFlag);
    v.Field("localizedTextFile", localizedTextFile);
    v.Field("SMTextFile", SMTextFile);
    v.Field("disableBoldText", disableBoldText);
    v.Field("fontAsset", fontAsset);
    v.Field("sourceFontFileName", sourceFontFileName);
    v.Field("fontAtlasSize", fontAtlasSize);
    v.Field("assetBundleName", assetBundleName);
    v.Field("fontAssetName", fontAssetName);
    v.Field("showFontSettings", showFontSettings);
    v.Field("showCustomXMLs", showCustomXMLs);
    v.Field("usesAssetBundle", usesAssetBundle);
    v.Field("PISTextFile", PISTextFile);
    v.Field("TutTextFile", TutTextFile);
    v.Field("DataTextFile", DataTextFile);
    v.Field("QuestTextFile", QuestTextFile);
    v.Field("NotesTextFile", NotesTextFile);
    v.Field("SpecialEventsTextFile", SpecialEventsTextFile);
}

}  // namespace Localization
