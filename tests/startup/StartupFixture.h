/*
 * Puts the start-up manager on services that a test controls, and steps it through its loading
 * stages. The constructor calls Boot(), which installs the services process-wide and then adds a
 * TestManager, so a test begins with a manager that is awake but has not yet had a frame. The test
 * then adjusts the fakes and steps frames with RunUntilStage() or SecondsAt(). The fakes belong to
 * the fixture and keep their settings through Restart(), while the application, its nodes and the
 * manager are replaced. The destructor uninstalls the services so that the next test does not
 * inherit them.
 */
#pragma once
// The application manager in a running application on the stepped clock: a
// loading scene, a main scene to load (tests/data/scenes/StartupMain.json),
// the connectivity service with the test's network interface, pings and
// reachability verdict, and a remote-configuration service whose values and
// fetch outcome the test decides. Boot() builds it; Restart() is the next
// start of the program on the same data folder.

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneManager.h"
#include "framework/DDOL.h"
#include "framework/MainThreadDispatcher.h"
#include "platform/DesktopConsent.h"
#include "platform/DesktopDeviceInfo.h"
#include "platform/RemoteConfigService.h"
#include "services/NetworkFakes.h"
#include "services/NetworkInfo.h"
#include "services/NetworkSettings.h"
#include "services/RemoteValues.h"
#include "startup/FrameworkComponents.h"
#include "startup/ZoltGameManager.h"
#include "support/EngineFixture.h"

namespace startuptest {

using StandardModule::LoadingStage;
using StandardModule::RemoteConfigStatus;
using StandardModule::ZoltGameManagerBase;

/// The test's remote configuration: the active values, and a fetch that ends at once with
/// `outcome` or, with `fetchHangs`, never.
class TestRemoteConfig final : public platform::RemoteConfigService {
public:
    // GetValue() reads this map directly, so an entry counts from the moment it is written,
    // whatever the fetch or the activation reports.
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> defaults;
    platform::LastFetchStatus outcome = platform::LastFetchStatus::Success;
    bool fetchHangs = false;
    // Counts the fetches of the current run, hung ones included; StartupTest::Restart() sets it
    // back to 0.
    int fetches = 0;
    platform::ConfigInfo info;

