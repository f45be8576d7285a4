#pragma once
// Writes a report file when the program crashes: on SIGSEGV, SIGABRT, SIGBUS,
// SIGFPE or SIGILL, and on an exception nothing caught. Everything the
// handler needs is prepared by Install (the file's path, the memory it
// formats into, an alternate signal stack, the loaded modules with their
// build ids), so the handler only copies, formats digits and calls write:
// no allocation, no lock, no stdio. Frames are written as a module and an
// offset into it, resolved to names at the next start (CrashReport.h). The
// custom keys and the breadcrumbs the report carries are kept in fixed
// tables that SetKey and AddBreadcrumb fill from ordinary code.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class CrashHandler {
public:
    static constexpr int kMaxKeys = 32;
    static constexpr int kMaxBreadcrumbs = 32;
    static constexpr int kMaxFrames = 64;

    /// Installs the handlers; reports go to "<folder>/<time>-<pid>.crash".
    static void Install(const std::filesystem::path& folder);
    static bool Installed();
    /// A custom key of the next report (an empty value removes it); long texts are cut.
    static void SetKey(std::string_view key, std::string_view value);
    /// The value the next report would carry for `key` (empty when none).
    static std::string Key(std::string_view key);
    /// A line of the report's recent-history log (the last kMaxBreadcrumbs are kept).
    static void AddBreadcrumb(std::string_view line);
};

}  // namespace platform
