// The exclusion record comes with content, the extra models from remote
// configuration, and the device facts from kernel texts: any bytes must give
// a record, a model list without empty or repeated entries, and numbers in
// range, never a crash.

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "platform/DesktopDeviceInfo.h"
#include "services/DeviceExclusionInfo.h"
#include "services/DeviceInfo.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    DeviceExclusionInfo info = DeviceExclusionInfo::FromJson(text, "fuzz");
    const std::size_t listed = info.exclusionList.size();
    info.AppendDevices(text);
    const std::set<std::string> added(info.exclusionList.begin() + static_cast<long>(listed),
                                      info.exclusionList.end());
    Require(added.size() == info.exclusionList.size() - listed);
    Require(std::none_of(added.begin(), added.end(), [](const auto& s) { return s.empty(); }));
    using StandardModules::DeviceInfo::DeviceInfo;
    const std::string normalized = DeviceInfo::NormalizeName(text);
    Require(normalized.find('-') == std::string::npos && normalized.find(' ') == std::string::npos);
    const int memory = platform::DesktopDeviceInfo::MemoryOfMeminfo(text);
    const int level = platform::DesktopDeviceInfo::LevelOfRelease(text);
    Require(memory >= 0 && level >= 0);
    (void)DeviceInfo::IsExcluded(&info, std::string(text), memory, level);
    return 0;
}