    std::shared_ptr<engine::Task<void>> SetDefaultsAsync(
        std::map<std::string, platform::DefaultValue> d) override {
        // A second call replaces the whole table instead of adding to it. Defaults are kept as
        // text, which lets tests compare them as strings.
        defaults.clear();
        for (const auto& [key, value] : d) defaults[key] = platform::ConfigValue::TextOf(value);
        return Done();
    }
    std::shared_ptr<engine::Task<void>> FetchAsync(std::chrono::seconds) override {
        ++fetches;
        // A task that never gets a result stays unfinished, so the caller has to rely on its own
        // time limit. `info` keeps what the previous fetch left there.
        if (fetchHangs) return std::make_shared<engine::Task<void>>();
        info.lastFetchStatus = outcome;
        info.lastFetchFailureReason = outcome == platform::LastFetchStatus::Success
                                          ? platform::FetchFailureReason::Invalid
                                          : platform::FetchFailureReason::Error;
        return Done();
    }
    std::shared_ptr<engine::Task<bool>> ActivateAsync() override {
        auto task = std::make_shared<engine::Task<bool>>();
        task->SetResult(true);
        return task;
    }
    platform::ConfigInfo Info() const override { return info; }
    // Looks in the remote values first, then in the defaults, and otherwise returns an empty
    // ConfigValue. With the default "2" for PingCooldown, the result is "2" marked DefaultValue;
    // once `values` holds "5" for it, the result is "5" marked RemoteValue.
    platform::ConfigValue GetValue(const std::string& key) const override {
        if (const auto it = values.find(key); it != values.end())
            return {it->second, platform::ValueSource::RemoteValue};
        if (const auto it = defaults.find(key); it != defaults.end())
            return {it->second, platform::ValueSource::DefaultValue};
        return {};
    }

private:
    // The task is completed before it is returned, so a caller that polls it finds it finished at
    // the first look.
    static std::shared_ptr<engine::Task<void>> Done() {
        auto task = std::make_shared<engine::Task<void>>();
        task->SetResult();
        return task;
    }
};

/// A device that an installer of the test's choice installed the application from, of a
/// model of its own (the machine's memory and system are its own).
class TestDevice final : public platform::DesktopDeviceInfo {
public:
    // The mixed case matters: the exclusion test matches this name against an entry in lower case.
    static constexpr const char* kModel = "Tessivo Test-Phone 7";
    TestDevice(std::string version, std::optional<std::string> installer)
        : DesktopDeviceInfo(std::move(version)), installer_(std::move(installer)) {}
    std::optional<std::string> InstallerPackage() const override { return installer_; }
    std::string DeviceModel() const override { return kModel; }

private:
    std::optional<std::string> installer_;
};

class TestManager : public StandardModule::ZoltGameManager<TestManager> {
public:
    std::vector<std::pair<std::string, int>> updates;

protected:
    // The scene name is set after the base has run, so it replaces whatever the base put there.
    void Awake() override {
        ZoltGameManagerBase::Awake();
        nextLevelName = "StartupMain";
    }
    // Records the report and does not pass it on to the base class.
    void OnExperimentUpdate(const std::string& name, int value) override {
        updates.emplace_back(name, value);
    }
};

class StartupTest : public testsupport::EngineTest {
protected:
    // Boot() reads firstScene_ and the fakes, which are all initialised before this body runs.
    // Members of a derived fixture are not yet built at that point.
    explicit StartupTest(std::string firstScene = "_preload")
        : EngineTest(1.0 / 60.0, TESSIVO_TEST_CONTENT_DIR), firstScene_(std::move(firstScene)) {
        Boot();
    }
    // This body runs before the base destructor destroys the application, so the network routine
    // is stopped while its instance still exists. ExistingInstance() is used here so that the
    // teardown works with no instance as well.
    ~StartupTest() override {
        if (auto* info = StandardModules::DeviceInfo::NetworkInfo::ExistingInstance())
            info->StopRoutine();
        platform::DeviceClock::SetCurrent(nullptr);
        platform::NetworkStatus::SetCurrent(nullptr);
        platform::RemoteConfigService::Install(nullptr);
        platform::ConsentInformation::Install(nullptr);
        platform::DeviceInfo::SetCurrent(nullptr);
        StandardModules::DeviceInfo::RemoteValues::SetCurrent(nullptr);
        StandardModules::DeviceInfo::NetworkSettings::SetCurrent({});
        // The clock set by Boot() reads engine time, so the real steady clock is put back once the
        // test is over.
        ZoltGameManagerBase::WallNow = [] { return std::chrono::steady_clock::now(); };
        MainThreadDispatcher::ClearQueues();
    }

