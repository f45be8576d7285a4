#pragma once
// The header-bidding SDK, by kind: a banner bid (slot and size) or an interstitial bid
// (slot), answered once by a success with the bid response or a failure with its
// reason. The response is opaque: it travels to the mediation SDK as a local extra
// parameter. A phone build wraps the vendor's SDK; the desktop form asks the ad
// server's bid address (DesktopHeaderBidding).

#include <functional>
#include <memory>
#include <string>

namespace platform {

/// One pending bid request; after Destroy (or its end) no callback of it runs.
class IBidRequest {
public:
    virtual ~IBidRequest() = default;
    virtual void Destroy() = 0;
};

struct BidCallbacks {
    std::function<void(const std::string& response)> onSuccess;
    std::function<void(const std::string& error)> onFailure;
};

class IHeaderBiddingSdk {
public:
    virtual ~IHeaderBiddingSdk() = default;

    virtual std::shared_ptr<IBidRequest> RequestBannerBid(const std::string& slotId, int width,
                                                          int height, BidCallbacks callbacks) = 0;
    virtual std::shared_ptr<IBidRequest> RequestInterstitialBid(const std::string& slotId,
                                                                BidCallbacks callbacks) = 0;
};

}  // namespace platform
