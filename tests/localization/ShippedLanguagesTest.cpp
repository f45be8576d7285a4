// The shipped languages: every tag that code or content uses exists in every
// shipped file, every file has English's tags with the same placeholders, and
// both managers list the same languages with readable files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/RecordLoader.h"
#include "localization/LanguageFile.h"
#include "localization/LocalizationSettings.h"
#include "localization/orvane/LocalizedLanguage.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Two steps up from the test content folder, as from root/tests/content to root. A trailing slash
// in the macro would use up one of the steps.
const fs::path kSource = fs::path(TESSIVO_TEST_CONTENT_DIR).parent_path().parent_path();

// Returns the bytes unchanged. A file that cannot be opened gives an empty string and no error.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Tags in code: string literals that name a tag ("txtSomething", "SelectLangauge"),
/// except those that only ever name a field (`v.Field("txtScore", txtScore)`).
std::set<std::string> TagsInCode() {
    std::set<std::string> tags, fieldNames;
    // Group 1 is the optional Field( in front and group 2 is the name. The whole literal must
    // match, with a capital after "txt", so neither "txtfile" nor a sentence containing a tag is
    // taken.
    const std::regex literal("(Field\\(\\s*)?\"(txt[A-Z][A-Za-z0-9]*|SelectLangauge)\"");
    for (const auto& e : fs::recursive_directory_iterator(kSource / "src")) {
        const auto ext = e.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string text = Read(e.path());
        // A literal right after Field( goes to fieldNames, which is then dropped. The same name
        // used elsewhere without Field( still reaches tags, because the two sets are filled
        // independently.
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
            ((*it)[1].matched ? fieldNames : tags).insert((*it)[2]);
    }
    return tags;
}

/// Tags in content: the values of the tag fields of components.
void CollectContentTags(const nlohmann::json& j, std::set<std::string>& tags) {
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            // Each of these keys may hold one tag or a list of tags. An element of a list that is
            // not a string makes get throw, which fails the test.
            const bool tagField = key == "txtTag" || key == "onTag" || key == "offTag" ||
                                  key == "txtTags" || key == "randomTxtTags";
            if (tagField && value.is_string()) tags.insert(value.get<std::string>());
            if (tagField && value.is_array())
                for (const auto& v : value) tags.insert(v.get<std::string>());
            // Components nest to any depth, so the walk goes on into every value, tag fields
            // included. Plain values end it, since they are neither object nor array.
            CollectContentTags(value, tags);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) CollectContentTags(v, tags);
    }
}

std::set<std::string> TagsInContent() {
    std::set<std::string> tags;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(TESSIVO_CONTENT_DIR))) {
        // The localization folder holds the language files and settings themselves, so what it
        // names does not count as use. The path is made relative first so that the prefix test
        // sees only the part below the content folder.
        const auto rel = e.path().lexically_relative(TESSIVO_CONTENT_DIR).string();
        if (e.path().extension() != ".json" || rel.starts_with("localization")) continue;
        CollectContentTags(nlohmann::json::parse(Read(e.path())), tags);
    }
    return tags;
}

// A set ignores order and repeats, so a translation may move its placeholders: "{1} of {0}" and
// "{0}/{1}" give the same result.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> out;
    const std::regex p("\\{[0-9]+\\}");
    for (std::sregex_iterator it(text.begin(), text.end(), p), end; it != end; ++it)
        out.insert(it->str());
    return out;
}

class ShippedLanguagesTest : public testsupport::EngineTest {
protected:
    // GoogleTest makes a new fixture object for each test, so the settings are loaded afresh every
    // time, after the base fixture is constructed.
    Localization::LocalizationSettings settings =
        engine::LoadRecord<Localization::LocalizationSettings>(
            "localization/LocalizationSettings.json")
            .value();
};

TEST_F(ShippedLanguagesTest, EveryFileHasEnglishsTagsWithTheSamePlaceholders) {
    ASSERT_GE(settings.localizedLanguages.size(), 12u);
    // The first language is the reference for all the others. The code check below stops the test
    // if the order ever changes.
    const Localization::LocalizedLanguage& english = settings.localizedLanguages.at(0);
    ASSERT_EQ(english.languageCode, "EN");
    for (auto database :
         {Localization::XMLDatabase::General, Localization::XMLDatabase::Tutorial}) {
        const auto& file = english.GetTextFile(database);
        const auto reference = Localization::LanguageFile::Parse(file.text, file.name);
        ASSERT_TRUE(reference.Ok()) << reference.error;
        for (const auto& language : settings.localizedLanguages) {
            SCOPED_TRACE(language.languageCode + " " + std::string(engine::EnumToString(database)));
            const auto& f = language.GetTextFile(database);
            ASSERT_TRUE(f) << "no file";
            const auto parsed = Localization::LanguageFile::Parse(f.text, f.name);
            ASSERT_TRUE(parsed.Ok()) << parsed.error;
            // Equal counts together with every English tag being found mean the two sets are
            // equal, so extra tags fail here too.
            ASSERT_EQ(parsed.tags.size(), reference.tags.size());
            for (const auto& [tag, text] : reference.tags) {
                const auto it = parsed.tags.find(tag);
                ASSERT_NE(it, parsed.tags.end()) << tag;
                // An empty or mismatched text is reported and the loop goes on, while a missing
                // tag ends the test, because the iterator could not be dereferenced.
                EXPECT_FALSE(it->second.empty()) << tag;
                EXPECT_EQ(Placeholders(it->second), Placeholders(text)) << tag;
            }
        }
    }
}

TEST_F(ShippedLanguagesTest, EveryTagUsedByCodeOrContentExistsInEveryLanguage) {
    std::set<std::string> used = TagsInCode();
    used.merge(TagsInContent());
    // Without a lower bound, a scan that found nothing would let the loops below pass without
    // checking a single tag.
    ASSERT_GE(used.size(), 10u) << "the scan found the tags";
    for (const auto& language : settings.localizedLanguages) {
        std::set<std::string> known;
        // A tag may stand in either file, so the tags of both are pooled before the lookup.
        for (auto database :
             {Localization::XMLDatabase::General, Localization::XMLDatabase::Tutorial}) {
            const auto& f = language.GetTextFile(database);
            for (const auto& [tag, text] : Localization::LanguageFile::Parse(f.text, f.name).tags)
                known.insert(tag);
        }
        for (const std::string& tag : used)
            EXPECT_TRUE(known.contains(tag)) << language.languageCode << " lacks " << tag;
    }
}

TEST_F(ShippedLanguagesTest, BothManagersOfferTheSameLanguagesInTheSameOrder) {
    const auto game = engine::LoadRecord<Orvane::Localization::OrvaneLocalizationSettings>(
                          "localization/OrvaneLocalizationSettings.json")
                          .value();
    // Stops the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(game.localizedLanguages.size(), settings.localizedLanguages.size());
    for (std::size_t i = 0; i < game.localizedLanguages.size(); ++i) {
        EXPECT_EQ(game.localizedLanguages[i].languageCode,
                  settings.localizedLanguages[i].languageCode);
        EXPECT_EQ(game.localizedLanguages[i].languageName,
                  settings.localizedLanguages[i].languageName);
        EXPECT_TRUE(game.localizedLanguages[i].localizedTextFile);
    }
    EXPECT_FALSE(logs.Contains(engine::LogLevel::Error, "")) << "every file was found";
}

}  // namespace
