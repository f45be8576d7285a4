#pragma once
// How framework code puts a tagged text of the framework's language into a
// framework text component. A tag the language lacks leaves the text as it
// was and logs a warning naming the tag and the node. Hindi goes through the
// Hindi corrector only for a renderer that does not shape it itself.

#include <string_view>
#include <vector>

#include "localization/XMLDatabase.h"

namespace Localization {

class LocalizedTextBase;

class LocalizationExtentions {
public:
    static void SetTextWithTag(LocalizedTextBase& component, std::string_view tag,
                               const std::vector<XMLDatabase>& databases = {});
    /// The same, with the component's format values put into the text.
    static void SetFormattedTextWithTag(LocalizedTextBase& component, std::string_view tag,
                                        const std::vector<XMLDatabase>& databases = {});
};

}  // namespace Localization
