/*
 * Answers questions about the machine by reading environment variables, files under /sys and
 * /proc, and uname. The static functions do the parsing on a text or root folder handed to them,
 * and the const members feed them the live system's values, so the parsing can run on any input.
 * Nothing is cached: each call reads its source again. A source that is missing or unreadable ends
 * in a fixed answer ("Unknown", "n/a" or 0), not in an exception.
 */
#include "platform/DesktopDeviceInfo.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <sys/utsname.h>

namespace platform {
namespace {

// Both views point at string literals, so they stay valid for the whole run.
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
    // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

/// Chinese names its script by region or by an explicit script modifier.
std::string_view ChineseVariant(std::string_view rest) {
    // The rest still starts with its separator: "zh_TW.UTF-8" arrives as "_TW.UTF-8" and matches
    // "_tw". "hant" may stand anywhere, as in "_Hant_HK".
    const std::string r = Lower(rest);
    const bool traditional = r.find("hant") != std::string::npos || r.starts_with("_tw") ||
                             r.starts_with("_hk") || r.starts_with("_mo");
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
}

}  // namespace

std::string DesktopDeviceInfo::LanguageOfLocale(std::string_view locale) {
    // "pt_BR.UTF-8" is cut at index 2 to "pt". Without a separator end is npos, and substr then
    // takes the whole string.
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
        // The first variable with a value decides, even when its language is unknown: LC_ALL=C
        // gives "Unknown" whatever LANG says.
        if (value && *value) return LanguageOfLocale(value);
    }
    return "Unknown";
}

}  // namespace platform

namespace platform {
namespace {

// A missing file and a blank one both give an empty string, which ModelUnder takes as "not there".
std::string ReadTrimmed(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // A device tree's strings end in NUL.
    while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.back())) || s.back() == '\0'))
        s.pop_back();
    return s;
}

}  // namespace

std::string DesktopDeviceInfo::ModelUnder(const std::filesystem::path& root) {
    // The parts appended to root must not start with a slash, because an absolute right-hand path
    // would replace root.
    const std::filesystem::path dmi = root / "sys/class/dmi/id";
    const std::string product = ReadTrimmed(dmi / "product_name");
    if (!product.empty()) {
        const std::string vendor = ReadTrimmed(dmi / "sys_vendor");
        return vendor.empty() ? product : vendor + " " + product;
    }
    const std::string tree = ReadTrimmed(root / "proc/device-tree/model");
    return tree.empty() ? "n/a" : tree;
}

int DesktopDeviceInfo::MemoryOfMeminfo(std::string_view meminfo) {
    std::istringstream in{std::string(meminfo)};
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("MemTotal:")) continue;
        // 9 is the length of "MemTotal:". "MemTotal: 16315412 kB" reads 16315412 and "kB", and the
        // division by 1024 rounds down to 15933.
        std::istringstream fields(line.substr(9));
        long long kilobytes = 0;
        std::string unit;
        if (!(fields >> kilobytes >> unit) || unit != "kB" || kilobytes <= 0) return 0;
        return static_cast<int>(std::min<long long>(kilobytes / 1024, INT32_MAX));
    }
    return 0;
}

int DesktopDeviceInfo::LevelOfRelease(std::string_view release) {
    int major = 0, minor = 0;
    char dot = 0;
    std::istringstream in{std::string(release)};
    // "5.15.0" gives 515. A minor above 99 would run into the next major (6.100 would equal 7.0),
    // and the bound on major keeps the product far inside int.
    if (!(in >> major >> dot >> minor) || dot != '.' || major < 0 || minor < 0 || minor > 99 ||
        major > 20000)
        return 0;
    return major * 100 + minor;
}

std::string DesktopDeviceInfo::DeviceModel() const {
    return ModelUnder("/");
}

int DesktopDeviceInfo::SystemMemoryMB() const {
    std::ifstream in("/proc/meminfo", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return MemoryOfMeminfo(text.str());
}

int DesktopDeviceInfo::SystemVersionLevel() const {
    utsname name{};
    if (uname(&name) != 0) return 0;
    return LevelOfRelease(name.release);
}

}  // namespace platform
