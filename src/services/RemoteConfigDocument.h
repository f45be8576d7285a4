#pragma once
// The remote-configuration document the server hands out: one JSON object of
// key -> value. Texts, numbers and switches are kept as the service's text
// form; an array or object value (an experiment table written as JSON rather
// than as a string holding JSON) is kept as its compact JSON text. A null
// value leaves the key out. Anything but an object is refused whole, so a
// broken download never replaces good values.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace StandardModules::DeviceInfo {

class RemoteConfigDocument {
public:
    using Values = std::map<std::string, std::string>;

    /// The values, or empty with `error` saying why the text is no document.
    static std::optional<Values> Parse(std::string_view text, std::string& error);
    /// The values as a document (what Parse reads back unchanged).
    static std::string Write(const Values& values);
};

}  // namespace StandardModules::DeviceInfo
