#pragma once
// The desktop's answers: the system language from the POSIX locale
// variables (LC_ALL, then LC_MESSAGES, then LANG, the first that is set and
// not empty, as the C library decides which one names the messages'
// language), the version the program was built as, the model from the
// firmware's DMI entries or the device tree, the memory from the kernel and
// the kernel's release as the system version (major * 100 + minor, so 6.1 is
// 601).

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/DeviceInfo.h"

namespace platform {

class DesktopDeviceInfo : public DeviceInfo {
public:
    explicit DesktopDeviceInfo(std::string version = "0.0.0") : version_(std::move(version)) {}

    std::string SystemLanguage() const override;
    std::string ApplicationVersion() const override { return version_; }

    /// "fr_FR.UTF-8" -> "French", "zh_CN" -> "ChineseSimplified", "pt_BR" ->
    /// "Portuguese"; "C", "POSIX", empty or an unknown code -> "Unknown".
    static std::string LanguageOfLocale(std::string_view locale);

    std::string DeviceModel() const override;
    int SystemMemoryMB() const override;
    int SystemVersionLevel() const override;

    /// The model under a system root ("/" in the program): the DMI vendor and product
    /// ("sys/class/dmi/id/sys_vendor", "product_name"), else the device tree's "model";
    /// "n/a" when neither is there.
    static std::string ModelUnder(const std::filesystem::path& root);
    /// MemTotal of a /proc/meminfo text in megabytes; 0 when absent or malformed.
    static int MemoryOfMeminfo(std::string_view meminfo);
    /// "6.1.0-18-amd64" -> 601; 0 when it does not start with two numbers.
    static int LevelOfRelease(std::string_view release);

private:
    std::string version_;
};

}  // namespace platform
