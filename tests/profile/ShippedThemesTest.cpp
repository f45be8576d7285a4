// The shipped content against the code: every theme defines every colour and
// sprite tag that content or code asks for, every sound the program plays
// exists, the high-contrast theme meets its contrast ratios and the
// colour-blind theme tells its blocks apart by marking, not only by colour.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/assets/RecordLoader.h"
#include "profile/ThemeManager.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = TESSIVO_CONTENT_DIR;
// The sources are looked for beside the content directory, so the scans need the source tree on
// the machine that runs the tests. This constant uses kContent and must stay below it.
const fs::path kSources = kContent.parent_path() / "src";

// A file that cannot be opened gives an empty string rather than an error. Where the text goes on
// to json::parse, that shows up as a parse exception.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Extensions are compared with their dot and in exact case. The order of the files is unspecified,
// which is why callers gather into sets; a root that does not exist throws.
template <class F>
void ForEachFile(const fs::path& root, const std::set<std::string>& extensions, F&& fn) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && extensions.count(entry.path().extension().string()))
            fn(entry.path());
    }
}

/// Every string value under a key of `keys`, anywhere in the document.
void Collect(const json& j, const std::set<std::string>& keys, std::set<std::string>& out) {
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            // Empty strings are left out, so a tag field set to "" asks nothing of the themes.
            if (keys.count(key) && value.is_string() && !value.get<std::string>().empty())
                out.insert(value.get<std::string>());
            // The search goes on below a matching key as well, so nested objects are covered at
            // any depth; plain values end the recursion.
            Collect(value, keys, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) Collect(v, keys, out);
    }
}

// Colours and sprites are kept apart because a theme defines them in two separate lists, and a
// name found in one does not satisfy the other.
struct UsedTags {
    std::set<std::string> colours, sprites;
};

// Tags come from four places: scenes, templates, the game play settings and the source code. A new
// kind of content that names tags has to be added here, or its tags go unchecked.
UsedTags TagsInContentAndCode() {
    UsedTags used;
    ForEachFile(kContent / "scenes", {".json"}, [&](const fs::path& f) {
        const json j = json::parse(Read(f));
        Collect(j, {"colorTag"}, used.colours);
        Collect(j, {"spriteTag", "blockSpriteTag"}, used.sprites);
    });
    ForEachFile(kContent / "templates", {".json"}, [&](const fs::path& f) {
        const json j = json::parse(Read(f));
        Collect(j, {"colorTag"}, used.colours);
        Collect(j, {"spriteTag", "blockSpriteTag"}, used.sprites);
    });
    Collect(json::parse(Read(kContent / "data" / "GamePlaySettings.json")), {"blockSpriteTag"},
            used.sprites);
    // Code names its tags in fields and constants called ...SpriteTag... or ...ColorTag...
    const std::regex named(R"re((Sprite|Color)Tag\w*\s*=\s*"(\w+)")re");
    // A source line such as `fooSpriteTag = "GridA"` is matched with "Sprite" as the first group
    // and "GridA" as the second. A tag passed straight as an argument, without such an assignment,
    // is not seen, so code should keep its tags in fields or constants named this way.
    ForEachFile(kSources, {".h", ".cpp"}, [&](const fs::path& f) {
        // The text must be a named variable that outlives the loop, because the regex iterator
        // keeps pointing into it.
        const std::string text = Read(f);
        for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it)
            ((*it)[1] == "Sprite" ? used.sprites : used.colours).insert((*it)[2]);
    });
    return used;
}

class ShippedThemesTest : public testsupport::EngineTest {};

