/*
 * Turns a file kind into a key string, the key string into a cipher key, and that key into a
 * transform that encrypts or decrypts a whole buffer. The transform keeps its own copy of the key
 * and IV and builds a new OpenSSL context per call, so one object can be used repeatedly. Failures
 * from OpenSSL and malformed key strings both surface as CryptoError, and key bytes are wiped once
 * the decoded string or the transform is finished with.
 */
#include "persistence/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

#include "persistence/Base64.h"
#include "persistence/SaveCryptoSettings.h"

namespace StandardModules::Utils::ZoltFiles {
namespace {

using Constants::FileType;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

constexpr std::size_t kKeyStringBytes = 24;
// OpenSSL takes int lengths; longer inputs go through in slices of whole blocks.
constexpr std::size_t kSlice = std::size_t{1} << 28;

[[noreturn]] void Fail(std::string_view what) {
    std::string message(what);
    // Takes the oldest queued OpenSSL error, if there is one, as the detail of the message.
    if (const unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        message += std::string(": ") + text;
    }
    // OpenSSL's error queue belongs to the thread; entries left here would turn up in the message
    // of a later, unrelated failure.
    ERR_clear_error();
    throw CryptoError(message);
}

}  // namespace

AesTransform::AesTransform(Direction direction, const std::array<std::uint8_t, 32>& key,
                           const std::array<std::uint8_t, 16>& iv)
    : direction_(direction), key_(key), iv_(iv) {}

AesTransform::~AesTransform() {
    // Each copy of a transform holds its own key bytes and wipes them itself. OPENSSL_cleanse is
    // used because a plain memset before destruction may be optimised away.
    OPENSSL_cleanse(key_.data(), key_.size());
}

std::string AesTransform::TransformFinalBlock(std::string_view input) const {
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const int encrypt = direction_ == Direction::Encrypt ? 1 : 0;
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key_.data(), iv_.data(),
                                  encrypt) != 1)
        Fail("cipher set-up failed");
    const int block = EVP_CIPHER_CTX_block_size(ctx.get());
    // Padding adds 1 to 16 bytes when encrypting, so 16 bytes in become 32 out; one spare block
    // covers that.
    std::string out(input.size() + static_cast<std::size_t>(block), '\0');
    std::size_t length = 0;
    for (std::size_t at = 0; at < input.size(); at += kSlice) {
        const std::string_view part = input.substr(at, kSlice);
        int n = 0;
        if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data() + length), &n,
                             reinterpret_cast<const unsigned char*>(part.data()),
                             static_cast<int>(part.size())) != 1)
            Fail(encrypt ? "encryption failed" : "decryption failed");
        // The output can lag behind the input: when decrypting, the last full block is held back
        // until the final call, so the write position follows `n`, not the slice size.
        length += static_cast<std::size_t>(n);
    }
    int n = 0;
    // Encrypting writes the padded last block here; decrypting checks and strips the padding, so a
    // wrong key usually shows up at this point.
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data() + length), &n) !=
        1)
        Fail(encrypt ? "encryption failed" : "decryption failed");
    // Cuts the buffer to the bytes really produced, dropping the unused spare room.
    out.resize(length + static_cast<std::size_t>(n));
    return out;
}

const std::string& Crypto::GetFileKey(FileType fileType) {
    // The returned reference points into these settings, not to a copy.
    const SaveCryptoSettings& s = SaveCryptoSettings::BuiltIn();
    switch (fileType) {
        case FileType::Inventory:
            return s.inventoryKey;
        case FileType::Chests:
            return s.chestKey;
        case FileType::Deals:
            return s.dealKey;
        case FileType::Quests:
            return s.questKey;
        case FileType::ZoltAnalytics:
            return s.analyticsKey;
        default:
            return s.defaultKey;
    }
}

std::array<std::uint8_t, 32> Crypto::CipherKey(const std::string& key) {
    std::optional<std::string> bytes = Base64::Decode(key);
    if (!bytes || bytes->size() != kKeyStringBytes) {
        // A decoded string of the wrong length may still be key material, so it is wiped before
        // the throw.
        if (bytes) OPENSSL_cleanse(bytes->data(), bytes->size());
        throw CryptoError("a save file key must be Base64 of 24 bytes");
    }
    // Value-initialised, so the bytes the loop does not reach are zero.
    std::array<std::uint8_t, 32> cipherKey{};
    for (std::size_t i = 0; i < kKeyStringBytes; ++i)
        cipherKey[i] = static_cast<std::uint8_t>((*bytes)[i]);
    OPENSSL_cleanse(bytes->data(), bytes->size());
    return cipherKey;
}

AesTransform Crypto::GetEncryptor(const std::string& key) {
    return AesTransform(AesTransform::Direction::Encrypt, CipherKey(key),
                        SaveCryptoSettings::BuiltIn().iv);
}

AesTransform Crypto::GetDecryptor(const std::string& key) {
    return AesTransform(AesTransform::Direction::Decrypt, CipherKey(key),
                        SaveCryptoSettings::BuiltIn().iv);
}

}  // namespace StandardModules::Utils::ZoltFiles
