/*
 * Turns the XML text of one language file into a map from tag to translation, or into an error
 * that names file and line. Parse works in a single pass over the root's children and gives up at
 * the first bad entry. On failure the map comes back empty, so a caller sees a whole file or none
 * of it.
 */
#include "localization/LanguageFile.h"

#include <algorithm>

#include <fmt/format.h>
#include <pugixml.hpp>

namespace Localization {
namespace {

int LineAt(std::string_view text, std::ptrdiff_t offset) {
    const auto end = static_cast<std::size_t>(
        std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size())));
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + end, '\n'));
}

std::string Fail(std::string_view file, std::string_view text, std::ptrdiff_t offset,
                 std::string_view what) {
    return fmt::format("{}:{}: {}", file, LineAt(text, offset), what);
}

}  // namespace

LanguageFileResult LanguageFile::Parse(std::string_view xml, std::string_view fileName) {
    LanguageFileResult result;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        result.error = Fail(fileName, xml, parsed.offset, parsed.description());
        return result;
    }
    const pugi::xml_node root = doc.document_element();
    for (pugi::xml_node entry : root.children("string")) {
        const pugi::xml_attribute name = entry.attribute("name");
        const pugi::xml_attribute text = entry.attribute("text");
        if (!name || !text) {
            result.error =
                Fail(fileName, xml, entry.offset_debug(),
                     fmt::format("<string> without a \"{}\" attribute", name ? "text" : "name"));
            result.tags.clear();
            return result;
        }
        // emplace keeps the first text and reports false for a repeated tag, which is how
        // duplicates are found without a separate lookup.
        if (!result.tags.emplace(name.value(), text.value()).second) {
            result.error = Fail(fileName, xml, entry.offset_debug(),
                                fmt::format("tag \"{}\" is given twice", name.value()));
            result.tags.clear();
            return result;
        }
    }
    // A root that is not the one holding the entries (they sit one level deeper, or the
    // file is another kind of document) would load no strings, silently.
    if (result.tags.empty())
        result.error = Fail(fileName, xml, root ? root.offset_debug() : 0,
                            fmt::format("the root element <{}> holds no <string> entries",
                                        root ? root.name() : ""));
    return result;
}

}  // namespace Localization
