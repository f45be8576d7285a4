/*
 * Collects crash reports from a folder and posts them to a collector, while log messages become
 * breadcrumbs for the next report. Start installs the handler and the log listener. Tick first
 * applies finished answers, then, once network use and consent allow, scans the folder a single
 * time and starts one background post per report. The posts and their files wait in a shared
 * pending list, which Tick and Flush empty as answers arrive.
 */
#include "analytics/CrashReporter.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <sstream>

#include "analytics/AnalyticsService.h"
#include "analytics/CMPDataAccess.h"
#include "analytics/ZoltNetworkUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "platform/CrashHandler.h"
#include "platform/CrashReport.h"
#include "platform/DeviceInfo.h"
#include "platform/HttpClient.h"
#include "platform/NetworkAccess.h"

namespace StandardModule {
namespace {

constexpr const char* kPrefix = "[CrashReporter] ";
// The limit is 1,048,576 bytes; a report of exactly that size is still sent.
constexpr std::uintmax_t kMaxReportBytes = 1 << 20;

// Ties a post to its report file, so the file can be deleted only after the answer is known.
struct Pending {
    std::filesystem::path file;
    std::shared_ptr<engine::Task<long>> post;
};

struct State {
    std::filesystem::path folder;
    std::string url;
    // 0 means that no listener is registered.
    int logListener = 0;
    bool sentThisRun = false;
    std::vector<Pending> pending;
};

State& S() {
    static State s;
    return s;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Send(const std::filesystem::path& file, std::string body) {
    // The task gets its own copies of the address and body, so the background work never touches
    // the shared state.
    auto task = engine::Task<long>::Run([url = S().url, body = std::move(body)] {
        platform::HttpRequest request;
        request.method = "POST";
        request.url = url;
        request.body = body;
        request.headers = {"Content-Type: application/json"};
        request.bodyLimit = 4096;
        const platform::HttpResponse response = platform::HttpClient::Send(request);
        // 0 stands for no answer, which keeps it apart from a real HTTP status.
        return response.ok ? response.status : 0L;
    });
    S().pending.push_back({file, std::move(task)});
}

/// The collector's answer to one report: accepted, the file goes; otherwise it stays.
void Answered(const Pending& pending) {
    // A task that ended without a result is treated like no answer, so the report is kept.
    const long status = pending.post->Result().value_or(0);
    const std::string name = pending.file.filename().string();
    if (status >= 200 && status < 300) {
        // The error code overload keeps a failed delete from throwing; the file would then be
        // found again by a later scan.
        std::error_code ec;
        std::filesystem::remove(pending.file, ec);
        engine::Log::Info(std::string(kPrefix) + "the collector took " + name + "; deleted");
        return;
    }
    engine::Log::Warning(std::string(kPrefix) + "could not send " + name + " (" +
                         (status ? "HTTP " + std::to_string(status) : "no answer") +
                         "); kept for the next start");
}

// Removes each finished post from the list and leaves the running ones, without blocking.
void ApplyAnswers() {
    auto& pending = S().pending;
    for (auto it = pending.begin(); it != pending.end();) {
        if (!it->post->IsCompleted()) {
            ++it;
            continue;
        }
        Answered(*it);
        it = pending.erase(it);
    }
}

}  // namespace

std::string CrashReporter::Body(const std::string& text, const std::string& installationId) {
    std::string error;
    std::optional<platform::CrashReport> report = platform::CrashReport::Parse(text, error);
    if (!report) return {};
    // Must come before the frame texts are built below, so that they can use the resolved names.
    report->Symbolise();
    nlohmann::ordered_json keys = nlohmann::ordered_json::object();
    // Set first so the key is present even if the report lacks it; a value from the report
    // replaces the empty one and keeps its place at the front.
    keys["Log Severity"] = "";
    for (const auto& [key, value] : report->keys) keys[key] = value;
    nlohmann::ordered_json frames = nlohmann::ordered_json::array();
    for (const platform::CrashFrame& frame : report->frames)
        frames.push_back(report->FrameText(frame));
    std::string buildId;
    if (!report->modules.empty()) buildId = report->modules.front().buildId;
    const platform::DeviceInfo& device = platform::DeviceInfo::Current();
    const nlohmann::ordered_json body = {
        {"fatal", true},
        {"installation", installationId},
        {"version", device.ApplicationVersion()},
        {"buildId", buildId},
        {"signal", report->signalName},
        {"address", report->address},
        {"reason", report->reason},
        {"complete", report->complete},
        {"keys", keys},
        {"frames", frames},
        {"breadcrumbs", report->breadcrumbs},
    };
    // Crash text may hold broken UTF-8, which is replaced here instead of making the dump throw.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void CrashReporter::Start(const std::filesystem::path& folder, std::string url) {
    S().folder = folder;
    S().url = std::move(url);
    // Lets Tick scan again after a new Start, for instance with another folder.
    S().sentThisRun = false;
    platform::CrashHandler::Install(folder);
    // A second Start keeps the existing listener, so messages are not recorded twice.
    if (S().logListener == 0) {
        S().logListener =
            engine::Log::AddListener([](engine::LogLevel level, std::string_view message) {
                const std::string text(message);
                switch (level) {
                    case engine::LogLevel::Error:
                        platform::CrashHandler::AddBreadcrumb("[E] " + text + "\n");
                        break;
                    case engine::LogLevel::Warning:
                        platform::CrashHandler::AddBreadcrumb("[W] " + text + "\n");
                        break;
                    default:
                        platform::CrashHandler::AddBreadcrumb(text + "\n");
                }
            });
    }
}

// Only the log mirroring ends here; pending posts and the installed handler are left alone.
void CrashReporter::Stop() {
    if (S().logListener != 0) engine::Log::RemoveListener(S().logListener);
    S().logListener = 0;
}

// All posts share one deadline: with 2 seconds, if the first takes 1.5, the rest have 0.5 between
// them. Answers that arrived are applied even when time has run out, and unanswered reports keep
// their files.
void CrashReporter::Flush(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(seconds));
    for (const Pending& pending : S().pending) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left.count() > 0) pending.post->WaitFor(left);
    }
    ApplyAnswers();
}

void CrashReporter::Tick() {
    ApplyAnswers();
    // These checks leave sentThisRun unset, so a report held back by consent or network use is
    // tried again on the next frame.
    if (S().sentThisRun || S().folder.empty()) return;
    if (S().url.empty() || !platform::NetworkAccess::Allowed()) return;
    if (CMPDataAccess::AnalyticsPermission() != platform::SendPermission::Allow) return;
    // Set before the scan, so a report whose post fails is not posted again on every frame.
    S().sentThisRun = true;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(S().folder, ec)) {
        const std::filesystem::path file = entry.path();
        if (file.extension() != ".crash" || !entry.is_regular_file(ec)) continue;
        if (entry.file_size(ec) > kMaxReportBytes) {
            engine::Log::Warning(std::string(kPrefix) + file.string() + " is too large; deleted");
            std::filesystem::remove(file, ec);
            continue;
        }
        const std::string body = Body(ReadAll(file), AnalyticsService::InstallationId());
        // An empty body means the text did not parse, so keeping the file would only repeat the
        // failure at each start.
        if (body.empty()) {
            engine::Log::Warning(std::string(kPrefix) + file.string() +
                                 " is not a crash report; deleted");
            std::filesystem::remove(file, ec);
            continue;
        }
        engine::Log::Info(std::string(kPrefix) + "sending " + file.filename().string());
        Send(file, body);
    }
}

}  // namespace StandardModule
