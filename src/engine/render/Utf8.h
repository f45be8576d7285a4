#pragma once
// Decoding UTF-8 one code point at a time. Malformed bytes read as U+FFFD
// and advance by one byte, so text from any source can be walked safely.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::Utf8 {

constexpr char32_t Replacement = 0xFFFD;

/// Reads the code point at `i` and moves `i` past it; false at the end.
bool Next(std::string_view s, std::size_t& i, char32_t& cp);
/// Appends `cp` encoded; a value that is no code point appends U+FFFD.
void Append(std::string& out, char32_t cp);

}  // namespace engine::Utf8
