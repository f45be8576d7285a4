/*
 * Surrounds the ad controller and its listener with recorders, so that a test can drive an ad from
 * load to close and then check what each side was told. The fixture puts its recorders into
 * process-wide slots when it boots and empties or restores those slots when it is destroyed. Hooks
 * and presenter are not connected here: a test passes them to the controller and the mediation
 * itself. The presenter keeps the callbacks it receives, and nothing happens to an ad until the
 * test invokes them.
 */
#pragma once
// The ad-network adapter in a running application on the stepped clock: the
// controller and its listener with the test's ad manager (hooks that record what
// they were told), the analytics record's sends and the attribution service's
// events recorded, and the main-thread dispatcher running. Boot() builds it;
// Restart() is the next start of the program on the same data folder.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdNetworkComponents.h"
#include "ads/ApplovinMaxAdEventListener.h"
#include "ads/ApplovinMaxController.h"
#include "analytics/EventSinks.h"
#include "analytics/PlayerStat.h"
#include "engine/reflect/ComponentRegistry.h"
#include "framework/MainThreadDispatcher.h"
#include "platform/AdPresenter.h"
#include "support/EngineFixture.h"

namespace adstest {

using Zolt::ApplovinMax::AdNetworkManagerValues;
using Zolt::ApplovinMax::ApplovinMaxAdEventListener;
using Zolt::ApplovinMax::ApplovinMaxController;

/// The ad manager's side: eligibility the test sets, every call recorded by name.
class RecordingHooks final : public Zolt::ApplovinMax::IAdManagerHooks {
public:
    // Both flags are read at each query, so a test may change them in the middle of a run.
    bool canShowAds = true;
    bool adsRemoved = false;
    // In call order, so a test can compare the whole sequence as well as count one name.
    std::vector<std::string> calls;

    int Count(const std::string& name) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }
    // The two queries answer from the flags and leave no entry in calls, so a sequence check is
    // not disturbed by how often they are asked.
    bool CanShowAds() override { return canShowAds; }
    bool AreAdsRemoved() override { return adsRemoved; }
    void loadAvailableInterstitials() override { calls.push_back("loadAvailableInterstitials"); }
    void loadAvailableRewardedVideos() override { calls.push_back("loadAvailableRewardedVideos"); }
    void OnBannerLoaded() override { calls.push_back("OnBannerLoaded"); }
    void OnInterstitialLoaded() override { calls.push_back("OnInterstitialLoaded"); }
    void OnInterstitialShown() override { calls.push_back("OnInterstitialShown"); }
    void OnInterstitialFailedToShow() override { calls.push_back("OnInterstitialFailedToShow"); }
    void OnInterstitialDismissed() override { calls.push_back("OnInterstitialDismissed"); }
    void OnRewardedVideoLoaded() override { calls.push_back("OnRewardedVideoLoaded"); }
    void OnRewardedAdFailedToDisplay() override { calls.push_back("OnRewardedAdFailedToDisplay"); }
    void OnRewardedVideoReceivedReward() override {
        calls.push_back("OnRewardedVideoReceivedReward");
    }
    void OnRewardedVideoDismissed() override { calls.push_back("OnRewardedVideoDismissed"); }
};

/// What the analytics service was given.
class RecordingAnalytics final : public StandardModule::AnalyticsServiceSink {
public:
    void LogEvent(const std::string& name, const StandardModule::StatParams& params) override {
        // The second member of the record stays empty; the typed parameters go into the third.
        events.push_back({name, {}, params});
    }
    std::vector<StandardModule::RecordedEvent> events;
};

/// One analytics record as sent: its name and its JSON payload.
struct SentEvent {
    std::string name;
    nlohmann::json payload;
};

class AdNetworkTest : public testsupport::EngineTest {
protected:
    // Boots in the constructor, so a derived fixture's constructor already finds a running program
    // and can replace settings such as ManagerValues after it. The clock step is 1/60 s.
    AdNetworkTest() : EngineTest(1.0 / 60.0) { Boot(); }
    ~AdNetworkTest() override {
        // OnSent captures this fixture, so it must be cleared before the object goes; a record
        // sent later would write into a destroyed vector.
        StandardModule::PlayerStat::OnSent = nullptr;
        StandardModule::PlayerStat::Monitoring = nullptr;
        StandardModule::PlayerStat::RemoteConfigInfo = nullptr;
        StandardModule::EventSinks::Current() = {};
        ApplovinMaxAdEventListener::ManagerValues = savedManagerValues_;
        // Actions still queued could refer to objects of this test, so they are dropped before the
        // next one.
        MainThreadDispatcher::ClearQueues();
    }

