#pragma once
// The cipher of the save files: AES-256-CBC with PKCS #7 padding. A kind's key
// string decodes from Base64 to 24 bytes, which fill the front of a 32-byte key
// whose last 8 bytes are zero; every file uses the one built-in IV. Key
// material never appears in a message.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "persistence/FileType.h"

namespace StandardModules::Utils::ZoltFiles {

/// A cipher failure (bad padding, wrong key, a key string that is not 24 bytes of Base64).
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One direction of the cipher, bound to a key and the IV. Each call starts afresh.
class AesTransform {
public:
    enum class Direction { Encrypt, Decrypt };
    AesTransform(Direction direction, const std::array<std::uint8_t, 32>& key,
                 const std::array<std::uint8_t, 16>& iv);
    ~AesTransform();
    AesTransform(const AesTransform& other) = default;
    AesTransform& operator=(const AesTransform& other) = default;

    /// The whole input through the cipher, padding included; throws CryptoError.
    std::string TransformFinalBlock(std::string_view input) const;

private:
    Direction direction_;
    std::array<std::uint8_t, 32> key_;
    std::array<std::uint8_t, 16> iv_;
};

class Crypto {
public:
    /// The key string of the kind (the default key for kinds without their own).
    static const std::string& GetFileKey(Constants::FileType fileType);
    static AesTransform GetEncryptor(const std::string& key);
    static AesTransform GetDecryptor(const std::string& key);

    /// The 32-byte cipher key made from a key string; throws CryptoError.
    static std::array<std::uint8_t, 32> CipherKey(const std::string& key);
};

}  // namespace StandardModules::Utils::ZoltFiles
