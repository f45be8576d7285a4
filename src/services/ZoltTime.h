#pragma once
// Time from the network: SNTP servers, daytime-protocol servers and the
// "Date" header of a web server, plus the parsers of their answers. The
// fetches block (each source within one deadline for all its hosts, each
// wait within its time-out) and are meant for worker threads; they throw
// std::runtime_error when no server gives a usable time, after logging each
// server's failure. A time outside NetworkTimeBounds is a server's failure.

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DateTime.h"
#include "services/NetworkSettings.h"

namespace StandardModule::Utils {

class ZoltTime {
public:
    using DateTime = platform::DateTime;
    using Settings = StandardModules::DeviceInfo::NetworkSettings;
    static constexpr std::size_t NtpPacketSize = 48;
    using NtpPacket = std::array<std::uint8_t, NtpPacketSize>;

    /// Asks each host in order; the first reply that passes CheckNtpReply wins.
    static DateTime GetTimeFromNtpServer(const std::vector<std::string>& hosts,
                                         const Settings& settings = {});
    /// Asks `settings.daytimeHostsToTry` distinct hosts chosen at random (from `seed`).
    static DateTime GetTimeFromNistServer(const std::vector<std::string>& hosts, std::uint64_t seed,
                                          const Settings& settings = {});
    static DateTime GetTimeFromHttp(const std::string& url, const Settings& settings = {});

    /// A client request (SNTP version 3) carrying `transmit` as its transmit timestamp.
    static NtpPacket MakeNtpRequest(std::uint64_t transmit);
    /// Why `reply` is not a usable server answer to a request that carried
    /// `requestTransmit`; empty when it is.
    static std::string CheckNtpReply(std::span<const std::uint8_t> reply,
                                     std::uint64_t requestTransmit);
    /// The transmit timestamp of a 48-byte reply, to the millisecond. Throws
    /// std::invalid_argument for a shorter one.
    static DateTime GetDateTimeFromNtpResponse(std::span<const std::uint8_t> response);
    /// "JJJJJ YY-MM-DD HH:MM:SS TT L H msADV UTC(NIST) OTM" as UTC. Throws
    /// std::invalid_argument naming what is wrong.
    static DateTime GetDateTimeFromNistResponse(std::string_view serverResponse);

    static std::uint32_t SwapEndianness(std::uint32_t x);
    /// `size` distinct integers in [0, maxNumExclusive), in draw order. Throws
    /// std::invalid_argument when there are fewer than `size` to choose from.
    static std::vector<int> GetUniqueRandomNumber(int maxNumExclusive, int size,
                                                  std::mt19937_64& random);
};

}  // namespace StandardModule::Utils
