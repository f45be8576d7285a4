/*
 * Ties a label to its localization record and keeps its text and font in step with the language.
 * Awake saves the label's own look, OnEnable subscribes to the manager's events and localizes at
 * once, and OnDisable unsubscribes. Setters change the record and then call LocalizeContent, while
 * SetText and WriteText put text on the label.
 */
#include "localization/LocalizedTextBase.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "localization/CompositeFormat.h"

namespace Localization {

void LocalizedTextBase::Awake() {
    // A label assigned beforehand is kept.
    if (!label) label = GetComponent<engine::Text>();
    localization.owner = this;
    localization.go = GetNode();
    if (localization.txtTag.empty()) localization.LocalizationEnabled = false;
    if (engine::Text* t = label.Get()) {
        // Taken before any language changes the label, since these are the values restored later.
        defaultFont = t->font;
        defaultFontStyle = t->bold;
    }
}

void LocalizedTextBase::OnEnable() {
    localization.Init(DisplayedText());
    // The manager initializes a moment after its creation, so a component enabled earlier gets its
    // text through this event. One enabled later relies on the direct LocalizeContent call below.
    initialized_ = LocalizationManager::OnLocalizationInitializedEvent.Subscribe(
        [this](const LocalizationManager::LanguagePtr&, bool supported) {
            if (supported) localization.LocalizeContent();
        });
    changed_ = LocalizationManager::OnLanguageChangedEvent.Subscribe(
        [this](const LocalizationManager::LanguagePtr& language) {
            localization.LocalizeContent();
            if (language) SetFontByLanguage(*language);
        });
    LocalizationManager* manager = LocalizationManager::ExistingInstance();
    if (GetKind() == Kind::TextMeshUI && manager && manager->currentLanaguage)
        SetFontByLanguage(*manager->currentLanaguage);
    // Reads the label before LocalizeContent can replace its text.
    if (localization.formatOnEnable) localization.GetFormatValue(DisplayedText());
    localization.LocalizeContent();
    // With localization off, the values still go into the label's own text.
    if ((!manager || !manager->IsActive()) && !localization.formattedValues.empty())
        SetText(CompositeFormat(DisplayedText(), localization.formattedValues));
}

// Both callbacks hold this object and must not outlast its enabled time.
void LocalizedTextBase::OnDisable() {
    initialized_.Reset();
    changed_.Reset();
}

void LocalizedTextBase::SetText(std::string text) {
    engine::Text* t = label.Get();
    if (!t) return;
    // While the flag is up, WriteText does not treat text as new content to localize.
    setFromLocalization = true;
    t->text = std::move(text);
    setFromLocalization = false;
}

// Shows the raw text first, then localizes it if it is new. With lastText "Play", writing "Play"
// again stops there, while "Stop" goes on to Localize. With an empty lastText, alwaysLocalizeOnSet
// must be set for that step.
void LocalizedTextBase::WriteText(std::string text) {
    engine::Text* t = label.Get();
    if (!t) return;
    t->text = text;
    LocalizationManager* manager = LocalizationManager::ExistingInstance();
    if (!manager || !manager->IsActive() || setFromLocalization) return;
    if (localization.alwaysLocalizeOnSet) localization.owner = this;
    if (text != localization.lastText &&
        (!localization.lastText.empty() || localization.alwaysLocalizeOnSet))
        localization.Localize(text);
}

std::string LocalizedTextBase::DisplayedText() const {
    const engine::Text* t = label.Get();
    return t ? t->text : std::string();
}

void LocalizedTextBase::Localize(XMLDatabase database) {
    localization.AddDatabase(database);
    Localize();
}

void LocalizedTextBase::Localize(const std::vector<XMLDatabase>& databases) {
    for (XMLDatabase d : databases) localization.AddDatabase(d);
    Localize();
}

// A non-empty tag switches localization on unless the component is ignored. An empty tag leaves
// the switch as it was.
void LocalizedTextBase::SetTxtTag(std::string tag, bool manually) {
    localization.txtTag = std::move(tag);
    localization.TagSetManually = manually;
    if (!localization.txtTag.empty() && !localization.LocalizationIgnored)
        localization.LocalizationEnabled = true;
    localization.LocalizeContent();
}

void LocalizedTextBase::SetFormatValues(std::vector<std::string> values) {
    localization.formattedValues = std::move(values);
    localization.formatValuesSetManually = true;
    localization.LocalizeContent();
}

// Lifts the ignored mark, which SetTxtTag respects, but still needs a tag to switch localization
// on.
void LocalizedTextBase::EnableManually() {
    localization.LocalizationIgnored = false;
    localization.LocalizationEnabled = !localization.txtTag.empty();
    localization.LocalizeContent();
}

std::vector<std::string> LocalizedTextBase::GetTags() const {
    std::vector<std::string> tags;
    for (const Tag& t : localization.additionalTags) tags.push_back(t.tag);
    return tags;
}

// The first matching tag wins, and an unknown tag gives an empty string.
std::string LocalizedTextBase::GetDefaultText(std::string_view tag) const {
    for (const Tag& t : localization.additionalTags)
        if (t.tag == tag) return t.defaultText;
    return {};
}

void LocalizedTextBase::SetFontByLanguage(const LocalizedLanguage& language) {
    engine::Text* t = label.Get();
    if (!t || localization.LocalizationIgnored || !localization.LocalizationEnabled) return;
    // A language without a font gets the saved one back, so the previous language's font does not
    // stay.
    t->font = language.fontAsset.empty() ? defaultFont : language.fontAsset;
    // Touches only labels that were bold at Awake. Such a label loses bold in a language that
    // disables it and regains it in the next that allows it.
    if (defaultFontStyle) t->bold = !language.disableBoldText;
}

// Sets the weight alone; the font of plain labels is chosen when LocalizationExtentions writes
// their text.
void LocalizedText::SetFontByLanguage(const LocalizedLanguage& language) {
    engine::Text* t = label.Get();
    if (!t || localization.LocalizationIgnored || !localization.LocalizationEnabled) return;
    t->bold = language.disableBoldText ? false : defaultFontStyle;
}

}  // namespace Localization
