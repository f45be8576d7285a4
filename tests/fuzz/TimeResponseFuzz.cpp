// Answers of time servers come from the network: any bytes given to the
// daytime or the NTP parser must give a time or a refusal, never a crash,
// and an accepted time must lie in the range the format can express.

#include <chrono>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

#include "services/ZoltTime.h"

using StandardModule::Utils::ZoltTime;
using namespace std::chrono;

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

void Daytime(std::string_view text) {
    try {
        const auto t = ZoltTime::GetDateTimeFromNistResponse(text);
        Require(t >= platform::DateTimeAt(year{2000} / January / 1) &&
                t < platform::DateTimeAt(year{2100} / January / 2));
    } catch (const std::invalid_argument&) {
    }
}

void Ntp(std::span<const std::uint8_t> bytes) {
    const std::uint64_t nonce = 0x0123456789abcdefULL;
    const bool accepted = ZoltTime::CheckNtpReply(bytes, nonce).empty();
    try {
        const auto t = ZoltTime::GetDateTimeFromNtpResponse(bytes);
        Require(t >= platform::DateTimeAt(year{1900} / January / 1) &&
                t < platform::DateTimeAt(year{2105} / January / 1));
    } catch (const std::invalid_argument&) {
        Require(!accepted);  // a reply that passes the checks always has a time
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Daytime(std::string_view(reinterpret_cast<const char*>(data), size));
    Ntp(std::span<const std::uint8_t>(data, size));
    return 0;
}
