#pragma once
// The reader of ad server answers: an IAB VAST 4 document, from which the desktop
// mediation SDK takes one static image creative (a NonLinear or Companion
// StaticResource of an image type) with its click-through, click-tracking and
// impression addresses, the ad system (the "network") and the price. A document
// without an ad is no fill; anything else that yields no usable creative is
// malformed, with the reason. Wrappers are not followed: our server answers inline.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct VastCreative {
    std::string id;
    /// The image's address as written (absolute, or relative to the document).
    std::string resourceUrl;
    std::string mimeType;
    int width = 0;
    int height = 0;
    std::string clickThroughUrl;
    std::vector<std::string> clickTrackingUrls;
};

struct VastAd {
    std::string id;
    std::string adSystem;
    std::string title;
    /// Cost per thousand impressions in `currency`; none when the ad names no price.
    std::optional<double> cpm;
    std::string currency;
    std::vector<std::string> impressionUrls;
    std::vector<std::string> errorUrls;
    VastCreative creative;

    /// The revenue of one impression (a thousandth of the CPM), 0 without a price.
    double ImpressionRevenue() const;
};

struct VastResult {
    enum class Kind { Ad, NoFill, Malformed };
    Kind kind = Kind::Malformed;
    std::optional<VastAd> ad;
    /// Why the document was refused (Malformed only).
    std::string error;
};

class VastDocument {
public:
    /// Documents larger than this are refused before parsing.
    static constexpr std::size_t kMaxBytes = 256 * 1024;
    /// Addresses longer than this are refused (a creative with one is not usable).
    static constexpr std::size_t kMaxUrlLength = 4096;
    static constexpr int kMaxSide = 8192;

    static VastResult Parse(std::string_view text);
    /// `reference` resolved against the absolute http(s) address `base`: absolute
    /// addresses stay, "/path" keeps base's origin, other text replaces base's last
    /// segment. Empty when `reference` is neither http(s) nor relative.
    static std::string ResolveUrl(std::string_view base, std::string_view reference);
};

}  // namespace platform
