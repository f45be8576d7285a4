/*
 * Turns the POSIX locale settings into an English language name. SystemLanguage picks the
 * environment variable that decides, and LanguageOfLocale cuts the language code off its value and
 * looks it up in a fixed table. Chinese takes a path of its own, because its script depends on
 * what follows the code. Nothing is cached, so a later call reads the environment again.
 */
#include "platform/DesktopDeviceInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>

namespace platform {
namespace {

struct LanguageName {
    std::string_view code;
    std::string_view name;
};

// ISO 639-1 codes, sorted, with the English names the game's language list uses.
constexpr LanguageName kLanguages[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"be", "Belarusian"},    {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},        {"de", "German"},
    {"el", "Greek"},      {"en", "English"},    {"es", "Spanish"},       {"et", "Estonian"},
    {"eu", "Basque"},     {"fa", "Persian"},    {"fi", "Finnish"},       {"fo", "Faroese"},
    {"fr", "French"},     {"he", "Hebrew"},     {"hi", "Hindi"},         {"hu", "Hungarian"},
    {"id", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},       {"ms", "Malay"},
    {"nb", "Norwegian"},  {"nl", "Dutch"},      {"nn", "Norwegian"},     {"no", "Norwegian"},
    {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},      {"ru", "Russian"},
    {"sk", "Slovak"},     {"sl", "Slovenian"},  {"sr", "SerboCroatian"}, {"sv", "Swedish"},
    {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for negative values other than EOF, which a
    // plain char can hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

/// Chinese names its script by region or by an explicit script modifier.
std::string_view ChineseVariant(std::string_view rest) {
    // The text still begins with its separator: "zh_TW.UTF-8" arrives as "_TW.UTF-8", becomes
    // "_tw.utf-8" and counts as traditional. The script name "hant" counts wherever it stands.
    const std::string r = Lower(rest);
    const bool traditional = r.find("hant") != std::string::npos || r.starts_with("_tw") ||
                             r.starts_with("_hk") || r.starts_with("_mo");
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
}

}  // namespace

std::string DesktopDeviceInfo::LanguageOfLocale(std::string_view locale) {
    // The first separator ends the code, so "pt_BR.UTF-8" gives "pt". Without one, end is npos and
    // substr takes the whole text: "C" becomes "c", which matches no row.
    const std::size_t end = locale.find_first_of("_.@-");
    const std::string code = Lower(locale.substr(0, end));
    if (code == "zh")
        return std::string(ChineseVariant(end == std::string_view::npos ? "" : locale.substr(end)));
    const auto* it = std::find_if(std::begin(kLanguages), std::end(kLanguages),
                                  [&](const LanguageName& l) { return l.code == code; });
    return it == std::end(kLanguages) ? "Unknown" : std::string(it->name);
}

std::string DesktopDeviceInfo::SystemLanguage() const {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable with text decides, even if its language is unknown: LC_ALL=C gives
        // "Unknown" although LANG may name French.
        if (value && *value) return LanguageOfLocale(value);
    }
    return "Unknown";
}

}  // namespace platform
