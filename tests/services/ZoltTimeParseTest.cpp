/*
 * Feeds hand-built NTP packets and daytime lines to the time parser and compares the resulting
 * times or refusal reasons. ServerReply builds a packet that passes the reply check, and each bad
 * case spoils one property of it. The remaining tests cover byte swapping and the drawing of
 * distinct random numbers.
 */
#include <gtest/gtest.h>

#include <set>

#include "services/ZoltTime.h"

using StandardModule::Utils::ZoltTime;
using namespace std::chrono;

namespace {

// Builds a 48-byte reply that passes CheckNtpReply for the nonce given as originate; the bytes it
// does not set stay zero.
ZoltTime::NtpPacket ServerReply(std::uint64_t originate) {
    ZoltTime::NtpPacket p{};
    p[0] = (0 << 6) | (4 << 3) | 4;  // no leap warning, version 4, server
    p[1] = 2;
    for (int i = 0; i < 8; ++i) {
        // Network byte order: i = 0 shifts by 56 and stores the top byte at 24, i = 7 shifts by 0
        // and stores the lowest at 31.
        p[24 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(originate >> (56 - 8 * i));
    }
    const std::uint32_t seconds = 3'980'000'000U;
    for (int i = 0; i < 4; ++i) p[40 + static_cast<std::size_t>(i)] = seconds >> (24 - 8 * i);
    return p;
}

// Writes a big-endian 32.32 fixed-point timestamp, with the seconds at `at` and the fraction in
// the four bytes after them.
void SetTimestamp(ZoltTime::NtpPacket& p, std::size_t at, std::uint32_t seconds,
                  std::uint32_t fraction) {
    for (int i = 0; i < 4; ++i) {
        p[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
        p[at + 4 + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(fraction >> (24 - 8 * i));
    }
}

}  // namespace

TEST(ZoltTimeNtp, TransmitTimestampIsSecondsAndFractionSince1900) {
    ZoltTime::NtpPacket reply{};
    // The fraction counts in units of 2^-32 second, so 2147483648 = 2^31 is exactly half a second.
    // The header stays zero, so this conversion must work without a valid mode or stratum.
    SetTimestamp(reply, 40, 3'758'096'384U, 2'147'483'648U);
    const auto expected = platform::DateTimeAt(year{1900} / January / 1) +
                          seconds{3'758'096'384LL} + milliseconds{500};
    EXPECT_EQ(ZoltTime::GetDateTimeFromNtpResponse(reply), expected);
}

TEST(ZoltTimeNtp, SecondsThatWrappedIn2036CountFromTheNextEra) {
    ZoltTime::NtpPacket reply{};
    // The 32-bit count wraps at 2036-02-07 06:28:16. A small value such as 1000 is therefore read
    // as 1000 seconds after that moment, not as early 1900.
    SetTimestamp(reply, 40, 1000, 0);
    const auto expected =
        platform::DateTimeAt(year{2036} / February / 7) + hours{6} + minutes{28} + seconds{1016};
    EXPECT_EQ(ZoltTime::GetDateTimeFromNtpResponse(reply), expected);
}

TEST(ZoltTimeNtp, ShortResponseIsRefused) {
    // One byte less than the 48 of a full packet.
    const std::uint8_t bytes[47] = {};
    EXPECT_THROW(ZoltTime::GetDateTimeFromNtpResponse(bytes), std::invalid_argument);
}

TEST(ZoltTimeNtp, RequestIsVersion3ClientCarryingItsTransmitTimestamp) {
    const auto request = ZoltTime::MakeNtpRequest(0x0102030405060708ULL);
    // 27 is leap 0, version 3 and mode 3 (client): 0 << 6 | 3 << 3 | 3.
    EXPECT_EQ(request[0], 27);
    for (std::size_t i = 1; i < 40; ++i) EXPECT_EQ(request[i], 0) << i;
    // The bytes 1 to 8 of the argument land in order at 40 to 47, which shows big-endian storage.
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(request[40 + i], i + 1);
}

TEST(ZoltTimeNtp, ReplyChecksRefuseEachBadKindWithItsReason) {
    constexpr std::uint64_t nonce = 0xfeedface12345678ULL;
    struct Case {
        const char* name;
        std::function<void(ZoltTime::NtpPacket&)> spoil;
        const char* reason;  // empty: accepted
    };
    // Each edit leaves the other fields valid, so the reason found belongs to that edit alone.
    // Mode 3 turns the first byte from 36 into 35, leap 3 turns it into 228, and the last case
    // flips one bit in the final originate byte.
    const Case cases[] = {
        {"good", [](auto&) {}, ""},
        {"mode 3", [](auto& p) { p[0] = (p[0] & ~7) | 3; }, "mode 3 is not a server reply"},
        {"stratum 0",
         [](auto& p) {
             // With stratum 0 the four bytes at 12 carry an ASCII kiss code, which the reason must
             // quote.
             p[1] = 0;
             p[12] = 'R', p[13] = 'A', p[14] = 'T', p[15] = 'E';
         },
         "kiss-o'-death \"RATE\""},
        {"leap 3", [](auto& p) { p[0] |= 3 << 6; }, "leap indicator 3"},
        {"zero transmit", [](auto& p) { std::fill(p.begin() + 40, p.end(), 0); },
         "transmit timestamp is zero"},
        {"wrong originate", [](auto& p) { p[31] ^= 1; }, "originate timestamp does not match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZoltTime::NtpPacket reply = ServerReply(nonce);
        c.spoil(reply);
        const std::string reason = ZoltTime::CheckNtpReply(reply, nonce);
        // An accepted reply must give exactly the empty string; a refusal only has to contain the
        // expected text.
        if (std::string(c.reason).empty())
            EXPECT_EQ(reason, "");
        else
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    // Cutting a valid reply to 40 bytes removes just the transmit timestamp, so only the length
    // can be at fault.
    const ZoltTime::NtpPacket good = ServerReply(nonce);
    EXPECT_NE(ZoltTime::CheckNtpReply(std::span(good).first(40), nonce).find("40 bytes"),
              std::string::npos);
}

TEST(ZoltTimeNtp, SwapEndiannessReversesTheFourBytes) {
    EXPECT_EQ(ZoltTime::SwapEndianness(0x11223344U), 0x44332211U);
    EXPECT_EQ(ZoltTime::SwapEndianness(ZoltTime::SwapEndianness(0xdeadbeefU)), 0xdeadbeefU);
}

TEST(ZoltTimeDaytime, ParsesDateAndTimeAsUtc) {
    const auto t = ZoltTime::GetDateTimeFromNistResponse(
        "\n60171 23-08-15 12:34:56 50 0 0 123.4 UTC(NIST) *\n");
    EXPECT_EQ(
        t, platform::DateTimeAt(year{2023} / August / 15) + hours{12} + minutes{34} + seconds{56});
}

TEST(ZoltTimeDaytime, RefusesBrokenAnswersNamingTheFault) {
    // The faults are, in order: nothing but whitespace, too few fields, a health digit of 1 in the
    // sixth field, a one-digit month, 30 February and hour 24.
    const std::pair<const char*, const char*> cases[] = {
        {"", "serverResponse is null or empty"},
        {" \r\n", "serverResponse is null or empty"},
        {"60171 23-08-15 12:34:56 50 0", "serverResponse does not have enough spaces"},
        {"60171 23-08-15 12:34:56 50 0 1 123.4 UTC(NIST) *", "serverResponse is not healthy"},
        {"60171 23-8-15 12:34:56 50 0 0 123.4 UTC(NIST) *", "no YY-MM-DD HH:MM:SS"},
        {"60171 23-02-30 12:34:56 50 0 0 123.4 UTC(NIST) *", "impossible date"},
        {"60171 23-08-15 24:00:00 50 0 0 123.4 UTC(NIST) *", "impossible date"},
    };
    for (const auto& [answer, reason] : cases) {
        SCOPED_TRACE(answer);
        try {
            ZoltTime::GetDateTimeFromNistResponse(answer);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
}

TEST(ZoltTimeRandom, UniqueNumbersAreDistinctAndInRange) {
    // A fixed seed keeps a failure repeatable.
    std::mt19937_64 random(7);
    for (int round = 0; round < 50; ++round) {
        const auto drawn = ZoltTime::GetUniqueRandomNumber(5, 3, random);
        ASSERT_EQ(drawn.size(), 3u);
        EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 3u);
        for (int n : drawn) EXPECT_TRUE(n >= 0 && n < 5) << n;
    }
    // Drawing as many numbers as the range holds is still allowed and must yield each of 0 to 3
    // once.
    const auto all = ZoltTime::GetUniqueRandomNumber(4, 4, random);
    EXPECT_EQ(std::set<int>(all.begin(), all.end()), (std::set<int>{0, 1, 2, 3}));
}

TEST(ZoltTimeRandom, RefusesMoreNumbersThanTheRangeHolds) {
    std::mt19937_64 random(7);
    try {
        ZoltTime::GetUniqueRandomNumber(2, 3, random);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "maxNumExclusive must be less than the size");
    }
}
