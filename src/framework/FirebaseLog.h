#pragma once
// The channel for caught failures. Each message is logged locally at its level
// and, once the crash reporter has attached itself with SetReporter, handed to
// it as a non-fatal report. Until then logging is all that happens. Safe to
// call from any thread; a reporter that throws is logged, never propagated.
// While a report is made, the crash reports' custom key "Log Severity" names
// its level; it is empty again afterwards.

#include <functional>
#include <string>

namespace standardmodules::ZoltFirebase {

class FirebaseLog {
public:
    enum class Severity { Error, Warn, Debug };
    using Reporter = std::function<void(Severity, const std::string& message)>;

    static void Error(const std::string& message);
    static void Warn(const std::string& message);
    static void Debug(const std::string& message);

    /// A custom key of the crash reports.
    static void SetKey(const std::string& key, const std::string& value);
    /// A line of the crash reports' recent history.
    static void CrashlyticsLog(const std::string& message);
    /// The message followed by " @ {namespace}:{function}:{line}" for every frame of the
    /// caller's stack from the third outwards ("??" where a part is not known).
    static std::string AppendStacktrace(const std::string& message);

    /// Installs the crash reporter's sink; an empty function detaches it.
    static void SetReporter(Reporter reporter);

private:
    static void Report(Severity severity, const std::string& message);
};

}  // namespace standardmodules::ZoltFirebase
