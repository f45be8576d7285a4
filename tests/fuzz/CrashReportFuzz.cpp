// The crash report reader takes a file that the crash itself may have cut
// short, or that anything else may have damaged: any bytes give a report or
// a refusal with its reason, and every frame of a report can be written out.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/CrashReport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto report = platform::CrashReport::Parse(text, error);
    if (!report) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const auto& frame : report->frames) {
        if (frame.module >= static_cast<int>(report->modules.size())) std::abort();
        if (report->FrameText(frame).empty()) std::abort();
    }
    return 0;
}
