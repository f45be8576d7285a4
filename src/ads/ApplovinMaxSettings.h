#pragma once
// The keys the ad-network adapter runs with: the mediation SDK key and the
// header-bidding slots. They are settings (never code), handed to the controller
// by whoever configures it.

#include <string>

namespace Zolt::ApplovinMax {

struct ApplovinMaxSettings {
    std::string sdkKey;
    /// Header-bidding slots: banner on phones, banner on tablets, interstitial.
    std::string amazonBannerSlotId;
    std::string amazonTabletBannerSlotId;
    std::string amazonInterstitialSlotId;
};

}  // namespace Zolt::ApplovinMax
