/*
 * Makes one left-to-right pass over the format, copying plain characters and expanding doubled
 * braces and placeholders. Inserted values are not scanned again, so braces inside a value
 * survive.
 */
#include "localization/CompositeFormat.h"

#include <cctype>

namespace Localization {

std::string CompositeFormat(std::string_view format, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (format[i] == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        std::size_t index = 0;
        // Reads at most three digits, which keeps index small: "{12}" gives 12 with end on the
        // closing brace, while "{1000}" stops at the last 0 and is copied as written.
        while (end < format.size() && end - i <= 3 &&
               std::isdigit(static_cast<unsigned char>(format[end])))
            index = index * 10 + static_cast<std::size_t>(format[end++] - '0');
        if (format[i] == '{' && end > i + 1 && end < format.size() && format[end] == '}' &&
            index < values.size()) {
            out += values[index];
            i = end;
            continue;
        }
        out += format[i];
    }
    return out;
}

}  // namespace Localization