TEST_F(ShippedThemesTest, EveryThemeDefinesEveryTagThatContentAndCodeUse) {
    const UsedTags used = TagsInContentAndCode();
    // A scan that found nothing would let all the checks below pass. These known tags prove that
    // it reaches the content and the code.
    ASSERT_TRUE(used.sprites.count("GridA") && used.sprites.count("Red") &&
                used.sprites.count("Bomb") && used.colours.count("DCCheckmark"))
        << "the scan finds the tags it must";
    auto settings = engine::LoadRecord<UIThemeSettings>(ThemeManager::kSettingsPath);
    ASSERT_TRUE(settings);
    auto fallback = engine::LoadRecord<UITheme>(ThemeManager::kFallbackThemePath);
    ASSERT_TRUE(fallback);
    // The fallback theme is loaded from its own path and joins the list, so it has to be as
    // complete as the configured ones.
    std::vector<std::pair<std::string, UITheme>> themes{{"DefaultTheme", *fallback}};
    for (const ThemeConfig& c : settings->allThemeConfigs) {
        EXPECT_TRUE(c.IsListed()) << c.themeName;
        EXPECT_TRUE(c.demoSprite) << c.themeName << " has no preview";
        themes.emplace_back(c.themeName, c.uiTheme);
    }
    EXPECT_GE(settings->allThemeConfigs.size(), 5u);
    // The check runs one way: a used tag missing from a theme fails, while a theme may define tags
    // nobody uses. Sprite files are checked for every tag defined, used or not.
    for (const auto& [name, theme] : themes) {
        std::set<std::string> colours, sprites;
        for (const auto& t : theme.colorTags) colours.insert(t.tagName);
        for (const auto& t : theme.spriteTags) {
            sprites.insert(t.tagName);
            EXPECT_TRUE(fs::is_regular_file(kContent / t.tagSprite.Path()))
                << name << ": " << t.tagName << " -> " << t.tagSprite.Path();
        }
        for (const std::string& tag : used.colours)
            EXPECT_TRUE(colours.count(tag)) << name << " lacks colour tag " << tag;
        for (const std::string& tag : used.sprites)
            EXPECT_TRUE(sprites.count(tag)) << name << " lacks sprite tag " << tag;
    }
}

TEST_F(ShippedThemesTest, EverySoundThatContentOrCodeNamesExists) {
    std::set<std::string> sounds;
    // Matches a whole quoted path such as "sounds/pick.wav". A bare "sounds/" joined to a name at
    // run time does not match, since at least one character must follow the slash.
    const std::regex path(R"re("(sounds/[\w./-]+)")re");
    auto scan = [&](const fs::path& f) {
        const std::string text = Read(f);
        for (std::sregex_iterator it(text.begin(), text.end(), path), end; it != end; ++it)
            sounds.insert((*it)[1]);
    };
    ForEachFile(kContent, {".json"}, scan);
    ForEachFile(kSources, {".h", ".cpp"}, scan);
    for (const std::string& s : sounds)
        EXPECT_TRUE(fs::is_regular_file(kContent / s)) << s << " is named but missing";

    // The scan above shows that named files exist, but not that a field was filled in at all.
    // Walking the main scene finds which fields of the two sound components hold a clip.
    const json scene = json::parse(Read(kContent / "scenes" / "Main.json"));
    std::set<std::string> audioFields, musicFields;
    // A std::function is used so that the lambda can call itself for child nodes; with `auto` it
    // could not name itself.
    std::function<void(const json&)> walk = [&](const json& node) {
        for (const auto& c : node.value("components", json::array())) {
            std::set<std::string>* into = c["type"] == "AudioController"   ? &audioFields
                                          : c["type"] == "BackgroundMusic" ? &musicFields
                                                                           : nullptr;
            if (!into) continue;
            // A field is recognised by its value starting with "sounds/", so other string fields
            // of the component are passed over.
            for (const auto& [key, value] : c.items())
                if (value.is_string() && value.get<std::string>().rfind("sounds/", 0) == 0)
                    into->insert(key);
        }
        for (const auto& child : node.value("children", json::array())) walk(child);
    };
    for (const auto& root : scene["roots"]) walk(root);
    // The sets must be equal, so an unset clip fails and so does a new one not listed here.
    EXPECT_EQ(audioFields,
              (std::set<std::string>{"btnPressSound", "addGemsSound", "addScoreSoundChord",
                                     "addGemsSoundChord", "blockPickSound", "blockPlaceSound",
                                     "blockResetSound", "lineBreakSound1", "lineBreakSound2",
                                     "lineBreakSound3", "lineBreakSound4"}))
        << "every clip of the effects player is set";
    EXPECT_EQ(musicFields, std::set<std::string>{"BGMusicMain"});
}

