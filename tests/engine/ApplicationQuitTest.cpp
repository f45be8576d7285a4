// Every way the program can be stopped or sent away runs the orderly path:
// components hear it (and may store something), then the preference store
// reaches the disk before the host lets the process go.

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/QuitSignal.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

namespace {

/// Stores what it heard, as a game stores its progress on these events.
class LastWords : public engine::Component {
public:
    static inline std::vector<std::string> heard;

protected:
    void OnApplicationPause(bool paused) override {
        if (paused) Store("pause");
    }
    void OnApplicationFocus(bool focused) override {
        if (!focused) Store("focus lost");
    }
    void OnApplicationQuit() override { Store("quit"); }

private:
    void Store(const std::string& what) {
        heard.push_back(what);
        engine::Application::Current().Prefs().SetString("lastWords", what);
    }
};

struct StopCase {
    const char* name;
    std::function<void(engine::NullBackend&)> stop;
    bool quits;
    const char* stored;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class ApplicationQuitTest : public testsupport::EngineTest,
                            public ::testing::WithParamInterface<StopCase> {
protected:
    ApplicationQuitTest() {
        engine::ComponentRegistry::Get().Register<LastWords>("LastWords");
        LastWords::heard.clear();
        engine::QuitSignal::Clear();
        engine::QuitSignal::Install();
        engine::Node::Create("Game")->AddComponent<LastWords>();
        Frame();
    }
    ~ApplicationQuitTest() override {
        engine::QuitSignal::Uninstall();
        engine::QuitSignal::Clear();
    }
    /// What a second reader of the store file finds: what reached the disk.
    std::string OnDisk() {
        engine::PreferenceStore reader(App().Prefs().File());
        return reader.GetString("lastWords", "(nothing)");
    }
};

TEST_P(ApplicationQuitTest, ComponentsHearItAndTheStoreReachesTheDisk) {
    const StopCase& c = GetParam();
    c.stop(Backend());
    const bool running = App().Step();
    EXPECT_EQ(!running, c.quits);
    EXPECT_EQ(App().QuitRequested(), c.quits);
    // The host's loop ends on a quit request and shuts the application down.
    if (c.quits) App().Shutdown();
    EXPECT_EQ(LastWords::heard, std::vector<std::string>{c.stored});
    EXPECT_EQ(OnDisk(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStop, ApplicationQuitTest,
    ::testing::Values(
        StopCase{"HostQuit", [](engine::NullBackend& b) { b.next.quit = true; }, true, "quit"},
        StopCase{"Sigterm", [](engine::NullBackend&) { std::raise(SIGTERM); }, true, "quit"},
        StopCase{"Sigint", [](engine::NullBackend&) { std::raise(SIGINT); }, true, "quit"},
        StopCase{"Background",
                 [](engine::NullBackend& b) {
                     b.next.pauseChanged = true;
                     b.next.paused = true;
                 },
                 false, "pause"},
        StopCase{"FocusLoss",
                 [](engine::NullBackend& b) {
                     b.next.focusChanged = true;
                     b.next.focused = false;
                 },
                 false, "focus lost"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(QuitSignalTest, TheHandlerOnlyRecordsTheSignal) {
    engine::QuitSignal::Clear();
    engine::QuitSignal::Install();
    std::raise(SIGTERM);
    EXPECT_EQ(engine::QuitSignal::Received(), SIGTERM);
    engine::QuitSignal::Uninstall();
    engine::QuitSignal::Clear();
    EXPECT_EQ(engine::QuitSignal::Received(), 0);
}

}  // namespace
