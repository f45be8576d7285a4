#pragma once
// What the end of a game asks of the review prompt and the advertisements.
// The defaults queue no review prompt and show no interstitial; the ad
// policy and the screen stack put their own in place.

#include <memory>

class EndOfGameServices {
public:
    virtual ~EndOfGameServices() = default;
    /// Queues the review prompt for this game-over count; false when none was queued.
    virtual bool CheckForReviewAppPopupOnGameOver(int /*gameOverId*/) { return false; }
    /// Shows an interstitial that has finished loading, if any.
    virtual void ShowLoadedInterstitials(int /*gameState*/) {}
    /// The experiment value that decides where an interstitial goes (0: after the banner).
    virtual int InterstitialTiming() const { return 0; }

    static EndOfGameServices& Get() { return *Slot(); }
    /// Puts a service in place; null restores the defaults.
    static void Set(std::unique_ptr<EndOfGameServices> services) {
        Slot() = services ? std::move(services) : std::make_unique<EndOfGameServices>();
    }

private:
    static std::unique_ptr<EndOfGameServices>& Slot() {
        static std::unique_ptr<EndOfGameServices> slot = std::make_unique<EndOfGameServices>();
        return slot;
    }
};
