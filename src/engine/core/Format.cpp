/*
 * Writes an integer in decimal with a comma between groups of three digits, adding the sign last
 * so that it never counts as a digit.
 */
#include "engine/core/Format.h"

namespace engine {

std::string FormatN0(long long value) {
    const bool negative = value < 0;
    // Via unsigned so the most negative value formats too.
    unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // For 1234567 commas go in where 6 and 3 digits remain.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

}  // namespace engine
