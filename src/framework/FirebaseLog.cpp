/*
 * Logs each message locally first, then passes it with a stack trace to the installed reporter, if
 * there is one. Error, Warn and Debug differ only in level and meet in Report, which brackets the
 * call with the "Log Severity" key. The reporter is shared between threads, so it is read and
 * replaced under one mutex.
 */
#include "framework/FirebaseLog.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <exception>
#include <mutex>

#include "engine/core/Log.h"
#include "platform/CrashHandler.h"

namespace standardmodules::ZoltFirebase {
namespace {

// A local static is built on first use, so logging from another file's static initialiser finds
// the mutex ready.
std::mutex& ReporterMutex() {
    static std::mutex mutex;
    return mutex;
}

FirebaseLog::Reporter& CurrentReporter() {
    static FirebaseLog::Reporter reporter;
    return reporter;
}

}  // namespace

void FirebaseLog::Error(const std::string& message) {
    engine::Log::Error(message);
    Report(Severity::Error, message);
}

void FirebaseLog::Warn(const std::string& message) {
    engine::Log::Warning(message);
    Report(Severity::Warn, message);
}

void FirebaseLog::Debug(const std::string& message) {
    engine::Log::Debug(message);
    Report(Severity::Debug, message);
}

void FirebaseLog::SetKey(const std::string& key, const std::string& value) {
    try {
        platform::CrashHandler::SetKey(key, value);
    } catch (const std::exception& e) {
        // Goes to the engine log directly: Error would come back here through Report and could
        // recurse for as long as the key fails.
        engine::Log::Error(std::string("[FirebaseLog] SetKey failed: ") + e.what());
    }
}

void FirebaseLog::CrashlyticsLog(const std::string& message) {
    try {
        platform::CrashHandler::AddBreadcrumb(message);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[FirebaseLog] CrashlyticsLog failed: ") + e.what());
    }
}

std::string FirebaseLog::AppendStacktrace(const std::string& message) {
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    std::string text = message;
    // Frame 0 is this function and frame 1 its caller's report; the stack starts after.
    for (int i = 2; i < count; ++i) {
        Dl_info info{};
        std::string function = "??";
        if (::dladdr(frames[i], &info) && info.dli_sname) {
            int status = 0;
            char* name = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
            function = status == 0 && name ? name : info.dli_sname;
            std::free(name);
        }
        std::string space = "??";
        const auto paren = function.find('(');
        const auto scope = function.rfind("::", paren);
        if (scope != std::string::npos) {
            space = function.substr(0, scope);
            function = function.substr(scope + 2);
        }
        text += " @ " + space + ":" + function + ":0";
    }
    return text;
}

void FirebaseLog::SetReporter(Reporter reporter) {
    std::lock_guard lock(ReporterMutex());
    CurrentReporter() = std::move(reporter);
}

void FirebaseLog::Report(Severity severity, const std::string& message) {
    Reporter reporter;
    {
        // The lock covers only the copy. The reporter runs outside it, so it may log or call
        // SetReporter itself without deadlocking on this non-recursive mutex.
        std::lock_guard lock(ReporterMutex());
        reporter = CurrentReporter();
    }
    // Indexed by Severity, so the order must match the enum.
    static constexpr const char* kNames[] = {"Error", "Warn", "Debug"};
    SetKey("Log Severity", kNames[static_cast<int>(severity)]);
    try {
        if (reporter) reporter(severity, AppendStacktrace(message));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[FirebaseLog] Report failed: ") + e.what());
    }
    SetKey("Log Severity", "");
}

}  // namespace standardmodules::ZoltFirebase
