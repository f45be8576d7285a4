#pragma once
// A running application with the loading scene "_preload" active and one
// NetworkInfo whose device clock, network interface, pings and reachability
// verifier are the test's (NetworkFakes.h). Time sources point at loopback
// ports where nothing listens unless the test starts a server there.

#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneGraph.h"
#include "framework/MainThreadDispatcher.h"
#include "services/LoopbackServers.h"
#include "services/NetworkFakes.h"
#include "services/NetworkInfo.h"
#include "services/RemoteValues.h"
#include "services/ServiceComponents.h"
#include "startup/FrameworkComponents.h"
#include "support/EngineFixture.h"

namespace servicestest {

using StandardModules::DeviceInfo::NetworkInfo;
using StandardModules::DeviceInfo::TimeUpdateStatus;

class NetworkInfoTest : public testsupport::EngineTest {
protected:
    NetworkInfoTest() {
        RegisterFrameworkComponents();
        RegisterServiceComponents();
        MainThreadDispatcher::ClearQueues();
        platform::DeviceClock::SetCurrent(clock);
        platform::NetworkStatus::SetCurrent(network);
        StandardModules::DeviceInfo::RemoteValues::SetCurrent(remote);
        App().Graph().AttachScene(std::make_unique<engine::Scene>("_preload"), true);
        info = NetworkInfo::Instance();
        info->printDebugLogs = true;
        info->settings = LoopbackSettings();
        info->UseBackends(pinger, verifier);
    }
    ~NetworkInfoTest() override {
        if (NetworkInfo* alive = NetworkInfo::ExistingInstance()) alive->StopRoutine();
        WaitForHttpWorkers();
        platform::DeviceClock::SetCurrent(nullptr);
        platform::NetworkStatus::SetCurrent(nullptr);
        StandardModules::DeviceInfo::RemoteValues::SetCurrent(nullptr);
        MainThreadDispatcher::ClearQueues();
    }

    /// Nothing answers on the ports chosen here; pings go to two test addresses.
    static StandardModules::DeviceInfo::NetworkSettings LoopbackSettings() {
        StandardModules::DeviceInfo::NetworkSettings s = LoopbackTimeouts();
        s.ntpServers = {"127.0.0.1"};
        s.nistServers = {"127.0.0.1", "127.0.0.2", "127.0.0.3"};
        s.ntpPort = FreePort(SOCK_DGRAM);
        s.daytimePort = FreePort(SOCK_STREAM);
        s.httpTimeUrl = "http://127.0.0.1:" + std::to_string(FreePort(SOCK_STREAM)) + "/";
        s.webRequestUrl = s.httpTimeUrl;
        s.ips = {"ipv4.test", "ipv6.test"};
        return s;
    }

    /// Steps frames until `done` holds; the bound is for work on real threads
    /// (loopback answers), never for engine time.
    bool FramesUntil(const std::function<bool()>& done, double realSeconds = 30) {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    /// Runs the routines until a network time `at` from a loopback NTP server is recorded.
    void FetchSucceeds(platform::DateTime at) {
        FakeNtpResponder ntp({"127.0.0.1"}, NtpReplyAt(at), info->settings.ntpPort);
        ASSERT_NE(ntp.Port(), 0) << "NTP port taken";
        info->StartRoutine();
        ASSERT_TRUE(FramesUntil([&] {
            return ntp.Handled() > 0 && info->_ntUtc == at &&
                   info->TimeStatus() == TimeUpdateStatus::Success;
        }));
    }

    /// Server replies carrying `at` as their transmit time.
    static FakeNtpResponder::Reply NtpReplyAt(platform::DateTime at) {
        const auto sinceEra = at - platform::DateTimeAt(std::chrono::year{1900} / 1 / 1);
        const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEra);
        const std::uint64_t stamp =
            (static_cast<std::uint64_t>(seconds.count()) << 32) |
            static_cast<std::uint64_t>(std::chrono::duration<double>(sinceEra - seconds).count() *
                                       4294967296.0);
        return [stamp](const std::vector<std::uint8_t>& request) {
            std::vector<std::uint8_t> reply(48, 0);
            reply[0] = 4 << 3 | 4;
            reply[1] = 2;
            std::copy(request.begin() + 40, request.begin() + 48, reply.begin() + 24);
            for (int i = 0; i < 8; ++i)
                reply[40 + static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>(stamp >> (56 - 8 * i));
            return reply;
        };
    }

public:  // the collaborators, for tables of cases that change them
    std::shared_ptr<FakeDeviceClock> clock = std::make_shared<FakeDeviceClock>();
    std::shared_ptr<FakeNetworkStatus> network = std::make_shared<FakeNetworkStatus>();
    std::shared_ptr<FakePinger> pinger = std::make_shared<FakePinger>();
    std::shared_ptr<FakeVerifier> verifier = std::make_shared<FakeVerifier>();
    std::shared_ptr<StandardModules::DeviceInfo::DefaultRemoteValues> remote =
        std::make_shared<StandardModules::DeviceInfo::DefaultRemoteValues>();
    NetworkInfo* info = nullptr;
};

}  // namespace servicestest
