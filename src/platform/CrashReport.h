#pragma once
// A crash report file as the crash handler writes it, read back at the next
// start: the signal, the fault address, the modules with their build ids,
// the frames as module and offset, the custom keys and the breadcrumbs. The
// reader takes any bytes (a report cut short by the crash, or damage) and
// keeps what it can; Symbolise then names each frame's function, file and
// line from the module's own debug data through libdw, where the module on
// disk is still the one that crashed (same build id).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct CrashFrame {
    int module = -1;
    std::uint64_t offset = 0;  ///< into the module (its link-time address), or absolute
    std::string function;      ///< empty until symbolised, or when unknown
    std::string file;
    int line = 0;
};

struct CrashReport {
    struct Module {
        std::string buildId;
        std::string path;
    };

    int signal = 0;
    std::string signalName;
    std::uint64_t address = 0;
    std::string reason;
    std::vector<Module> modules;
    std::vector<CrashFrame> frames;
    std::vector<std::pair<std::string, std::string>> keys;
    std::vector<std::string> breadcrumbs;
    /// The file ended with its "end" line (a report cut short still reads).
    bool complete = false;

    static constexpr std::size_t kMaxEntries = 256;

    /// The report in `text`; none (and why in `error`) when it is not one at all.
    static std::optional<CrashReport> Parse(std::string_view text, std::string& error);
    /// Names the frames whose module is on disk with the build id of the report.
    void Symbolise();
    /// A frame as one line: "function (file:line)", or "module+0xoffset" unnamed.
    std::string FrameText(const CrashFrame& frame) const;
};

}  // namespace platform
