#pragma once
// The channel for caught failures. Each message is logged locally at its level
// and, once the crash reporter has attached itself with SetReporter, handed to
// it as a non-fatal report. Until then logging is all that happens. Safe to
// call from any thread; a reporter that throws is logged, never propagated.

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

    /// Installs the crash reporter's sink; an empty function detaches it.
    static void SetReporter(Reporter reporter);

private:
    static void Report(Severity severity, const std::string& message);
};

}  // namespace standardmodules::ZoltFirebase
