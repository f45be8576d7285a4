#pragma once
// Base64 as save files and exports carry it (standard alphabet, '=' padding),
// done by OpenSSL.

#include <optional>
#include <string>
#include <string_view>

namespace StandardModules::Utils {

class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    /// None for text that is not Base64; whitespace between groups is allowed.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace StandardModules::Utils
