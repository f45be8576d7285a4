/*
 * Converts UTF-8 to code points and back. Next takes the length from the lead byte, gathers six
 * bits from each byte after it and checks the value before it moves the index. Append replaces
 * what cannot be encoded first, then picks the shortest form.
 */
#include "engine/render/Utf8.h"

namespace engine::Utf8 {
namespace {

int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // A continuation byte, or 0xF8 and above, cannot start a sequence.
    return 0;
}

bool IsValid(char32_t cp, int length) {
    // Indexed by length: the least value that needs that many bytes. It rejects overlong forms
    // such as C0 80, which would decode to 0.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return cp >= smallest[length] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

}  // namespace

bool Next(std::string_view s, std::size_t& i, char32_t& cp) {
    if (i >= s.size()) return false;
    const auto lead = static_cast<unsigned char>(s[i]);
    const int length = SequenceLength(lead);
    if (length == 0 || i + static_cast<std::size_t>(length) > s.size()) {
        cp = Replacement;
        ++i;
        return true;
    }
    if (length == 1) {
        cp = lead;
        ++i;
        return true;
    }
    // Keeps the lead's payload bits; for length 3 the mask is 0x0F.
    char32_t value = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        // This byte may start a character of its own, so only the lead is skipped.
        if ((b & 0xC0) != 0x80) {
            cp = Replacement;
            ++i;
            return true;
        }
        // E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (b & 0x3F);
    }
    cp = IsValid(value, length) ? value : Replacement;
    i += IsValid(value, length) ? static_cast<std::size_t>(length) : 1;
    return true;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = Replacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace engine::Utf8
