/*
 * Turns the package that installed the app into a store name, and that name into a text tag or a
 * store page link. It also decides whether the running version is below a required minimum and
 * whether an address is a web link. The store name joins the three tables: GetStoreName produces
 * it, and NameTag and PagePrefix look it up. Unknown names give empty strings.
 */
#include "startup/StoreLinks.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "platform/UrlOpener.h"

namespace StandardModule {
namespace {

// The names on the right are the keys of the two tables below and must match them letter for
// letter, or the later lookups come back empty.
constexpr std::array<std::pair<const char*, const char*>, 12> kStores{{
    {"com.android.vending", "Google Play"},
    {"com.amazon.venezia", "Amazon Appstore"},
    {"com.sec.android.app.samsungapps", "Samsung Galaxy Apps"},
    {"com.asus.appmarket", "Asus"},
    {"com.microsoft.windowsstore", "Windows Store"},
    {"com.nvidia.nvgamestore", "Nvidia"},
    {"com.oppo.market", "Oppo"},
    {"com.lenovo.leos.appstore", "Lenovo"},
    {"com.huawei.appmarket", "Huawei"},
    {"com.xiaomi.market", "Xiaomi"},
    {"com.zing.zalo", "Zalo"},
    {"com.apple.appstore", "Apple App Store"},
}};

constexpr std::array<std::pair<const char*, const char*>, 12> kNameTags{{
    {"Google Play", "txtStoreGooglePlay"},
    {"Amazon Appstore", "txtStoreAmazon"},
    {"Samsung Galaxy Apps", "txtStoreSamsung"},
    {"Asus", "txtStoreAsus"},
    {"Windows Store", "txtStoreWindows"},
    {"Nvidia", "txtStoreNvidia"},
    {"Oppo", "txtStoreOppo"},
    {"Lenovo", "txtStoreLenovo"},
    {"Huawei", "txtStoreHuawei"},
    {"Xiaomi", "txtStoreXiaomi"},
    {"Zalo", "txtStoreZalo"},
    {"Apple App Store", "txtStoreApple"},
}};

// One entry fewer than the other tables: "Apple App Store" has no prefix, so PagePrefix and
// PageLink return an empty string for it.
constexpr std::array<std::pair<const char*, const char*>, 11> kPrefixes{{
    {"Google Play", "market://details?id="},
    {"Amazon Appstore", "amzn://apps/android?p="},
    {"Samsung Galaxy Apps", "samsungapps://ProductDetail/"},
    {"Asus", "asusappstore://details?id="},
    {"Windows Store", "ms-windows-store://pdp/?ProductId="},
    {"Nvidia", "nvidiashield://details?id="},
    {"Oppo", "oppomarket://details?id="},
    {"Lenovo", "lenovoappstore://details?id="},
    {"Huawei", "appmarket://details?id="},
    {"Xiaomi", "miui://details?id="},
    {"Zalo", "zalo://store/apps/details?id="},
}};

}  // namespace

std::string StoreLinks::GetStoreName(const std::optional<std::string>& installerPackage) {
    if (installerPackage) {
        for (const auto& [package, name] : kStores)
            if (*installerPackage == package) return name;
    }
    // Reached both when no installer is given and when its package isn't listed.
    return "Google Play";
}

std::string StoreLinks::NameTag(const std::string& storeName) {
    for (const auto& [name, tag] : kNameTags)
        if (storeName == name) return tag;
    return {};
}

std::string StoreLinks::PagePrefix(const std::string& storeName) {
    for (const auto& [name, prefix] : kPrefixes)
        if (storeName == name) return prefix;
    return {};
}

std::string StoreLinks::PageLink(const std::string& storeName, const std::string& identifier) {
    const std::string prefix = PagePrefix(storeName);
    return prefix.empty() ? std::string() : prefix + identifier;
}

// Accepts the whole text as one plain decimal number or nothing. "1.25" gives 1.25, while "1.2.3"
// stops after 1.2 with ".3" left over and is refused.
std::optional<double> StoreLinks::ParseVersion(const std::string& text) {
    double value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (text.empty() || text.front() == '+') return std::nullopt;
    // The fixed format takes no exponent, so "1e5" stops at the e and fails the end check. It
    // doesn't depend on the locale, so the decimal separator is always a point.
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
    // from_chars also reads "inf" and "nan" as numbers, which is why finiteness is checked too.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool StoreLinks::CheckIfNewVersionAvailable(const std::string& currentVersion,
                                            double minimumVersion) {
    // A minimum of 0 means none is set, so the current version isn't even parsed.
    if (minimumVersion == 0) return false;
    const std::optional<double> current = ParseVersion(currentVersion);
    if (!current) {
        engine::Log::Error("Could not parse update version \"" + currentVersion + "\"");
        // An unreadable version is logged and counts as up to date, so it doesn't lead to an
        // update request.
        return false;
    }
    // Strictly below: with a minimum of 1.5, version 1.4 needs the update and 1.5 doesn't.
    return *current < minimumVersion;
}

bool StoreLinks::IsWebLink(const std::string& url) {
    if (!platform::UrlOpener::IsAllowedUrl(url)) return false;
    const auto lower = [&](std::size_t n) {
        std::string head = url.substr(0, n);
        for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return head;
    };
    return lower(7) == "http://" || lower(8) == "https://";
}

}  // namespace StandardModule
