/*
 * Looks up a tag in the current language and writes the finished text into a component. Both
 * public methods run through Set and differ only in whether format values are filled in. The text
 * passes through Hindi correction, punctuation, letter case and formatting in that order, and the
 * label's font is chosen on the way.
 */
#include "localization/LocalizationExtentions.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "localization/CompositeFormat.h"
#include "localization/HindiCorrector.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizedTextBase.h"

namespace Localization {
namespace {

// Uppercase wins when both flags are set. Bytes pass through unsigned char because toupper and
// tolower are undefined for negative values, which UTF-8 bytes above 127 become where char is
// signed.
std::string Cased(std::string s, const LocalizationBase& l) {
    // Letter case of ASCII only: other scripts' cases are left as the translation wrote them.
    if (l.forceUppercase)
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    else if (l.forceLowercase)
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void Set(LocalizedTextBase& component, std::string_view tag,
         const std::vector<XMLDatabase>& databases, bool formatted) {
    LocalizationManager* manager = LocalizationManager::ExistingInstance();
    std::optional<std::string> s = manager ? manager->GetTextWithTag(tag, databases) : std::nullopt;
    // A missing manager ends here too, so the code below may use the manager without a check.
    if (!s) {
        engine::Log::Warning("Localization - Key " + std::string(tag) + " is null - " +
                             component.Name());
        return;
    }
    engine::Text* label = component.label.Get();
    if (manager->IsHindi()) {
        if (HindiCorrector::RendererNeedsIt()) s = HindiCorrector::Correct(*s);
        if (label && component.GetKind() == LocalizedTextBase::Kind::Plain)
            label->font = manager->siddhanta;
    } else if (label && component.GetKind() == LocalizedTextBase::Kind::Plain) {
        // Undoes the Hindi font after a switch to another language, using the font saved in Awake.
        label->font = component.defaultFont;
    }
    const LocalizationBase& l = component.localization;
    // Punctuation joins before the case change, so it is cased along with the text.
    if (!l.punctuation.empty()) *s += l.punctuation;
    *s = Cased(std::move(*s), l);
    // Values go in last and so keep their own letter case, even under forceUppercase.
    if (formatted) *s = CompositeFormat(*s, l.formattedValues);
    component.SetText(std::move(*s));
}

}  // namespace

void LocalizationExtentions::SetTextWithTag(LocalizedTextBase& component, std::string_view tag,
                                            const std::vector<XMLDatabase>& databases) {
    Set(component, tag, databases, false);
}

void LocalizationExtentions::SetFormattedTextWithTag(LocalizedTextBase& component,
                                                     std::string_view tag,
                                                     const std::vector<XMLDatabase>& databases) {
    Set(component, tag, databases, true);
}

}  // namespace Localization
