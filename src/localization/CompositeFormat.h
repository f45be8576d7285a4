#pragma once
// Fills composite-format placeholders: "{0}" takes the first value, "{1}" the
// second. A placeholder without a value, or braces that are no placeholder,
// stay as written, so a translation with a slip still shows.

#include <string>
#include <string_view>
#include <vector>

namespace Localization {

std::string CompositeFormat(std::string_view format, const std::vector<std::string>& values);

}  // namespace Localization
