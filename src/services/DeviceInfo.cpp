/*
 * Answers two questions about the device: whether this is the first check since it booted, and
 * whether it should get no ads. The boot check compares a computed boot time with one kept in a
 * marker file, and rewrites the file when they differ. The ad check combines the exclusion record
 * with the number of freezes recorded for the application version. The remaining methods hand
 * settings to the platform's freeze watchdog or read values back.
 */
#include "services/DeviceInfo.h"

#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/prefs/PlayerPrefs.h"
#include "persistence/InvariantDate.h"
#include "persistence/ZoltPrefs.h"
#include "platform/ANRDetector.h"
#include "platform/DeviceClock.h"
#include "platform/DeviceInfo.h"
#include "platform/DiskSpace.h"

namespace StandardModules::DeviceInfo {
namespace {

// The boot time is recomputed from two clock readings at each check, so it can shift a little
// within one boot; a difference below this still counts as the same boot.
constexpr std::int64_t SameBootToleranceMs = 5000;

// Local time now minus the time since boot, cut to whole seconds: 10:00:30.7 with 30,200 ms since
// boot gives 10:00:00.
PrefDate CurrentBootTime() {
    const auto clock = platform::DeviceClock::Current();
    const auto boot = clock->LocalNow() - std::chrono::milliseconds{clock->MillisecondsSinceBoot()};
    return std::chrono::floor<std::chrono::seconds>(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(boot));
}

// Failures are only logged. If no marker reaches the disk, the next IsColdStart finds none and
// reports a cold start again.
void WriteMarker(const std::filesystem::path& path, PrefDate bootTime) {
    if (platform::DiskSpace::FreeMegabytes(path.parent_path()) <= 0) {
        engine::Log::Error(
            "[ERROR] Save to DeviceInfo cold boot file failed : Not enough disk space");
        return;
    }
    std::string error;
    // The folder must exist before the file can be placed in it; the || skips the write when
    // creating the folder fails, and error then holds that reason.
    if (!engine::SafeFile::CreateFolders(path.parent_path(), &error) ||
        !engine::SafeFile::TryReplace(path, InvariantDate::Format(bootTime), {}, &error))
        engine::Log::Error("[DeviceInfo] could not write " + path.string() + ": " + error);
}

}  // namespace

// The file sits in the temporary cache; if it is deleted, the next check counts as a cold start.
std::filesystem::path DeviceInfo::MarkerPath() {
    return engine::Application::temporaryCachePath() /
           (productName + "_" + companyName + "_coldBootTime");
}

// Asking changes the answer: a true result also records the boot time, so once that write succeeds
// a second call in the same boot returns false. A caller that needs the result more than once must
// keep it.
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
    // An unreadable marker is treated like a missing one: it is replaced below and the start
    // counts as cold.
    if (!stored.date) {
        engine::Log::Warning("Failed reading datetime " + content + " - " + stored.error);
    } else {
        const auto apart = std::chrono::abs(*stored.date - bootTime);
        // With 10:00:00 stored, a boot time of 10:00:04 is the same boot and 10:00:05 is a new
        // one. The marker stays untouched here, so later checks still compare with the first
        // recorded time.
        if (apart < std::chrono::milliseconds{SameBootToleranceMs}) return false;
    }
    WriteMarker(path, bootTime);
    return true;
}

}  // namespace StandardModules::DeviceInfo

namespace StandardModules::DeviceInfo {

void DeviceInfo::StartLightweightANRDetector(const std::string& version,
                                             const ANRDetectorConfig& config) {
    // anrCountUntilAdBlock is not passed on; the watchdog gets only the length and closing
    // settings, and the count limit is applied in IsCurrentDeviceExcluded.
    platform::ANRDetector::configureAndStart(version, config.anrThresholdMs,
                                             config.closeAppBeforeGoogleANR);
}

void DeviceInfo::UpdateDetectorConfig(const ANRDetectorConfig& config) {
    platform::ANRDetector::updateConfig(config.anrThresholdMs, config.closeAppBeforeGoogleANR);
}

int DeviceInfo::DetectedANRs(const std::string& version) {
    return engine::PlayerPrefs::GetInt(platform::ANRDetector::CountKey(version), 0);
}

int DeviceInfo::GetSDKVersion() {
    return platform::DeviceInfo::Current().SystemVersionLevel();
}

// Drops hyphens and whitespace and lower-cases the rest, so "AB-12 C" and "ab12c" compare equal.
// Other punctuation, such as an underscore, stays.
std::string DeviceInfo::NormalizeName(std::string_view name) {
    std::string out;
    for (const char c : name) {
        if (c == '-' || std::isspace(static_cast<unsigned char>(c))) continue;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// One matching rule is enough to exclude, and without settings nothing is excluded. Model entries
// match anywhere in the name: "ab-12" also catches "AB 123", so a short entry can cover a whole
// family of models.
bool DeviceInfo::IsExcluded(const DeviceExclusionInfo* settings, const std::string& model,
                            int memoryMB, int level) {
    if (!settings) return false;
    const std::string n = NormalizeName(model);
    // "n/a" stands for an unknown model; without this test an entry such as "a" would match it.
    // The memory and version rules below still apply.
    if (model != "n/a") {
        for (const std::string& entry : settings->exclusionList) {
            const std::string e = NormalizeName(entry);
            // An entry that normalises to nothing would be found in every model.
            if (!e.empty() && n.find(e) != std::string::npos) return true;
        }
    }
    // A memory size or level of 0 or less skips its rule instead of counting as too low. The
    // limits themselves pass: with a threshold of 2048, 2047 is excluded and 2048 is not.
    if (settings->memoryThreshold > 0 && memoryMB > 0 && memoryMB < settings->memoryThreshold)
        return true;
    return settings->minimumSdkVersion > 0 && level > 0 && level < settings->minimumSdkVersion;
}

bool DeviceInfo::IsCurrentDeviceExcluded(const DeviceExclusionInfo* settings,
                                         const ANRDetectorConfig& config,
                                         const std::string& version) {
    const platform::DeviceInfo& device = platform::DeviceInfo::Current();
    const std::string model = device.DeviceModel();
    const int memory = device.SystemMemoryMB();
    const int level = GetSDKVersion();
    bool excluded = IsExcluded(settings, model, memory, level);
    // Reaching the limit is enough: at 2, a count of 2 excludes the device and 1 does not. This
    // holds even when settings is null, and a limit of 0 excludes a device with no recorded
    // freeze, as a missing count reads as 0.
    if (ZoltPrefs::GetInt(platform::ANRDetector::CountKey(version), 0) >=
        config.anrCountUntilAdBlock) {
        engine::Log::Warning("Detected ANR flag, excluding device for this version.");
        excluded = true;
    }
    engine::Log::Warning(fmt::format("Is our device [model:{0}, ram:{1}, sdk:{2}] excluded? {3}",
                                     model, memory, level, excluded));
    return excluded;
}

}  // namespace StandardModules::DeviceInfo