    /// The world of one run of the program (the data folder survives a restart).
    void Boot() {
        // Component types are registered before Instance() is asked for the dispatcher, and the
        // queues are emptied first so that it starts with no old actions.
        auto& registry = engine::ComponentRegistry::Get();
        registry.Register<MainThreadDispatcher>("MainThreadDispatcher");
        RegisterAdNetworkComponents();
        MainThreadDispatcher::ClearQueues();
        MainThreadDispatcher::Instance();
        // New recorders for each run, so nothing recorded before a restart is counted after it.
        // The hooks are not reset here; a test that needs them empty does so itself.
        analytics = std::make_shared<RecordingAnalytics>();
        attribution = std::make_shared<StandardModule::LocalAttribution>();
        // The third sink is left null; only analytics and attribution are recorded.
        StandardModule::EventSinks::Current() = {analytics, attribution, nullptr};
        StandardModule::PlayerStat::Monitoring = [] {
            StandardModule::MonitoringRule rule;
            rule.logEventsToMonitoring = false;
            return rule;
        };
        StandardModule::PlayerStat::RemoteConfigInfo = [] {
            // A configuration that is present but has no entries, as opposed to an empty optional.
            return std::optional<std::string>("{}");
        };
        sent.clear();
        // The payload is parsed on arrival, so text that is not valid JSON throws at the moment of
        // sending instead of failing a later check.
        StandardModule::PlayerStat::OnSent = [this](const std::string& name,
                                                    const std::string& payload) {
            sent.push_back({name, nlohmann::json::parse(payload)});
        };
        // One frame runs with the recorders already in place, before the test goes on.
        Frame();
    }

    void RestartProgram() {
        // Emptied before the restart so that actions queued by the old run are not carried out in
        // the new one. Boot comes last and installs new recorders.
        MainThreadDispatcher::ClearQueues();
        Restart();
        Boot();
    }

    // Returns copies in sending order, which stay usable after a restart has cleared sent.
    std::vector<SentEvent> Sent(const std::string& name) const {
        std::vector<SentEvent> out;
        for (const SentEvent& e : sent)
            if (e.name == name) out.push_back(e);
        return out;
    }
    std::vector<std::string> AttributionEvents() const {
        std::vector<std::string> names;
        for (const auto& e : attribution->Recorded()) names.push_back(e.name);
        return names;
    }

    // Handed out by address, so it has to outlive the services built on it.
    RecordingHooks hooks;
    std::shared_ptr<RecordingAnalytics> analytics;
    std::shared_ptr<StandardModule::LocalAttribution> attribution;
    std::vector<SentEvent> sent;

private:
    // This initialiser runs before the constructor body and before any derived constructor, so it
    // holds the value from before the test, which the destructor puts back.
    std::function<std::optional<AdNetworkManagerValues>()> savedManagerValues_ =
        ApplovinMaxAdEventListener::ManagerValues;
};

/// A presenter that draws nothing: it records what it was asked and lets the test play
/// the player (show, click, close).
class RecordingPresenter final : public platform::IAdPresenter {
public:
    struct FullScreen {
        platform::AdCreative creative;
        bool rewarded = false;
        platform::FullScreenAdCallbacks callbacks;
    };
    struct Banner {
        std::string unit;
        platform::AdCreative creative;
        platform::BannerPosition position{};
        engine::Color background;
        platform::BannerCallbacks callbacks;
    };
    // Entries are only ever added: destroying a banner leaves its entry here, so the size counts
    // showings, not the banners on screen.
    std::vector<FullScreen> fullScreen;
    std::vector<Banner> banners;
    std::vector<std::string> calls;

    void ShowFullScreenAd(const platform::AdCreative& creative, bool rewarded,
                          platform::FullScreenAdCallbacks callbacks) override {
        calls.push_back(rewarded ? "ShowFullScreenAd rewarded" : "ShowFullScreenAd");
        // Stores the callbacks without invoking one, not even onShown; the test decides when the
        // ad appears, is clicked and closes.
        fullScreen.push_back({creative, rewarded, std::move(callbacks)});
    }
    void ShowBanner(const std::string& adUnitId, const platform::AdCreative& creative,
                    platform::BannerPosition position, engine::Color background,
                    platform::BannerCallbacks callbacks) override {
        calls.push_back("ShowBanner " + adUnitId);
        banners.push_back({adUnitId, creative, position, background, std::move(callbacks)});
    }
    void SetBannerHidden(const std::string& adUnitId, bool hidden) override {
        // Hiding and unhiding go into calls alone, with the unit id after the space, as in
        // "HideBanner banner-unit"; the Banner entry is not changed.
        calls.push_back((hidden ? "HideBanner " : "UnhideBanner ") + adUnitId);
    }
    void DestroyBanner(const std::string& adUnitId) override {
        calls.push_back("DestroyBanner " + adUnitId);
    }
};

}  // namespace adstest
