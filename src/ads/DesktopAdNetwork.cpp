/*
 * Turns the network settings record into ad server settings and builds the mediation and
 * header-bidding objects over them. Both get the same post function, so the actions they post are
 * queued on MainThreadDispatcher. Services then hands those shared objects, with the caller's
 * hooks, to the controller.
 */
#include "ads/DesktopAdNetwork.h"

#include "framework/MainThreadDispatcher.h"
#include "services/NetworkSettings.h"

namespace Zolt::ApplovinMax {

platform::DesktopAdServerSettings DesktopAdNetwork::ServerSettings(
    const StandardModules::DeviceInfo::NetworkSettings& network) {
    platform::DesktopAdServerSettings settings;
    settings.networkEnabled = network.networkEnabled;
    settings.adRequestUrl = network.adRequestUrl;
    settings.adBidUrl = network.adBidUrl;
    settings.requestTimeoutMs = network.adRequestTimeoutMs;
    // A negative limit becomes 0 before the cast, because -1 cast straight to size_t would turn
    // into the largest possible size.
    settings.imageMaxBytes = static_cast<std::size_t>(std::max(0ll, network.adImageMaxBytes));
    return settings;
}

DesktopAdNetwork DesktopAdNetwork::Create() {
    return Create(ServerSettings(StandardModules::DeviceInfo::NetworkSettings::Current()));
}

DesktopAdNetwork DesktopAdNetwork::Create(const platform::DesktopAdServerSettings& settings) {
    // Make sure the dispatcher that drains the answers exists.
    MainThreadDispatcher::Instance();
    const platform::PostToMain post = [](std::function<void()> action) {
        MainThreadDispatcher::Enqueue(std::move(action));
    };
    return {std::make_shared<platform::DesktopMediationSdk>(settings, post),
            std::make_shared<platform::DesktopHeaderBidding>(settings, post)};
}

AdNetworkServices DesktopAdNetwork::Services(IAdManagerHooks* adManager) const {
    return {mediation, headerBidding, adManager};
}

}  // namespace Zolt::ApplovinMax
