#pragma once
// A named value of an analytics event as the sinks take it: text, a whole
// number or a floating-point number.

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace StandardModule {

using StatValue = std::variant<std::string, long long, double>;
/// Parameters in the order they are sent.
using StatParams = std::vector<std::pair<std::string, StatValue>>;

}  // namespace StandardModule
