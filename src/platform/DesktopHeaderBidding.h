#pragma once
// The desktop form of the header-bidding SDK: a bid is what the ad server's bid
// address answers (HTTP 200 with a body); 204, an error status, an empty body, a
// time-out or a refused network are failures with their reason. The request runs
// on a worker thread; its callback comes on the main thread through the poster,
// unless the request was destroyed first.

#include <memory>

#include "platform/AdRequestWorker.h"
#include "platform/DesktopAdServer.h"
#include "platform/HeaderBiddingSdk.h"

namespace platform {

class DesktopHeaderBidding final : public IHeaderBiddingSdk {
public:
    /// Bid responses longer than this are refused.
    static constexpr std::size_t kMaxBidBytes = 4096;

    DesktopHeaderBidding(DesktopAdServerSettings settings, PostToMain postToMain);

    std::shared_ptr<IBidRequest> RequestBannerBid(const std::string& slotId, int width, int height,
                                                  BidCallbacks callbacks) override;
    std::shared_ptr<IBidRequest> RequestInterstitialBid(const std::string& slotId,
                                                        BidCallbacks callbacks) override;
    std::size_t PendingRequests() const { return worker_.Pending(); }

private:
    std::shared_ptr<IBidRequest> Request(const char* format, const std::string& slotId, int width,
                                         int height, BidCallbacks callbacks);

    DesktopAdServerSettings settings_;
    PostToMain post_;
    AdRequestWorker worker_;
};

}  // namespace platform
