#pragma once
// Reads one language file: a UTF-8 XML document whose root's direct
// children named `string` each carry a `name` (the tag) and a `text` (the
// translation). Other elements and attributes are ignored. A document that
// is not well-formed, a tag given twice, a `string` without one of its two
// attributes, or a root without any `string` child (the entries nested one
// level too deep, another kind of document) makes the whole file fail, with
// the file and line named.

#include <map>
#include <string>
#include <string_view>

namespace Localization {

/// Tag -> text. Tags are case-sensitive.
using TagMap = std::map<std::string, std::string, std::less<>>;

struct LanguageFileResult {
    TagMap tags;
    /// "<file>:<line>: <what>"; empty when the file was read.
    std::string error;
    bool Ok() const { return error.empty(); }
};

class LanguageFile {
public:
    static LanguageFileResult Parse(std::string_view xml, std::string_view fileName);
};

}  // namespace Localization