    void Boot() {
        RegisterFrameworkComponents();
        engine::ComponentRegistry::Get().Register<TestManager>("TestManager");
        // Actions queued by an earlier run would otherwise be carried out in this one.
        MainThreadDispatcher::ClearQueues();
        // The experiment tables are static and outlive the application object. A new process would
        // start without them, so they are reset by hand.
        ZoltGameManagerBase::experimentValues = StandardModule::Experiments::InitialValues();
        ZoltGameManagerBase::experimentKeys.clear();
        // The wall clock keeps up with the engine clock, as it does in a windowed run.
        ZoltGameManagerBase::WallNow = [] {
            // At 2.5 s of engine time this gives the time point 2.5 s after the clock's epoch. The
            // cast is needed because fractional seconds do not convert implicitly to whole clock
            // ticks.
            return std::chrono::steady_clock::time_point{} +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(engine::Time::realtimeSinceStartup()));
        };
        // The services have to be in place before AddComponent at the end, because the manager
        // wakes inside Boot().
        platform::DeviceClock::SetCurrent(clock);
        platform::NetworkStatus::SetCurrent(network);
        platform::RemoteConfigService::Install(remote);
        platform::ConsentInformation::Install(consent);
        // The device copies `version` and `installer` here. A test that changes either of them
        // needs a Restart() for the change to take effect.
        platform::DeviceInfo::SetCurrent(std::make_unique<TestDevice>(version, installer));
        StandardModules::DeviceInfo::NetworkSettings settings;
        // With no time servers or ping targets, and with both web addresses pointing at the local
        // machine, the tests do not depend on an outside network.
        settings.ntpServers = {};
        settings.nistServers = {};
        settings.ips = {};
        settings.webRequestUrl = settings.httpTimeUrl = "http://127.0.0.1:9/";
        StandardModules::DeviceInfo::NetworkSettings::SetCurrent(settings);
        App().Graph().AttachScene(std::make_unique<engine::Scene>(firstScene_), true);
        auto* info = StandardModules::DeviceInfo::NetworkInfo::Instance();
        info->networkedTime = false;
        // The fakes are handed over before the manager is added, so its checks meet them from the
        // start.
        info->UseBackends(pinger, verifier);
        engine::Node* node = engine::Node::Create("ZoltGameManager");
        node->tag = "ZoltGameManager";
        node->AddComponent<DDOL>()->ddolTag = "ZoltGameManager";
        manager = node->AddComponent<TestManager>();
    }
    // Hides the base version, which swaps the application but installs no services. The routine is
    // stopped while the old application still exists. Afterwards `manager` points to a new object,
    // and node or component pointers from the earlier run are invalid.
    void Restart() {
        if (auto* info = StandardModules::DeviceInfo::NetworkInfo::ExistingInstance())
            info->StopRoutine();
        EngineTest::Restart();
        remote->fetches = 0;
        Boot();
    }

    /// Steps frames until the stage is `stage` (at most `seconds` of engine time).
    bool RunUntilStage(LoadingStage stage, double seconds = 20) {
        // The stage is looked at between frames. One that is entered and left within a single
        // frame goes unnoticed, and the call then runs to its limit and returns false.
        const double end = engine::Time::unscaledTime + seconds;
        while (manager->GetLoadingStage() != stage && engine::Time::unscaledTime < end) Frame();
        return manager->GetLoadingStage() == stage;
    }
    /// Steps frames while the stage is `stage`; the engine seconds it lasted.
    double SecondsAt(LoadingStage stage, double seconds = 20) {
        // Returns 0 without stepping if the stage is already another one. The result is exact to a
        // frame, and a value of `seconds` or more means the limit ended the wait.
        const double start = engine::Time::unscaledTime;
        while (manager->GetLoadingStage() == stage && engine::Time::unscaledTime < start + seconds)
            Frame();
        return engine::Time::unscaledTime - start;
    }
    // Changes just the verifier's verdict; the network interface still counts as reachable, unlike
    // after NoNetworkAtAll().
    void NoInternet() { verifier->status = platform::VerifierStatus::Error; }
    void NoNetworkAtAll() {
        NoInternet();
        network->reachability = platform::NetworkReachability::NotReachable;
    }
    std::string ActiveScene() const {
        const engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return scene ? scene->Name() : "";
    }

    std::shared_ptr<servicestest::FakeDeviceClock> clock =
        std::make_shared<servicestest::FakeDeviceClock>();
    std::shared_ptr<servicestest::FakeNetworkStatus> network =
        std::make_shared<servicestest::FakeNetworkStatus>();
    std::shared_ptr<servicestest::FakePinger> pinger = std::make_shared<servicestest::FakePinger>();
    std::shared_ptr<servicestest::FakeVerifier> verifier =
        std::make_shared<servicestest::FakeVerifier>();
    std::shared_ptr<TestRemoteConfig> remote = std::make_shared<TestRemoteConfig>();
    std::shared_ptr<platform::DesktopConsent> consent =
        std::make_shared<platform::DesktopConsent>();
    std::string version = "2.4";
    std::optional<std::string> installer;
    // Not owned: the component belongs to its node, and each Boot() sets the pointer anew.
    TestManager* manager = nullptr;

private:
    std::string firstScene_;
};

}  // namespace startuptest
