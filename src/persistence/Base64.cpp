/*
 * Converts between bytes and Base64 text, feeding OpenSSL in slices because its lengths are ints.
 * Encoding treats each slice as a separate block and joins the results, which works only because a
 * slice is a multiple of 3 bytes. Decoding runs one context over all slices, so state carries
 * across them and the final call settles what is left.
 */
#include "persistence/Base64.h"

#include <openssl/evp.h>

#include <memory>

namespace StandardModules::Utils {
namespace {

// OpenSSL takes int lengths; larger inputs are fed in slices that keep whole groups.
constexpr std::size_t kSlice = std::size_t{1} << 28;

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += kSlice / 4 * 3) {
        const std::string_view part = bytes.substr(at, kSlice / 4 * 3);
        // Every started group of 3 bytes gives 4 characters, so 5 bytes give 8; the extra byte
        // holds the NUL that EVP_EncodeBlock writes and `n` leaves out.
        std::string chunk((part.size() + 2) / 3 * 4 + 1, '\0');
        const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(chunk.data()), Bytes(part),
                                      static_cast<int>(part.size()));
        out.append(chunk.data(), static_cast<std::size_t>(n));
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> ctx(EVP_ENCODE_CTX_new(),
                                                                        &EVP_ENCODE_CTX_free);
    if (!ctx) return std::nullopt;
    EVP_DecodeInit(ctx.get());
    std::string out(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    for (std::size_t at = 0; at < text.size(); at += kSlice) {
        const std::string_view part = text.substr(at, kSlice);
        int n = 0;
        // Only a negative result is an error: 0 means the end of the data was reached, 1 that more
        // may follow.
        if (EVP_DecodeUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data() + length), &n,
                             Bytes(part), static_cast<int>(part.size())) < 0)
            return std::nullopt;
        length += static_cast<std::size_t>(n);
    }
    int n = 0;
    if (EVP_DecodeFinal(ctx.get(), reinterpret_cast<unsigned char*>(out.data() + length), &n) < 0)
        return std::nullopt;
    // The buffer was sized for the worst case; padding and whitespace make the real length
    // shorter.
    out.resize(length + static_cast<std::size_t>(n));
    return out;
}

}  // namespace StandardModules::Utils
