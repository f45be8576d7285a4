/*
 * Keeps the process's one device info in a static slot, which Current() fills with the desktop
 * implementation whenever it finds it empty.
 */
#include "platform/DeviceInfo.h"

#include "platform/DesktopDeviceInfo.h"

namespace platform {
namespace {

std::unique_ptr<DeviceInfo>& Slot() {
    static std::unique_ptr<DeviceInfo> current;
    return current;
}

}  // namespace

DeviceInfo& DeviceInfo::Current() {
    std::unique_ptr<DeviceInfo>& slot = Slot();
    if (!slot) slot = std::make_unique<DesktopDeviceInfo>();
    return *slot;
}

void DeviceInfo::SetCurrent(std::unique_ptr<DeviceInfo> info) {
    // Destroys the previous object, so references obtained from Current() earlier end here.
    Slot() = std::move(info);
}

}  // namespace platform
