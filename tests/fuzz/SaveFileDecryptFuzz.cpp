// LoadEncrypted reads files that anything on the device may have damaged: any
// bytes must give either the decrypted text or a clean failure that locks the
// kind. The first input byte picks the kind, the rest is the file.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "persistence/FileLoad.h"
#include "persistence/SaveDataJson.h"
#include "persistence/SaveGrabber.h"

namespace {

using StandardModule::Utils::Constants::FileType;
using StandardModule::Utils::Constants::FileTypeCount;

const std::string& InputFile() {
    static const std::string path = [] {
        std::string folder = (std::filesystem::temp_directory_path() / "savefuzz-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
        static const std::string keep = folder;
        std::atexit([] { std::filesystem::remove_all(keep); });
        engine::Log::SetLevel(engine::LogLevel::Off);
        return folder + "/input.save";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto kind = static_cast<FileType>(data[0] % FileTypeCount);
    {
        std::ofstream out(InputFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    bool success = false;
    const auto text =
        StandardModules::Utils::ZoltFiles::FileLoad::LoadEncrypted(kind, InputFile(), success);
    if (success != text.has_value()) std::abort();
    if (text)
        (void)StandardModules::Utils::SaveDataJson::FromJson<
            StandardModules::Utils::SaveGrabber::SaveData>(*text, true);
    return 0;
}
