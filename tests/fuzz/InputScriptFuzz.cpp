// The scripted-input parser reads files that a user or a test hands the
// program: any bytes must give either a script or a line-numbered error.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)engine::InputScript::Parse(text, error);
    return 0;
}
