/*
 * Keeps a label's tag, format values and last shown text in step with what code writes and which
 * language is current. Init prepares the tag texts and splitters once; Localize then searches
 * newly written text for them to recover the tag and values, and DoLocalize writes the translation
 * through the owner. LocalizeContent rewrites with the tag and values already held. Both consult
 * Blocked before the normal rewrite, and that call also draws version labels.
 */
#include "localization/LocalizationBase.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "localization/LocalizationExtentions.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizedTextBase.h"
#include "platform/DeviceInfo.h"

namespace Localization {
namespace {

constexpr int kMaxPlaceholderRemovals = 10;

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

/// Splits at any of the splitters (the longest that matches first), dropping empty parts.
std::vector<std::string> SplitAtAny(std::string_view text,
                                    const std::vector<std::string>& splitters) {
    std::vector<std::string> parts;
    std::string current;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t matched = 0;
        for (const std::string& s : splitters) {
            if (!s.empty() && s.size() > matched && text.substr(i, s.size()) == s)
                matched = s.size();
        }
        if (matched == 0) {
            current += text[i++];
            continue;
        }
        if (!current.empty()) parts.push_back(std::move(current));
        // A moved-from string has unspecified contents, so it must be cleared before the next part
        // is collected.
        current.clear();
        i += matched;
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

}  // namespace

// owner, go and initialized are not visited: they are runtime state, and initialized has to start
// false for Init to do its work.
void LocalizationBase::Reflect(engine::FieldVisitor& v) {
    v.Field("LocalizationEnabled", LocalizationEnabled);
    v.Field("LocalizationIgnored", LocalizationIgnored);
    v.Field("showLocalization", showLocalization);
    v.Field("lastText", lastText);
    v.Field("txtTag", txtTag);
    v.Field("TagSetManually", TagSetManually);
    v.Field("isVersionText", isVersionText);
    v.Field("showFormattedValues", showFormattedValues);
    v.Field("formattedValues", formattedValues);
    v.Field("formatValuesSetManually", formatValuesSetManually);
    v.Field("formatSplitters", formatSplitters);
    v.Field("showAdditionalTags", showAdditionalTags);
    v.Field("additionalTags", additionalTags);
    v.Field("showExtras", showExtras);
    v.Field("forceUppercase", forceUppercase);
    v.Field("forceLowercase", forceLowercase);
    v.Field("punctuation", punctuation);
    v.Field("formatOnEnable", formatOnEnable);
    v.Field("alwaysLocalizeOnSet", alwaysLocalizeOnSet);
    v.Field("showRandomTags", showRandomTags);
    v.Field("randomTxtTags", randomTxtTags);
    v.Field("additionalDBs", additionalDBs);
}

void LocalizationBase::Init(std::string_view displayed) {
    if (initialized) return;
    initialized = true;
    // An entry already listed for txtTag keeps its own default text. The entry must be in place
    // before the splitters are made, since they are derived from additionalTags.
    const bool known = std::any_of(additionalTags.begin(), additionalTags.end(),
                                   [&](const Tag& t) { return t.tag == txtTag; });
    if (!known) additionalTags.push_back({txtTag, std::string(displayed), false});
    SetupFormatSplitters();
}

void LocalizationBase::SetupFormatSplitters() {
    formatSplitters.clear();
    // Counted over all tags together, not per tag: once the limit is reached, the remaining texts
    // keep their placeholders.
    int removals = 0;
    for (Tag& t : additionalTags) {
        std::string text = t.defaultText;
        while (removals < kMaxPlaceholderRemovals) {
            const std::size_t open = text.find('{');
            const std::size_t close = text.find('}');
            if (open == std::string::npos || close == std::string::npos) break;
            // With a closing brace ahead of the first opening one, the unsigned erase length could
            // wrap, so stripping of this text ends here.
            if (close < open) break;
            text.erase(open, close - open + 1);
            ++removals;
        }
        // The stripped text replaces the default, because GetFormatValue looks for it inside
        // displayed text. "Score: {0}" becomes "Score: ", which serves both to recognise the tag
        // and to split off the value.
        t.defaultText = text;
        formatSplitters.push_back(std::move(text));
    }
}

void LocalizationBase::GetFormatValue(std::string_view displayed) {
    // A tag set by code is kept; only the values may then be recovered from the text.
    if (!TagSetManually) {
        const std::string lowered = Lower(displayed);
        // The first entry found inside the text wins, so list order matters: "Play" listed before
        // "Play again" also claims "Play again". Empty defaults are passed over because they would
        // be found in every text.
        const auto match =
            std::find_if(additionalTags.begin(), additionalTags.end(), [&](const Tag& t) {
                return !t.defaultText.empty() &&
                       lowered.find(Lower(t.defaultText)) != std::string::npos;
            });
        if (match != additionalTags.end()) {
            txtTag = match->tag;
        } else if (go && go->ActiveInHierarchy() && !lastText.empty() && lastText != displayed &&
                   formattedValues.empty()) {
            // Unrecognised new text on an active node without format values is shown as it is:
            // DoLocalize writes nothing for this tag. The tag stays until a later text matches an
            // entry or code sets another.
            txtTag = std::string(kSkipTranslation);
        }
    }
    if (formattedValues.empty() || formatValuesSetManually) return;
    const std::vector<std::string> parts = SplitAtAny(displayed, formatSplitters);
    // The size of formattedValues fixes how many values are taken. "Score: 25" split at "Score: "
    // puts "25" in slot 0; surplus parts are dropped, and slots without a part keep their earlier
    // value.
    const std::size_t n = std::min(parts.size(), formattedValues.size());
    for (std::size_t i = 0; i < n; ++i) formattedValues[i] = Trim(parts[i]);
}

bool LocalizationBase::Blocked() {
    if (!LocalizationEnabled || LocalizationIgnored) return true;
    if (!isVersionText) return false;
    LocalizationManager* manager = LocalizationManager::ExistingInstance();
    if (owner && manager) {
        // A tag without a text yields an empty prefix, so the version still shows.
        const std::string s = manager->GetTextWithTag(txtTag).value_or("");
        owner->SetText(s + platform::DeviceInfo::Current().ApplicationVersion());
    }
    // Version labels count as blocked even when nothing could be written, which keeps the normal
    // rewrite away from them.
    return true;
}

void LocalizationBase::LocalizeContent() {
    LocalizationManager* manager = LocalizationManager::ExistingInstance();
    // Blocked comes last because it may write the version text, which must wait here until a
    // language has been applied.
    if (!manager || !manager->hasLanguageChanged || Blocked()) return;
    DoLocalize();
}

void LocalizationBase::DoLocalize() {
    if (!owner) return;
    if (txtTag != kSkipTranslation) {
        // A random tag is picked afresh on each rewrite, so the wording can change even when the
        // language does not.
        const std::string tag = randomTxtTags.empty()
                                    ? txtTag
                                    : randomTxtTags[static_cast<std::size_t>(engine::Random::Range(
                                          0, static_cast<int>(randomTxtTags.size())))];
        if (formattedValues.empty())
            LocalizationExtentions::SetTextWithTag(*owner, tag, additionalDBs);
        else
            LocalizationExtentions::SetFormattedTextWithTag(*owner, tag, additionalDBs);
    }
    // Read back from the owner, also when translation was skipped, so that GetFormatValue can tell
    // the label's own output from new text.
    lastText = owner->DisplayedText();
}

void LocalizationBase::Localize(std::string_view text) {
    if (Blocked()) return;
    // Must precede DoLocalize, which reads the tag and values found here. Unlike LocalizeContent,
    // this path does not check hasLanguageChanged.
    GetFormatValue(text);
    DoLocalize();
}

void LocalizationBase::AddDatabase(XMLDatabase database) {
    // Adding a database again leaves the list and its order unchanged.
    if (std::find(additionalDBs.begin(), additionalDBs.end(), database) == additionalDBs.end())
        additionalDBs.push_back(database);
}

}  // namespace Localization
