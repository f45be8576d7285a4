// An import reads an export file that came from outside (a support mail, a
// crafted file): any bytes must be refused cleanly or imported, and nothing
// may be written outside the data folders of the running application.

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "persistence/SaveGrabber.h"

namespace {

namespace fs = std::filesystem;

// One application for the whole run, in a folder of its own; everything the
// imports write lands under `root/inside`, and `root/outside` must stay empty.
struct Sandbox {
    fs::path root;
    std::unique_ptr<engine::Application> app;

    Sandbox() {
        std::string folder = (fs::temp_directory_path() / "importfuzz-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
        root = folder;
        fs::create_directories(root / "outside");
        engine::Log::SetLevel(engine::LogLevel::Off);
        engine::AppConfig config;
        config.clock = std::make_unique<engine::SteppedClock>();
        config.dataDir = root / "inside" / "data";
        config.cacheDir = root / "inside" / "cache";
        config.seed = 1;
        app = std::make_unique<engine::Application>(std::move(config));
    }
    ~Sandbox() {
        app.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Sandbox& Box() {
    static Sandbox box;
    return box;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Sandbox& box = Box();
    try {
        StandardModules::Utils::SaveGrabber::LoadSaveDataJson(
            std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        // A refused export: nothing was changed.
    }
    if (!fs::is_empty(box.root / "outside")) std::abort();
    return 0;
}
