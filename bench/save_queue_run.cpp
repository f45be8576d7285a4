// save_queue_run [--frames N] [--every K] [--data DIR]
// Runs an application on the stepped clock that queues encrypted saves (two
// kinds, every K frames) and prints the main thread's id, so a trace of the
// run (`strace -f -e trace=fsync,fdatasync,rename`) shows which thread syncs
// the files. Each queued text is written through a synced temporary file and
// a rename; none of that may happen on the main thread while frames run.

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/time/Clock.h"
#include "persistence/FileSave.h"

namespace {

using StandardModule::Utils::Constants::FileType;
using StandardModules::Utils::ZoltFiles::FileSave;

struct Args {
    int frames = 600;
    int every = 10;
    std::string data;
};

Args ParseArgs(int argc, char** argv) {
    Args args;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--frames") && hasValue)
            args.frames = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--every") && hasValue)
            args.every = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--data") && hasValue)
            args.data = argv[++i];
        else {
            std::puts("usage: save_queue_run [--frames N] [--every K] [--data DIR]");
            std::exit(std::strcmp(argv[i], "--help") ? 2 : 0);
        }
    }
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    const Args args = ParseArgs(argc, argv);
    const std::filesystem::path root =
        args.data.empty() ? std::filesystem::temp_directory_path() / "save_queue_run"
                          : std::filesystem::path(args.data);
    engine::AppConfig config;
    config.clock = std::make_unique<engine::SteppedClock>();
    config.backend = std::make_unique<engine::NullBackend>();
    config.dataDir = root / "data";
    config.cacheDir = root / "cache";
    config.contentDir = TESSIVO_CONTENT_DIR;
    config.seed = 1;
    int queued = 0;
    {
        engine::Application app(std::move(config));
        std::printf("main thread %ld\n", static_cast<long>(syscall(SYS_gettid)));
        std::printf("play begins\n");
        std::fflush(stdout);
        for (int frame = 0; frame < args.frames; ++frame) {
            if (frame % args.every == 0) {
                const std::string text = "{\"frame\":" + std::to_string(frame) + "}";
                FileSave::Save(FileType::Sales, text);
                FileSave::Save(FileType::History, text);
                queued += 2;
            }
            app.Step();
        }
        std::printf("play ends\n");
        std::fflush(stdout);
    }
    std::printf("queued %d texts over %d frames\n", queued, args.frames);
    return 0;
}
