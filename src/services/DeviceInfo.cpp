/*
 * Tells whether the device has restarted since the marker file was last written. IsColdStart works
 * out the boot time from the device clock and compares it with the stored one. A missing,
 * unreadable or differing marker means a cold start, and the marker is then rewritten for the next
 * call.
 */
#include "services/DeviceInfo.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "persistence/InvariantDate.h"
#include "platform/DeviceClock.h"
#include "platform/DiskSpace.h"

namespace StandardModules::DeviceInfo {
namespace {

constexpr std::int64_t SameBootToleranceMs = 5000;

PrefDate CurrentBootTime() {
    const auto clock = platform::DeviceClock::Current();
    // Local time minus uptime: at 10:00:00 with 3,600,000 ms since boot, this gives 09:00:00.
    const auto boot = clock->LocalNow() - std::chrono::milliseconds{clock->MillisecondsSinceBoot()};
    return std::chrono::floor<std::chrono::seconds>(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(boot));
}

void WriteMarker(const std::filesystem::path& path, PrefDate bootTime) {
    if (platform::DiskSpace::FreeMegabytes(path.parent_path()) <= 0) {
        engine::Log::Error(
            "[ERROR] Save to DeviceInfo cold boot file failed : Not enough disk space");
        return;
    }
    std::error_code ec;
    // The error code is not examined here; if the directory is missing, the stream fails to open
    // and the check after the write logs it.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << InvariantDate::Format(bootTime);
    if (!out) engine::Log::Error("[DeviceInfo] could not write " + path.string());
}

}  // namespace

std::filesystem::path DeviceInfo::MarkerPath() {
    return engine::Application::temporaryCachePath() /
           (productName + "_" + companyName + "_coldBootTime");
}

bool DeviceInfo::IsColdStart() {
    const std::filesystem::path path = MarkerPath();
    const PrefDate bootTime = CurrentBootTime();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        WriteMarker(path, bootTime);
        return true;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    const InvariantDate::ParseResult stored = InvariantDate::Parse(content);
    if (!stored.date) {
        engine::Log::Warning("Failed reading datetime " + content + " - " + stored.error);
    } else {
        const auto apart = std::chrono::abs(*stored.date - bootTime);
        // The computed boot time can vary slightly between calls, so 2 seconds apart is the same
        // boot, while exactly 5 seconds is already a new one.
        if (apart < std::chrono::milliseconds{SameBootToleranceMs}) return false;
    }
    WriteMarker(path, bootTime);
    return true;
}

}  // namespace StandardModules::DeviceInfo
