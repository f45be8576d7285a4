// An import reads an export file that came from outside (a support mail, a
// crafted file): any bytes must be refused cleanly or imported, and nothing
// may be written outside the data folders of the running application.

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzApplication.h"
#include "persistence/SaveGrabber.h"

namespace {

namespace fs = std::filesystem;

// One application for the whole run, in a folder of its own; everything the
// imports write lands under `root/inside`, and `root/outside` must stay empty.
fuzzsupport::FuzzSandbox& Box() {
    static fuzzsupport::FuzzSandbox box("importfuzz", "inside", [](fuzzsupport::FuzzSandbox& made) {
        fs::create_directories(made.root / "outside");
    });
    return box;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::FuzzSandbox& box = Box();
    try {
        StandardModules::Utils::SaveGrabber::LoadSaveDataJson(
            std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        // A refused export: nothing was changed.
    }
    if (!fs::is_empty(box.root / "outside")) std::abort();
    return 0;
}
