/*
 * Turns a bid request into one HTTP GET and reports the result through the caller's callbacks.
 * Both public calls meet in Request, which either refuses at once or pushes a job that runs
 * FetchBid on the worker. Either way the answer goes through the poster, so no callback runs
 * inside the requesting call. The request object's destroyed flag is the only state the caller and
 * the pending answer share.
 */
#include "platform/DesktopHeaderBidding.h"

#include <atomic>

#include "platform/NetworkAccess.h"

namespace platform {
namespace {

class DesktopBidRequest final : public IBidRequest {
public:
    // Only sets a flag: the HTTP request goes on, and its answer is dropped when it arrives.
    void Destroy() override { destroyed = true; }
    std::atomic<bool> destroyed = false;
};

struct BidOutcome {
    bool success = false;
    std::string text;  // the response, or why there is none
};

BidOutcome FetchBid(const DesktopAdServerSettings& settings, const std::string& url) {
    // Asking for 4097 bytes lets the size check below tell a bid that is too long from one of
    // exactly 4096.
    const HttpResponse answer =
        DesktopAdServer::Get(settings, url, DesktopHeaderBidding::kMaxBidBytes + 1);
    if (!answer.ok) return {false, answer.error};
    if (answer.status == 204) return {false, "no bid"};
    if (answer.status != 200) return {false, "HTTP " + std::to_string(answer.status)};
    if (answer.body.size() > DesktopHeaderBidding::kMaxBidBytes)
        return {false, "the bid is too long"};
    std::string bid = answer.body;
    while (!bid.empty() && (bid.back() == '\n' || bid.back() == '\r' || bid.back() == ' '))
        bid.pop_back();
    if (bid.empty()) return {false, "an empty bid"};
    return {true, bid};
}

}  // namespace

DesktopHeaderBidding::DesktopHeaderBidding(DesktopAdServerSettings settings, PostToMain postToMain)
    : settings_(std::move(settings)), post_(std::move(postToMain)) {}

std::shared_ptr<IBidRequest> DesktopHeaderBidding::RequestBannerBid(const std::string& slotId,
                                                                    int width, int height,
                                                                    BidCallbacks callbacks) {
    return Request("banner", slotId, width, height, std::move(callbacks));
}

std::shared_ptr<IBidRequest> DesktopHeaderBidding::RequestInterstitialBid(const std::string& slotId,
                                                                          BidCallbacks callbacks) {
    // An interstitial has no slot size, so 0 fills both size fields of the address.
    return Request("interstitial", slotId, 0, 0, std::move(callbacks));
}

std::shared_ptr<IBidRequest> DesktopHeaderBidding::Request(const char* format,
                                                           const std::string& slotId, int width,
                                                           int height, BidCallbacks callbacks) {
    auto request = std::make_shared<DesktopBidRequest>();
    // The closure shares ownership of the request, so letting go of the returned pointer does not
    // cancel the callback; only Destroy does.
    const auto answer = [request, callbacks = std::move(callbacks)](const BidOutcome& outcome) {
        if (request->destroyed) return;
        request->destroyed = true;  // one answer per request
        const auto& callback = outcome.success ? callbacks.onSuccess : callbacks.onFailure;
        if (callback) callback(outcome.text);
    };
    std::string refusal;
    if (!DesktopAdServer::MayRequest(settings_))
        refusal = NetworkAccess::kRefusal;
    else if (settings_.adBidUrl.empty())
        refusal = "no bid address is set";
    if (!refusal.empty()) {
        post_([answer, refusal] { answer({false, refusal}); });
        return request;
    }
    const std::string url =
        DesktopAdServer::Expand(settings_.adBidUrl, {{"format", format},
                                                     {"slot", slotId},
                                                     {"width", std::to_string(width)},
                                                     {"height", std::to_string(height)}});
    // The job captures copies and not this, so the worker never reads the object's members.
    worker_.Push([settings = settings_, post = post_, url, answer] {
        BidOutcome outcome = FetchBid(settings, url);
        post([answer, outcome] { answer(outcome); });
    });
    return request;
}

}  // namespace platform