// Expects "#RRGGBB", with the channels at positions 1, 3 and 5. Each channel is turned from its
// sRGB value into linear light before weighting, and the weights add up to 1: white gives 1 and
// black gives 0.
double Luminance(const std::string& hex) {
    auto channel = [&](int at) {
        const double v = std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
}

// The lighter colour goes on top whichever argument it is, so the order does not matter. White
// against black gives 1.05 / 0.05 = 21, and a colour against itself gives 1.
double Contrast(const std::string& a, const std::string& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(ShippedThemesTest, TheHighContrastThemeMeetsItsRatios) {
    const json theme = json::parse(Read(kContent / "themes" / "contrast.json"));
    const json& palette = theme["palette"];
    const json& swatches = theme["swatches"];
    // Three text colours against three backgrounds make nine pairs, because text may stand on a
    // panel or on either shade of the board.
    for (const char* text : {"text", "textDim", "accent"}) {
        for (const std::string& back :
             {palette["panel"].get<std::string>(), swatches["GridA"].get<std::string>(),
              swatches["GridB"].get<std::string>()}) {
            SCOPED_TRACE(std::string(text) + " on " + back);
            EXPECT_GE(Contrast(palette[text], back), 7.0);
        }
    }
    for (const auto& [name, colour] : swatches.items()) {
        // The grid swatches are the backgrounds here; GridA measured against itself would give 1
        // and fail.
        if (name.rfind("Grid", 0) == 0) continue;
        for (const char* cell : {"GridA", "GridB"}) {
            SCOPED_TRACE(name + " on " + cell);
            // Blocks are held to 3:1 rather than the 7:1 asked of text, and must reach it on both
            // cell shades.
            EXPECT_GE(Contrast(colour, swatches[cell]), 3.0);
        }
    }
}

TEST_F(ShippedThemesTest, TheStreakBannerWordsAreReadableOnItsPlateInEveryTheme) {
    // The directory is read rather than a list, so a new theme file is covered as soon as it is
    // added. Each file there must parse as JSON and hold a palette with the three colours used
    // below.
    for (const auto& entry : fs::directory_iterator(kContent / "themes")) {
        const std::string name = entry.path().stem().string();
        // The palette is copied out, because the parsed document is a temporary that is gone after
        // this line.
        const json palette = json::parse(Read(entry.path()))["palette"];
        // Text contrast: normal (4.5:1), or enhanced (7:1) for the high-contrast theme.
        const double least = name == "contrast" ? 7.0 : 4.5;
        for (const char* text : {"comboText", "text"}) {
            SCOPED_TRACE(name + ": " + text);
            EXPECT_GE(Contrast(palette[text], palette["combo"]), least);
        }
    }
}

// Colours are stripped from the text of each block file and the remains go into a set. Two files
// that differ just by "#FF0000" and "#00FF00" both become "#", fall together in the set and make
// it smaller than the number of blocks.
TEST_F(ShippedThemesTest, TheColourBlindThemeMarksEveryBlockDifferently) {
    const json theme = json::parse(Read(kContent / "themes" / "clarity.json"));
    // Recognises the six-digit form alone, so the block files have to write their colours that way
    // for the comparison to hold.
    const std::regex colour("#[0-9a-fA-F]{6}");
    std::set<std::string> withoutColour;
    for (const auto& [name, file] : theme["blocks"].items())
        withoutColour.insert(
            std::regex_replace(Read(kContent / file.get<std::string>()), colour, "#"));
    EXPECT_EQ(withoutColour.size(), theme["blocks"].size()) << "two blocks differ only in colour";
}

}  // namespace
