/*
 * Writes tagged texts into labels for code that has no text component of its own. Label writers
 * share Lookup, which fetches the text and reports a missing tag, and FormatWith, which fills in
 * the values. No path creates a manager: each uses the existing instance or does without.
 */
#include "localization/orvane/LocalizationExtentions.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "localization/CompositeFormat.h"
#include "localization/orvane/LocalizationManager.h"

namespace Orvane::Localization {
namespace {

std::optional<std::string> Lookup(engine::Text& text, std::string_view tag) {
    LocalizationManager* manager = LocalizationManager::ExistingInstance();
    std::optional<std::string> s = manager ? manager->GetTextWithTag(tag) : std::nullopt;
    // Before a language has been applied a miss is expected, so it stays out of the log.
    if (!s && manager && manager->hasLanguageChanged)
        engine::Log::Warning("Localization - Key " + std::string(tag) + " is null - " +
                             text.Name());
    return s;
}

}  // namespace

void LocalizationExtentions::SetTextWithTag(engine::Text& text, std::string_view tag) {
    if (auto s = Lookup(text, tag)) text.text = std::move(*s);
}

void LocalizationExtentions::SetFormattedTextWithTag(engine::Text& text, std::string_view tag,
                                                     const std::string& value1,
                                                     const std::string& value2) {
    if (auto s = Lookup(text, tag)) text.text = FormatWith(*s, value1, value2);
}

std::string LocalizationExtentions::FormatWith(std::string_view format, const std::string& value1,
                                               const std::string& value2) {
    // An empty string counts as not given. A lone value fills {0} whichever parameter brought it:
    // "Level {0}" with "" and "7" becomes "Level 7". With neither, the format comes back with its
    // placeholders.
    if (!value1.empty() && !value2.empty())
        return ::Localization::CompositeFormat(format, {value1, value2});
    if (!value1.empty() || !value2.empty())
        return ::Localization::CompositeFormat(format, {value1.empty() ? value2 : value1});
    return std::string(format);
}

std::string LocalizationExtentions::TextOrBuiltIn(std::string_view tag, std::string_view builtIn) {
    LocalizationManager* manager = LocalizationManager::ExistingInstance();
    if (manager && manager->hasLanguageChanged) {
        if (auto s = manager->GetTextWithTag(tag)) return *s;
        engine::Log::Warning("Localization - Key " + std::string(tag) + " is null");
    }
    return std::string(builtIn);
}

}  // namespace Orvane::Localization
