// The crash-test child: opens the preference store in the data folder given on
// its command line and, step after step from the stored counter on, writes
// one step of the crash workload through ZoltPrefs and saves it; once the
// store's writer has put the step on disk it prints the step number. The
// parent kills it at random.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <variant>

#include "engine/app/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/time/Clock.h"
#include "persistence/ZoltPrefs.h"
#include "persistence/child/CrashWorkload.h"

namespace {

void Apply(const crashtest::Write& write) {
    if (!write.value) {
        ZoltPrefs::DeleteKey(write.key);
    } else if (auto* i = std::get_if<std::int32_t>(&*write.value)) {
        ZoltPrefs::SetInt(write.key, *i);
    } else if (auto* f = std::get_if<float>(&*write.value)) {
        ZoltPrefs::SetFloat(write.key, *f);
    } else {
        ZoltPrefs::SetString(write.key, std::get<std::string>(*write.value));
    }
}

// A child the parent forgot would otherwise write for ever.
constexpr int kMaxSteps = 100000;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 64;
    }
    const std::filesystem::path dataDir = argv[1];
    engine::AppConfig config;
    config.clock = std::make_unique<engine::SteppedClock>();
    config.dataDir = dataDir;
    config.cacheDir = dataDir / "cache";
    config.seed = 1;
    engine::Application app(std::move(config));

    const std::int32_t first = ZoltPrefs::GetInt(crashtest::CounterKey, 0) + 1;
    for (std::int32_t step = first; step < first + kMaxSteps; ++step) {
        for (const crashtest::Write& write : crashtest::WritesFor(step)) Apply(write);
        if (!ZoltPrefs::Save() || !app.Prefs().WaitForFlushes()) return 2;
        std::printf("%d\n", step);
        std::fflush(stdout);
    }
    return 0;
}
