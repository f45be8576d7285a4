#pragma once
// Numbers as the game shows them, in the invariant culture.

#include <string>

namespace engine {

/// Thousands separators, no decimals ("N0"): 1234567 -> "1,234,567", -1200 -> "-1,200".
std::string FormatN0(long long value);

}  // namespace engine
