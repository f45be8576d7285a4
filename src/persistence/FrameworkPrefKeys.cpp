#include "persistence/FrameworkPrefKeys.h"

#include <algorithm>

namespace FrameworkPrefKeys {

std::string ExperimentLastValue(std::string_view experimentName) {
    std::string name(experimentName);
    // ASCII only: a locale-aware upper case would give one key different names on different
    // devices.
    std::transform(name.begin(), name.end(), name.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return "experiment-" + name + "-lastValue";
}

}  // namespace FrameworkPrefKeys
