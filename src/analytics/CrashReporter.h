#pragma once
// The desktop crash reporter: installs the crash handler, mirrors the engine's
// log into its breadcrumbs, and at the next start sends each report the
// handler left (its frames named through libdw, its "Log Severity" and custom
// keys) to the crash collector, deleting the file once the collector took
// it. A report waits for a later start while network use is off, consent is
// not given, or the collector does not answer.

#include <filesystem>
#include <string>

namespace StandardModule {

class CrashReporter {
public:
    /// Installs the handler; reports are kept in `folder` and sent to `url` (none: kept).
    static void Start(const std::filesystem::path& folder, std::string url);
    static void Stop();
    /// Before quitting: waits at most `seconds` for the collector's answers to the reports
    /// sent in this run.
    static void Flush(double seconds);
    /// Main thread, every frame: sends the waiting reports once sending is allowed.
    static void Tick();
    /// The JSON body of a report file's text; empty when the text is no report.
    static std::string Body(const std::string& text, const std::string& installationId);
};

}  // namespace StandardModule
