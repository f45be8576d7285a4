// Sprite files come from the content folder and from downloaded bundles:
// any bytes must give a size within range or zero (logged), never a crash.

#include <cstdint>
#include <string_view>

#include "engine/assets/ImageSizeReader.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetLevel(engine::LogLevel::Off), true);
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const engine::ImageSize s : {engine::ImageSizeReader::FromSvg(bytes, "fuzz.svg"),
                                      engine::ImageSizeReader::FromPng(bytes, "fuzz.png")}) {
        if (s.width < 0 || s.width > engine::ImageSizeReader::kMaxSide || s.height < 0 ||
            s.height > engine::ImageSizeReader::kMaxSide)
            __builtin_trap();
    }
    return 0;
}
