#pragma once
// Where networked time comes from by default. Tests and builds for other
// networks replace them through NetworkSettings.

#include <string>
#include <vector>

namespace StandardModule::Utils {

struct Constants {
    static inline const std::vector<std::string> NtpServers = {
        "time.google.com", "time.cloudflare.com", "pool.ntp.org", "time.apple.com"};
    static inline const std::vector<std::string> NistServers = {
        "time-a-g.nist.gov", "time-b-g.nist.gov", "time-c-g.nist.gov", "time-d-g.nist.gov",
        "time-a-wwv.nist.gov"};
    static inline const std::string HttpTimeUrl = "https://www.google.com";
};

}  // namespace StandardModule::Utils
