#pragma once
// The desktop ad SDKs as the program runs them: pointed at the ad server of the
// network settings record, answering on the main thread through the dispatcher.
// The ad manager configures the controller with these and its own hooks.

#include <memory>

#include "ads/ApplovinMaxController.h"
#include "platform/DesktopAdServer.h"
#include "platform/DesktopHeaderBidding.h"
#include "platform/DesktopMediationSdk.h"

namespace StandardModules::DeviceInfo {
struct NetworkSettings;
}

namespace Zolt::ApplovinMax {

struct DesktopAdNetwork {
    std::shared_ptr<platform::DesktopMediationSdk> mediation;
    std::shared_ptr<platform::DesktopHeaderBidding> headerBidding;

    /// The settings from the record (and the run's network switch).
    static platform::DesktopAdServerSettings ServerSettings(
        const StandardModules::DeviceInfo::NetworkSettings& network);
    /// Both SDKs over the current network settings record.
    static DesktopAdNetwork Create();
    static DesktopAdNetwork Create(const platform::DesktopAdServerSettings& settings);

    /// The services for ApplovinMaxController::Configure.
    AdNetworkServices Services(IAdManagerHooks* adManager) const;
};

}  // namespace Zolt::ApplovinMax
