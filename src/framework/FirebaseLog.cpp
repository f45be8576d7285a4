#include "framework/FirebaseLog.h"

#include <exception>
#include <mutex>

#include "engine/core/Log.h"

namespace standardmodules::ZoltFirebase {
namespace {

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

void FirebaseLog::SetReporter(Reporter reporter) {
    std::lock_guard lock(ReporterMutex());
    CurrentReporter() = std::move(reporter);
}

void FirebaseLog::Report(Severity severity, const std::string& message) {
    Reporter reporter;
    {
        std::lock_guard lock(ReporterMutex());
        reporter = CurrentReporter();
    }
    if (!reporter) return;
    try {
        reporter(severity, message);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[FirebaseLog] Report failed: ") + e.what());
    }
}

}  // namespace standardmodules::ZoltFirebase
