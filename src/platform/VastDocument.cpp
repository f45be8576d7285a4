/*
 * Turns an ad server's XML reply into an ad with one still image, a no-fill or a malformed result.
 * Parse walks from the root to the first Ad and its InLine element, collects texts, price and
 * tracking addresses, and then needs ImageCreative to find an image. Optional parts that cannot be
 * used are dropped or left at 0, whereas a missing image makes the whole reply malformed.
 * ResolveUrl is separate from parsing and completes a relative reference from its base address.
 */
#include "platform/VastDocument.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>

namespace platform {
namespace {

std::string Trimmed(std::string_view text) {
    const char* space = " \t\r\n";
    const auto begin = text.find_first_not_of(space);
    if (begin == std::string_view::npos) return {};
    const auto end = text.find_last_not_of(space);
    return std::string(text.substr(begin, end - begin + 1));
}

/// The element's text, CDATA or not, trimmed.
std::string TextOf(const pugi::xml_node& node) {
    std::string out;
    for (const pugi::xml_node& child : node.children()) {
        // Text may be split into several pieces by CDATA sections or comments, so the pieces are
        // joined before trimming.
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += child.value();
    }
    return Trimmed(out);
}

bool IsUsableUrl(const std::string& url) {
    if (url.empty() || url.size() > VastDocument::kMaxUrlLength) return false;
    for (const char c : url) {
        // Refuses spaces and control characters anywhere in the address. The cast lets bytes from
        // 0x80 up pass where char is signed.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

std::vector<std::string> UrlsOf(const pugi::xml_node& parent, const char* name) {
    std::vector<std::string> urls;
    for (const pugi::xml_node& node : parent.children(name)) {
        std::string url = TextOf(node);
        if (IsUsableUrl(url)) urls.push_back(std::move(url));
    }
    return urls;
}

int SideOf(const pugi::xml_node& node, const char* name) {
    const std::string text = Trimmed(node.attribute(name).value());
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole attribute must be a number: "300" gives 300, while "100%" and "300px" give 0. A
    // missing attribute reads as empty text and ends up here too, so 0 stands for an unknown side.
    if (error != std::errc{} || end != text.data() + text.size()) return 0;
    return value > 0 && value <= VastDocument::kMaxSide ? value : 0;
}

std::optional<double> PriceOf(const pugi::xml_node& inLine, std::string& currency) {
    const pugi::xml_node pricing = inLine.child("Pricing");
    if (!pricing) return std::nullopt;
    const std::string text = TextOf(pricing);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Written as !(value >= 0) because from_chars accepts "nan", for which value < 0 would be
    // false. Infinity falls to the upper bound. The currency is set only along with an accepted
    // price.
    if (error != std::errc{} || end != text.data() + text.size() || !(value >= 0) || value > 1e6)
        return std::nullopt;
    currency = pricing.attribute("currency").value();
    return value;
}

/// The first image StaticResource of a NonLinear or Companion, with its own
/// click-through and click tracking.
std::optional<VastCreative> ImageCreative(const pugi::xml_node& creatives) {
    struct Kind {
        const char* group;
        const char* item;
        const char* clickThrough;
        const char* clickTracking;
    };
    static constexpr Kind kinds[] = {
        {"NonLinearAds", "NonLinear", "NonLinearClickThrough", "NonLinearClickTracking"},
        {"CompanionAds", "Companion", "CompanionClickThrough", "CompanionClickTracking"}};
    // Document order of the creatives comes first: within one Creative a NonLinear beats a
    // Companion, but an earlier Creative with only a Companion beats a later NonLinear.
    for (const pugi::xml_node& creative : creatives.children("Creative")) {
        for (const Kind& kind : kinds) {
            // A missing group gives pugixml's null node, which has no children, so the loop is
            // simply skipped.
            for (const pugi::xml_node& item : creative.child(kind.group).children(kind.item)) {
                for (const pugi::xml_node& resource : item.children("StaticResource")) {
                    const std::string type = Trimmed(resource.attribute("creativeType").value());
                    const std::string url = TextOf(resource);
                    // An unsuitable resource is passed over, not fatal; the search goes on with
                    // the next one.
                    if (!type.starts_with("image/") || !IsUsableUrl(url)) continue;
                    VastCreative out;
                    out.id = creative.attribute("id").value();
                    out.resourceUrl = url;
                    out.mimeType = type;
                    // The size and the clicks belong to the enclosing item, not to the
                    // StaticResource.
                    out.width = SideOf(item, "width");
                    out.height = SideOf(item, "height");
                    const std::string through = TextOf(item.child(kind.clickThrough));
                    if (IsUsableUrl(through)) out.clickThroughUrl = through;
                    out.clickTrackingUrls = UrlsOf(item, kind.clickTracking);
                    return out;
                }
            }
        }
    }
    return std::nullopt;
}

VastResult Malformed(std::string why) {
    VastResult result;
    result.kind = VastResult::Kind::Malformed;
    result.error = std::move(why);
    return result;
}

}  // namespace

double VastAd::ImpressionRevenue() const {
    // The price is for a thousand impressions: a cpm of 2.5 earns 0.0025 for one, in the ad's
    // currency. Without a price the result is 0, the same as for a price of 0.
    return cpm ? *cpm / 1000.0 : 0.0;
}

VastResult VastDocument::Parse(std::string_view text) {
    // Checked before parsing, so an oversized reply costs no parser memory.
    if (text.size() > kMaxBytes)
        return Malformed("the document is larger than " + std::to_string(kMaxBytes) + " bytes");
    // An empty body is an ordinary answer without an ad, as is a VAST element without an Ad
    // further down.
    if (Trimmed(text).empty()) return {VastResult::Kind::NoFill, std::nullopt, {}};
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        return Malformed(std::string("not XML: ") + parsed.description() + " at byte " +
                         std::to_string(parsed.offset));
    const pugi::xml_node vast = document.child("VAST");
    if (!vast) return Malformed("the root element is not VAST");
    const pugi::xml_node ad = vast.child("Ad");
    if (!ad) return {VastResult::Kind::NoFill, std::nullopt, {}};
    const pugi::xml_node inLine = ad.child("InLine");
    if (!inLine) {
        if (ad.child("Wrapper")) return Malformed("the ad is a wrapper, which is not followed");
        return Malformed("the ad has no InLine element");
    }
    VastAd out;
    out.id = ad.attribute("id").value();
    out.adSystem = TextOf(inLine.child("AdSystem"));
    out.title = TextOf(inLine.child("AdTitle"));
    out.cpm = PriceOf(inLine, out.currency);
    out.impressionUrls = UrlsOf(inLine, "Impression");
    out.errorUrls = UrlsOf(inLine, "Error");
    // Creatives may be missing: the null node then yields no creative and the reply is malformed.
    std::optional<VastCreative> creative = ImageCreative(inLine.child("Creatives"));
    if (!creative) return Malformed("the ad has no static image creative");
    out.creative = std::move(*creative);
    return {VastResult::Kind::Ad, std::move(out), {}};
}

std::string VastDocument::ResolveUrl(std::string_view base, std::string_view reference) {
    const std::string ref = Trimmed(reference);
    if (ref.starts_with("http://") || ref.starts_with("https://")) return ref;
    // A colon before the first "/", "?" or "#" marks another scheme, as in "data:", and is
    // refused. "a/b:c" passes because the slash comes first, and "a.png" because both searches
    // find nothing and compare equal.
    if (ref.empty() || ref.find(':') < ref.find_first_of("/?#")) return {};
    const auto scheme = base.find("://");
    if (scheme == std::string_view::npos) return {};
    // The search starts past "://", whose slashes would otherwise pass for the start of the path.
    const auto pathStart = base.find('/', scheme + 3);
    const std::string_view origin = base.substr(0, pathStart);
    // Takes the base's scheme with its colon, as the reference brings its own slashes and host.
    if (ref.starts_with("//")) return std::string(base.substr(0, scheme + 1)) + ref;
    if (ref.starts_with("/")) return std::string(origin) + ref;
    std::string_view path = pathStart == std::string_view::npos ? "/" : base.substr(pathStart);
    // The query goes first, since a slash inside it would mislead the search for the last folder.
    // A base path of "/a/b.xml?u=/x/y" leaves "/a/b.xml", then "/a/", so "c.png" becomes
    // "/a/c.png". Parts such as "../" are joined as they stand.
    path = path.substr(0, path.find_first_of("?#"));
    return std::string(origin) + std::string(path.substr(0, path.rfind('/') + 1)) + ref;
}

}  // namespace platform
