#pragma once
// The desktop's answers: the system language from the POSIX locale
// variables (LC_ALL, then LC_MESSAGES, then LANG, the first that is set and
// not empty, as the C library decides which one names the messages'
// language) and the version the program was built as.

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

private:
    std::string version_;
};

}  // namespace platform
