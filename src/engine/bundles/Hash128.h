#pragma once
// The engine's 128-bit content hash of a bundle: the first 16 bytes of the
// SHA-256 of its bytes, written as 32 lower-case hexadecimal digits. A
// truncated SHA-256 rather than a 128-bit checksum, so that a download whose
// bytes differ from what the manifest names cannot pass as that version.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Hash128 {
    std::array<std::uint8_t, 16> bytes{};

    static Hash128 Of(std::string_view data);
    /// Exactly 32 hexadecimal digits (either case); empty otherwise.
    static std::optional<Hash128> Parse(std::string_view text);
    std::string ToString() const;

    bool operator==(const Hash128&) const = default;
};

}  // namespace engine
