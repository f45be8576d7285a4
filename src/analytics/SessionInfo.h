#pragma once
// The framework's support summary: key/value pairs about the device and the
// build, in the order they were first set, encoded for a support mail.

#include <string>
#include <utility>
#include <vector>

namespace StandardModule {

class SessionInfo {
public:
    /// Stores or replaces the pair; ignored when the key or the value is empty.
    static void Set(const std::string& key, const std::string& value);
    /// "key:value|" for every pair in order, as UTF-8, in Base64.
    static std::string GetEncoded();
    static void Clear() { datum.clear(); }

    static inline std::vector<std::pair<std::string, std::string>> datum;
};

}  // namespace StandardModule
