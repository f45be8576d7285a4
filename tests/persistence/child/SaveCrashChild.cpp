// The save-file crash child: in the data folder given on its command line it
// reads the current record, then writes one record per step through
// SaveEncrypted, starting after the stored step, and prints each step number
// once SaveEncrypted has returned. Exits 3 when the record it finds at start
// is unreadable or not exactly the record of its step.

#include <cstdio>
#include <filesystem>

#include "persistence/FileLoad.h"
#include "persistence/FileSave.h"
#include "persistence/SaveDataJson.h"
#include "persistence/child/SaveCrashWorkload.h"

namespace {

using StandardModule::Utils::Constants::FileType;
using namespace StandardModules::Utils::ZoltFiles;

// A child the parent forgot would otherwise write for ever.
constexpr int kMaxSteps = 100000;
constexpr int kTornRecord = 3;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 64;
    }
    // No application: the file routines need none when given a path, and the
    // child starts faster, so more kills fit in the test's time.
    const std::filesystem::path dataDir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::string path = (dataDir / "gde.save").string();
    crashtest::SaveRecord current;
    if (FileSerializer::FileExists(path)) {
        bool success = false;
        const auto text = FileLoad::LoadEncrypted(FileType::Save, path, success);
        if (!success) return kTornRecord;
        current =
            StandardModules::Utils::SaveDataJson::FromJson<crashtest::SaveRecord>(*text, true);
        if (current != crashtest::SaveRecordFor(current.step)) return kTornRecord;
    }
    for (std::int32_t step = current.step + 1; step <= current.step + kMaxSteps; ++step) {
        FileSave::SaveEncrypted(FileType::Save, crashtest::SaveRecordFor(step), path);
        std::printf("%d\n", step);
        std::fflush(stdout);
    }
    return 0;
}
